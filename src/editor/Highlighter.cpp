/*
 * Implements the frame that every language highlighter shares. Attributes report each change to
 * their owning highlighter, which holds back the AttributesChanged signal while a scheme file is
 * applied and emits it once at the end. For each line, ScanLine sets the range and StartLine keeps
 * the text. Next then calls the language's ScanToken until it gets a non-empty token or the
 * end-of-line kind, and ScanLine returns the range left behind. The hashing, link, space and
 * line-break routines read only through At, which gives NUL past the line's end, so their loops
 * stop there.
 */
#include "editor/Highlighter.h"

#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"

#include <QFileInfo>

#include <algorithm>

namespace pw {

// --- HighlighterAttribute

void HighlighterAttribute::SetForeground(TColor color)
{
    // An unchanged value returns before notifying, so applying the same scheme twice emits
    // nothing.
    if (m_foreground == color)
        return;
    m_foreground = color;
    m_owner->AttributeChanged();
}

void HighlighterAttribute::SetBackground(TColor color)
{
    if (m_background == color)
        return;
    m_background = color;
    m_owner->AttributeChanged();
}

void HighlighterAttribute::SetStyle(int style)
{
    // Bits outside the four style flags are dropped before comparing; a scheme value of 17 becomes
    // 1 (bold).
    style &= StyleBold | StyleItalic | StyleUnderline | StyleStrikeOut;
    if (m_style == style)
        return;
    m_style = style;
    m_owner->AttributeChanged();
}

// --- KeywordBuckets

void KeywordBuckets::Add(const char* word, int tag)
{
    // at() throws std::out_of_range when the hash is negative or not below the bucket count,
    // instead of writing outside the vector.
    const int hash = m_hashOf(QString::fromLatin1(word));
    m_buckets.at(hash).push_back({QByteArray(word), tag}); // a word outside the table is a fault of the table
}

int KeywordBuckets::Count() const
{
    int count = 0;
    for (const auto& bucket : m_buckets)
        count += int(bucket.size());
    return count;
}

// --- Highlighter

Highlighter::Highlighter(int endOfLineKind, int assemblerKind, QObject* owner)
    : QObject(owner), m_tokenKind(endOfLineKind), m_endOfLineKind(endOfLineKind), m_assemblerKind(assemblerKind)
{
}

Highlighter::~Highlighter() = default;

HighlighterAttribute* Highlighter::AddAttribute(const QString& name, int style, std::initializer_list<int> kinds,
                                                int defaultIndex)
{
    // The index is the size before the push, so Index() equals the attribute's place in
    // m_attributes.
    m_attributes.push_back(
        std::unique_ptr<HighlighterAttribute>(new HighlighterAttribute(this, name, int(m_attributes.size()), style)));
    HighlighterAttribute* attribute = m_attributes.back().get();
    // The kind table grows on demand and its gaps stay null. A later attribute that names the same
    // kind replaces the earlier mapping.
    for (int kind : kinds) {
        if (kind >= int(m_kindAttributes.size()))
            m_kindAttributes.resize(kind + 1, nullptr);
        m_kindAttributes[kind] = attribute;
    }
    // at() throws for an index of 13 or more; -1 skips the default table.
    if (defaultIndex >= 0)
        m_defaultAttributes.at(defaultIndex) = attribute;
    return attribute;
}

HighlighterAttribute* Highlighter::DefaultAttribute(int index) const
{
    return index >= 0 && index < int(m_defaultAttributes.size()) ? m_defaultAttributes[index] : nullptr;
}

HighlighterAttribute* Highlighter::KindAttribute(int kind) const
{
    return kind >= 0 && kind < int(m_kindAttributes.size()) ? m_kindAttributes[kind] : nullptr;
}

HighlighterAttribute* Highlighter::Attribute(const QString& name) const
{
    // The search is linear, and the first case-insensitive match wins.
    for (const auto& attribute : m_attributes)
        if (attribute->Name().compare(name, Qt::CaseInsensitive) == 0)
            return attribute.get();
    return nullptr;
}

void Highlighter::AttributeChanged()
{
    // While a scheme is being applied, setters only mark the batch as changed.
    if (m_batch > 0)
        m_changedInBatch = true;
    else
        emit AttributesChanged();
}

bool Highlighter::LoadScheme(const QString& path)
{
    // Checking the file first lets a missing path return false without going through the
    // exception.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    IniFile scheme;
    try {
        scheme.Load(path);
    } catch (const FileError&) {
        return false; // an unreadable scheme keeps the colours the view has
    }
    ApplyScheme(scheme);
    return true;
}

void Highlighter::ApplyScheme(const IniFile& scheme)
{
    // While the counter is positive, each setter's notification is folded into the flag.
    ++m_batch;
    for (const auto& attribute : m_attributes) {
        const QString& section = attribute->Name();
        // A section with no keys is skipped entirely, and the attribute keeps all its values.
        if (!scheme.SectionExists(section) || scheme.Keys(section).isEmpty())
            continue;
        // A key that is absent or not a number keeps the attribute's current value.
        const QString background = QStringLiteral("Background");
        const QString foreground = QStringLiteral("Foreground");
        const QString style = QStringLiteral("Style");
        if (scheme.ValueExists(section, background))
            attribute->SetBackground(scheme.ReadInteger(section, background, attribute->Background()));
        if (scheme.ValueExists(section, foreground))
            attribute->SetForeground(scheme.ReadInteger(section, foreground, attribute->Foreground()));
        if (scheme.ValueExists(section, style))
            attribute->SetStyle(scheme.ReadInteger(section, style, attribute->Style()));
    }
    --m_batch;
    // The signal is emitted only if some setter actually changed a value.
    if (m_batch == 0 && m_changedInBatch) {
        m_changedInBatch = false;
        emit AttributesChanged();
    }
}

bool Highlighter::LoadDefaultScheme()
{
    return LoadScheme(FindDataFile(SchemeFileName()));
}

bool Highlighter::IsWordChar(QChar c)
{
    const char16_t u = c.unicode();
    if (IsDigit(u) || IsLetter(u) || u == '_')
        return true;
    // These are the Latin-1 letters 0xC0–0xFF, leaving out the multiplication sign 0xD7 and the
    // division sign 0xF7.
    return (u >= 0xC0 && u <= 0xD6) || (u >= 0xD8 && u <= 0xF6) || (u >= 0xF8 && u <= 0xFF);
}

// --- the line and token protocol

void Highlighter::StartLine(QStringView line, int lineNumber)
{
    m_text = line.utf16();
    m_length = int(line.size());
    m_lineNumber = lineNumber;
    // The position is reset before BeforeFirstToken, so the language's steps see the start of the
    // line.
    m_run = 0;
    BeforeFirstToken();
    Next();
}

void Highlighter::Next()
{
    // A scanner may end a construct exactly where the next one starts (a continued directive
    // whose line begins with a comment); such an empty token is not handed out, the next one is
    // scanned in the new range instead.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The flag is cleared on each attempt, so only the scanner of the current token can mark
        // it as the block opener.
        m_asmStart = false;
        m_tokenPos = m_run;
        ScanToken();
        // A token is accepted when it consumed text, or when it is the empty end-of-line token.
        if (m_run > m_tokenPos || AtEndOfLine())
            return;
    }
    // After four empty scans at position 5, the token becomes [5,6) with the last kind scanned, so
    // ScanLine's loop always advances.
    ++m_run; // never stall on a line
}

