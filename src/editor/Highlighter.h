#pragma once
// The frame shared by the C, Pascal and Basic highlighters: attributes (colours and font style of
// one token class, named after their section in the colour scheme files), the line and token
// protocol that a code view drives, keyword buckets, link recognition inside comments and the
// loading of the scheme files.
//
// A highlighter is a scanner over one line at a time. The only state carried from one line to the
// next is the range value, which the code view keeps per line and hands back before the next line
// is scanned. Nothing here knows about widgets; CodeView adapts it to QSyntaxHighlighter.
#include "platform/ColorText.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

namespace pw {

class Highlighter;
class IniFile;

// Style bits as the scheme files store them.
enum HighlighterStyle : int {
    StyleBold = 1,
    StyleItalic = 2,
    StyleUnderline = 4,
    StyleStrikeOut = 8,
};

// The colours and font style of one token class. Unset colours (clNone) leave the editor's own.
class HighlighterAttribute {
public:
    const QString& Name() const { return m_name; }
    int Index() const { return m_index; } // place among the owner's attributes
    TColor Foreground() const { return m_foreground; }
    TColor Background() const { return m_background; }
    int Style() const { return m_style; }
    void SetForeground(TColor color);
    void SetBackground(TColor color);
    void SetStyle(int style);

private:
    friend class Highlighter;
    HighlighterAttribute(Highlighter* owner, QString name, int index, int style)
        : m_owner(owner), m_name(std::move(name)), m_index(index), m_style(style)
    {
    }
    Highlighter* m_owner;
    QString m_name;
    int m_index;
    TColor m_foreground = clNone;
    TColor m_background = clNone;
    int m_style;
};

// One token of a scanned line.
struct HighlightToken {
    int start;
    int length;
    int kind;                              // the language's token kind as the protocol reports it
    const HighlighterAttribute* attribute; // never null for the tokens ScanLine returns
};

// The three link patterns recognised inside comments.
enum class LinkType { None, Web, Image, ActiveComment };

// Keyword buckets indexed by a word's hash value. Each language computes the hash its own way;
// a word is compared only with the few keywords of its own bucket.
class KeywordBuckets {
public:
    struct Keyword {
        QByteArray word; // as listed; case-insensitive languages compare in upper case
        int tag;         // the language's meaning of the word (plain keyword, asm, end, ...)
    };
    using HashFunction = int (*)(QStringView word);
    KeywordBuckets(int bucketCount, HashFunction hashOf) : m_buckets(bucketCount), m_hashOf(hashOf) {}
    int BucketCount() const { return int(m_buckets.size()); }
    // Adds a word to the bucket of its hash.
    void Add(const char* word, int tag);
    const std::vector<Keyword>& Bucket(int hash) const { return m_buckets[hash]; }
    int Count() const;

private:
    std::vector<std::vector<Keyword>> m_buckets;
    HashFunction m_hashOf;
};

class Highlighter : public QObject {
    Q_OBJECT
public:
    ~Highlighter() override;

    // --- attributes and schemes
    const std::vector<std::unique_ptr<HighlighterAttribute>>& Attributes() const { return m_attributes; }
    HighlighterAttribute* Attribute(const QString& name) const; // by name, regardless of case
    // The attribute the editor asks for by index (comment 0, identifier 1, keyword 2, string 3,
    // space 4, symbol 5, ...); null for indexes the language does not define.
    HighlighterAttribute* DefaultAttribute(int index) const;
    // The attribute that shows a token kind as scanned; null for the end of the line.
    HighlighterAttribute* KindAttribute(int kind) const;
    // File name of the language's colour scheme ("Whidbey_c.col", ...).
    virtual QString SchemeFileName() const = 0;
    // Applies the attributes' sections of a scheme file. A missing or unreadable file changes
    // nothing and returns false.
    bool LoadScheme(const QString& path);
    void ApplyScheme(const IniFile& scheme);
    // Loads the language's scheme from the program data (user folder first).
    bool LoadDefaultScheme();

    // Word characters for word selection in the editor: digits, letters, underscore and the
    // accented letters of the Windows code page.
    static bool IsWordChar(QChar c);

    // --- the line and token protocol. The text must stay alive until the line has been scanned.
    void StartLine(QStringView line, int lineNumber);
    void Next();
    bool AtEndOfLine() const { return m_tokenKind == m_endOfLineKind; }
    QStringView TokenText() const { return QStringView(m_text + m_tokenPos, m_run - m_tokenPos); }
    int TokenPos() const { return m_tokenPos; }
    int TokenEnd() const { return m_run; }
    virtual int TokenKind() const { return m_tokenKind; }
    // Inside assembler code most tokens are shown with the assembler attribute.
    HighlighterAttribute* TokenAttribute() const
    {
        return KindAttribute(ShownAsAssembler() ? m_assemblerKind : m_tokenKind);
    }
    int Range() const { return m_range; }
    void SetRange(int range) { m_range = range; }
    virtual void ResetRange() = 0;
    int LineNumber() const { return m_lineNumber; }