int Highlighter::ScanLine(QStringView line, int range, std::vector<HighlightToken>& tokens, int lineNumber)
{
    tokens.clear();
    m_range = range;
    StartLine(line, lineNumber);
    // The end-of-line token stops the loop and is never pushed. The returned range is what the
    // caller stores for the next line.
    while (!AtEndOfLine()) {
        // The attribute and kind are read before Next, which overwrites them.
        const HighlighterAttribute* attribute = TokenAttribute();
        tokens.push_back({m_tokenPos, m_run - m_tokenPos, TokenKind(), attribute});
        Next();
    }
    return m_range;
}

// --- shared scanning routines

int Highlighter::HashAt(int start, const std::array<int, 256>& hashes, bool lettersOnly, int* length) const
{
    int hash = 0;
    int n = 0;
    // Only ASCII characters pass either test, so the table index stays below 128, and the NUL past
    // the end stops the sum.
    for (char16_t c = At(start); lettersOnly ? IsLetter(c) : IsIdentChar(c); c = At(start + ++n))
        hash += hashes[c];
    *length = n;
    return hash;
}

int Highlighter::HashOfWord(QStringView word, const std::array<int, 256>& hashes, bool lettersOnly)
{
    int hash = 0;
    for (QChar qc : word) {
        const char16_t c = qc.unicode();
        // Summing stops at the first character that does not qualify; with lettersOnly, "abc1"
        // sums only a, b and c.
        if (lettersOnly ? !IsLetter(c) : !IsIdentChar(c))
            break;
        hash += hashes[c];
    }
    return hash;
}

bool Highlighter::InAssemblerCode(std::initializer_list<int> assemblerRanges, std::initializer_list<int> ownKinds) const
{
    // m_asmStart set means this token opened the block, so it keeps its own look.
    if (m_asmStart || std::find(assemblerRanges.begin(), assemblerRanges.end(), m_range) == assemblerRanges.end())
        return false;
    return std::find(ownKinds.begin(), ownKinds.end(), m_tokenKind) == ownKinds.end();
}

LinkType Highlighter::LinkAt(int pos) const
{
    const char16_t c = Upper(At(pos));
    if (c == 'H') {
        if (Upper(At(pos + 1)) != 'T' || Upper(At(pos + 2)) != 'T' || Upper(At(pos + 3)) != 'P')
            return LinkType::None;
        int p = pos + 4;
        if (Upper(At(p)) == 'S')
            ++p;
        return At(p) == ':' && At(p + 1) == '/' && At(p + 2) == '/' ? LinkType::Web : LinkType::None;
    }
    if (c == 'I') {
        return Upper(At(pos + 1)) == 'M' && Upper(At(pos + 2)) == 'G' && At(pos + 3) == ':' && At(pos + 4) == '/' &&
                       At(pos + 5) == '/'
                   ? LinkType::Image
                   : LinkType::None;
    }
    if (c == 'A')
        return Upper(At(pos + 1)) == 'C' && At(pos + 2) == ':' ? LinkType::ActiveComment : LinkType::None;
    return LinkType::None;
}

void Highlighter::LinkToken(LinkType link, int webLinkKind)
{
    // The three link kinds must be consecutive; in TSynCppSyn they are 16, 17 and 18.
    m_tokenKind = webLinkKind + (link == LinkType::Web ? 0 : link == LinkType::Image ? 1 : 2);
    m_run = LinkEnd(m_run);
}

void Highlighter::SkipToLink()
{
    while (At(m_run) != 0 && LinkAt(m_run) == LinkType::None)
        ++m_run;
}

void Highlighter::LinkedLineComment(int commentKind, int webLinkKind, int endRange)
{
    // At the line's end the range becomes endRange and the token is the end-of-line token.
    if (At(m_run) == 0) {
        m_range = endRange;
        m_tokenKind = m_endOfLineKind;
        return;
    }
    if (const LinkType link = LinkAt(m_run); link != LinkType::None) {
        LinkToken(link, webLinkKind);
    } else {
        // The comment token consumes at least one character, then runs up to the next link.
        m_tokenKind = commentKind;
        ++m_run;
        SkipToLink();
    }
    // The range changes only when the line has ended; otherwise it stays, so the next token
    // continues this comment.
    if (At(m_run) == 0)
        m_range = endRange;
}

int Highlighter::LinkEnd(int pos) const
{
    for (;; ++pos) {
        const char16_t c = At(pos);
        if (c == 0 || c == ' ' || c == '"' || c == '\'' || c == '\r' || c == '\n')
            return pos;
    }
}

bool Highlighter::KeywordMatches(const QByteArray& keyword, int pos, int length, bool ignoreCase) const
{
    // Keywords are compared as unsigned bytes, so a Latin-1 byte matches the same code point in
    // the line.
    if (keyword.size() != length)
        return false;
    for (int i = 0; i < length; ++i) {
        char16_t a = At(pos + i);
        char16_t b = char16_t(uchar(keyword[i]));
        if (ignoreCase) {
            a = Upper(a);
            b = Upper(b);
        }
        if (a != b)
            return false;
    }
    return true;
}

void Highlighter::SpaceRun(int spaceKind)
{
    m_tokenKind = spaceKind;
    for (;;) {
        const char16_t c = At(m_run);
        // The run covers tabs and other controls up to 32, and stops at NUL, CR, LF or any visible
        // character.
        if (c == 0 || c > 32 || c == '\n' || c == '\r')
            return;
        ++m_run;
    }
}

void Highlighter::LineBreak(int spaceKind)
{
    m_tokenKind = spaceKind;
    // CR followed by LF forms a single two-character token.
    if (At(m_run) == '\r' && At(m_run + 1) == '\n')
        ++m_run;
    ++m_run;
}

} // namespace pw