    // Scans a whole line that starts in `range`; returns the range at its end. The tokens are
    // the protocol's tokens in order, the end-of-line token left out.
    int ScanLine(QStringView line, int range, std::vector<HighlightToken>& tokens, int lineNumber = 0);

signals:
    // Any attribute changed (also once after a scheme was applied): views repaint.
    void AttributesChanged();

protected:
    Highlighter(int endOfLineKind, int assemblerKind, QObject* owner);

    // Registers an attribute, the token kinds it shows and its default-attribute index (-1: none).
    HighlighterAttribute* AddAttribute(const QString& name, int style, std::initializer_list<int> kinds,
                                       int defaultIndex = -1);
    // True when the current token is shown as assembler code (language rules).
    virtual bool ShownAsAssembler() const = 0;

    // Scans one token from m_run, setting m_tokenKind and moving m_run past it.
    virtual void ScanToken() = 0;
    // Language steps between keeping a new line and scanning its first token.
    virtual void BeforeFirstToken() {}

    // The character at i, or NUL outside the line: scanners never read outside it.
    char16_t At(int i) const { return unsigned(i) < unsigned(m_length) ? m_text[i] : char16_t(0); }
    // Index into the 256-entry tables; characters beyond the code page count as byte 255.
    static int ByteOf(char16_t c) { return c < 256 ? c : 255; }
    static bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }
    static bool IsLetter(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool IsHexDigit(char16_t c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
    static char16_t Upper(char16_t c) { return c >= 'a' && c <= 'z' ? char16_t(c - 32) : c; }
    // Identifier characters of all three languages: ASCII digits, letters and the underscore.
    static bool IsIdentChar(char16_t c) { return IsDigit(c) || IsLetter(c) || c == '_'; }
    // A 256-entry table of keyword hash values, from the language's value of one byte.
    template <class Value>
    static std::array<int, 256> MakeHashTable(Value value)
    {
        std::array<int, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[c] = value(char16_t(c));
        return table;
    }

    // The keyword hash of the identifier at `start`: the hash values of its characters summed,
    // of its leading letters only when `lettersOnly`. *length gets the number of characters summed.
    int HashAt(int start, const std::array<int, 256>& hashes, bool lettersOnly, int* length) const;
    static int HashOfWord(QStringView word, const std::array<int, 256>& hashes, bool lettersOnly);

    // True when the current token lies in one of the assembler ranges, is not the token that
    // opened the block and is of none of the kinds that keep their own look there.
    bool InAssemblerCode(std::initializer_list<int> assemblerRanges, std::initializer_list<int> ownKinds) const;

    // Link recognition, shared by the three languages.
    LinkType LinkAt(int pos) const;
    int LinkEnd(int pos) const;
    // Scans a link token; the three link kinds follow each other from the web link's kind on.
    void LinkToken(LinkType link, int webLinkKind);
    // Moves the scan position to the next link start or to the end of the line.
    void SkipToLink();
    // The rest of a line comment that a link interrupted: the next link, or the comment up to the
    // next link; the range becomes `endRange` when the line ends.
    void LinkedLineComment(int commentKind, int webLinkKind, int endRange);

    // Compares the text at `pos` of length `length` with a keyword.
    bool KeywordMatches(const QByteArray& keyword, int pos, int length, bool ignoreCase) const;

    // Shared one-token routines.
    void SpaceRun(int spaceKind);  // characters 1..32 except LF and CR
    void LineBreak(int spaceKind); // CR (with a following LF) or LF, one space token
    void OneCharToken(int kind)    // the character at the scan position alone
    {
        m_tokenKind = kind;
        ++m_run;
    }

    const char16_t* m_text = u"";
    int m_length = 0;
    int m_lineNumber = 0;
    int m_run = 0;
    int m_tokenPos = 0;
    int m_tokenKind;
    int m_range = 0;
    bool m_asmStart = false;

private:
    friend class HighlighterAttribute;
    void AttributeChanged();

    int m_endOfLineKind;
    int m_assemblerKind;
    std::vector<std::unique_ptr<HighlighterAttribute>> m_attributes;
    std::vector<HighlighterAttribute*> m_kindAttributes;         // by token kind
    std::array<HighlighterAttribute*, 13> m_defaultAttributes{}; // by default-attribute index
    int m_batch = 0; // > 0 while a scheme is applied: one notification at the end
    bool m_changedInBatch = false;
};

// What the three languages build alike from their own rules: the table of scanning routines by
// character, the keyword hash table and buckets, the attributes every language has and the
// routines every language scans the same way. `Language` derives from
// LanguageHighlighter<Language>, befriends it and supplies
// - the kinds EndOfLine, Assembler, Space and Symbol (and Unrecognised and Binary where it uses
//   UnknownProc and BinaryProc), and the range RangeNormal;
// - BucketCount, CharHash(c) (one character's keyword hash value), HashLettersOnly (only the
//   leading letters of a word count) and AddKeywords(buckets);
// - IdentProc and NumberProc, and OtherCharProc(c): the routine for a character that is no NUL,
//   blank, line break, ASCII letter, underscore or digit. Its own NullProc, LineBreakProc,
//   SpaceProc or SymbolProc take the place of the shared ones.
template <class Language>
class LanguageHighlighter : public Highlighter {
public:
    HighlighterAttribute* AsmAttri() const { return m_asm; }
    HighlighterAttribute* CommentAttri() const { return m_comment; }
    HighlighterAttribute* IdentifierAttri() const { return m_identifier; }
    HighlighterAttribute* KeyAttri() const { return m_key; }
    HighlighterAttribute* NumberAttri() const { return m_number; }
    HighlighterAttribute* FloatAttri() const { return m_float; }
    HighlighterAttribute* HexAttri() const { return m_hex; }
    HighlighterAttribute* BinaryAttri() const { return m_binary; }
    HighlighterAttribute* SpaceAttri() const { return m_space; }
    HighlighterAttribute* StringAttri() const { return m_string; }
    HighlighterAttribute* SymbolAttri() const { return m_symbol; }
    HighlighterAttribute* HttpAttri() const { return m_http; }

    void ResetRange() override { m_range = Language::RangeNormal; }

    // The keyword hash of a word; exposed for the keyword table.
    static int HashOf(QStringView word) { return HashOfWord(word, Hashes(), Language::HashLettersOnly); }
    static const KeywordBuckets& Keywords()
    {
        static const KeywordBuckets buckets = [] {
            KeywordBuckets b(Language::BucketCount, &HashOf);
            Language::AddKeywords(b);
            return b;
        }();
        return buckets;
    }

protected:
    using Proc = void (Language::*)();

    explicit LanguageHighlighter(QObject* owner)
        : Highlighter(Language::EndOfLine, Language::Assembler, owner), m_dispatch(&Dispatch()), m_hashes(&Hashes()),
          m_keywords(&Keywords())
    {
        m_range = Language::RangeNormal;
    }

    static const std::array<int, 256>& Hashes()
    {
        static const std::array<int, 256> hashes = MakeHashTable(&Language::CharHash);
        return hashes;
    }

    static const std::array<Proc, 256>& Dispatch()
    {
        static const std::array<Proc, 256> table = [] {
            std::array<Proc, 256> t{};
            for (int c = 0; c < 256; ++c) {
                if (c == 0)
                    t[c] = &Language::NullProc;
                else if (c == '\n' || c == '\r')
                    t[c] = &Language::LineBreakProc;
                else if (c <= 32)
                    t[c] = &Language::SpaceProc;
                else if (IsLetter(char16_t(c)) || c == '_')
                    t[c] = &Language::IdentProc;
                else if (IsDigit(char16_t(c)))
                    t[c] = &Language::NumberProc;
                else
                    t[c] = Language::OtherCharProc(c);
            }
            return t;
        }();
        return table;
    }

    // The keyword hash of the word at `start`; *length gets the number of characters hashed.
    int WordHashAt(int start, int* length) const { return HashAt(start, *m_hashes, Language::HashLettersOnly, length); }
    // The keywords of one hash value.
    const std::vector<KeywordBuckets::Keyword>& KeywordBucket(int hash) const { return m_keywords->Bucket(hash); }

    // Scans one token with the routine of the character at the scan position.
    void Dispatched() { (static_cast<Language*>(this)->*(*m_dispatch)[ByteOf(At(m_run))])(); }

    void NullProc() { m_tokenKind = Language::EndOfLine; }
    void LineBreakProc() { LineBreak(Language::Space); }
    void SpaceProc() { SpaceRun(Language::Space); }
    void SymbolProc() { OneCharToken(Language::Symbol); }
    void UnknownProc() { OneCharToken(Language::Unrecognised); }
    // "%0101": the percent sign and the binary digits after it.
    void BinaryProc()
    {
        m_tokenKind = Language::Binary;
        ++m_run;
        while (At(m_run) == '0' || At(m_run) == '1')
            ++m_run;
    }

    HighlighterAttribute* m_asm = nullptr;
    HighlighterAttribute* m_comment = nullptr;
    HighlighterAttribute* m_directive = nullptr;
    HighlighterAttribute* m_identifier = nullptr;
    HighlighterAttribute* m_key = nullptr;
    HighlighterAttribute* m_number = nullptr;
    HighlighterAttribute* m_float = nullptr;
    HighlighterAttribute* m_hex = nullptr;
    HighlighterAttribute* m_binary = nullptr;
    HighlighterAttribute* m_space = nullptr;
    HighlighterAttribute* m_string = nullptr;
    HighlighterAttribute* m_symbol = nullptr;
    HighlighterAttribute* m_http = nullptr;

private:
    // The shared tables, looked up once: the scanners use them at every token.
    const std::array<Proc, 256>* m_dispatch;
    const std::array<int, 256>* m_hashes;
    const KeywordBuckets* m_keywords;
};

} // namespace pw
