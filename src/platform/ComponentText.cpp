#include "platform/ComponentText.h"

#include "platform/BoolText.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace pw {

namespace {

// ---------------------------------------------------------------------------------------------
// #nnn character codes: the text is 8-bit, so codes up to 255 are Windows-1252 bytes; larger
// codes (which only Unicode-aware writers produce) are UTF-16 units taken as they are.

const std::array<char16_t, 256>& CodePage()
{
    static const std::array<char16_t, 256> table = [] {
        QByteArray bytes(256, '\0');
        for (int i = 0; i < 256; ++i)
            bytes[i] = char(i);
        const QString decoded = DecodeCp1252(bytes);
        std::array<char16_t, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = decoded[i].unicode();
        return t;
    }();
    return table;
}

QChar CharOfCode(int code)
{
    return code < 256 ? QChar(CodePage()[code]) : QChar(char16_t(code));
}

// The code that reads back as c. The C1 control characters that Windows-1252 has no room for
// (U+0080 and most of its neighbours) have no 8-bit code; they come back as the code page's
// character of the same number.
int CodeOfChar(QChar c)
{
    const char16_t u = c.unicode();
    const auto& table = CodePage();
    if (u < 256 && table[u] == u)
        return u;
    for (int b = 0x80; b < 0xA0; ++b) {
        if (table[b] == u)
            return b;
    }
    return u;
}

bool IsQuotable(QChar c)
{
    return c >= u' ' && c < QChar(127) && c != u'\'';
}

// Character classes of ASCII: bit 1 starts a name, bit 2 goes on with one.
constexpr std::array<unsigned char, 128> kNameChars = [] {
    std::array<unsigned char, 128> t{};
    for (int c = 0; c < 128; ++c) {
        const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        t[size_t(c)] = (start ? 1 : 0) | (start || (c >= '0' && c <= '9') ? 2 : 0);
    }
    return t;
}();

bool IsIdentStart(QChar c)
{
    return c.unicode() < 128 && (kNameChars[c.unicode()] & 1);
}

bool IsIdentChar(QChar c)
{
    return c.unicode() < 128 && (kNameChars[c.unicode()] & 2);
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsHexDigit(QChar c)
{
    return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

int HexValue(QChar c)
{
    if (IsDigit(c))
        return c.unicode() - u'0';
    return (c.unicode() | 0x20) - u'a' + 10;
}

bool IsFloatSuffix(QChar c)
{
    switch (c.unicode()) {
    case u's':
    case u'S':
    case u'c':
    case u'C':
    case u'd':
    case u'D':
    case u'f':
    case u'F': return true;
    default: return false;
    }
}

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c | 0x20) : c;
}

// Equality without regard to letter case, as QString::compare(..., Qt::CaseInsensitive) == 0
// decides it: names are nearly always ASCII, which is compared here directly; anything else
// takes Qt's Unicode case folding. Case folding keeps lengths, so other lengths never match.
template <typename Word>
bool SameText(QStringView text, Word word)
{
    if (text.size() != word.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t a = text[i].unicode();
        const char16_t b = QChar(word[i]).unicode();
        if (a == b)
            continue;
        if (a >= 128 || b >= 128)
            return text.compare(word, Qt::CaseInsensitive) == 0;
        if (AsciiLower(a) != AsciiLower(b))
            return false;
    }
    return true;
}

template <size_t N>
bool SameWord(QStringView text, const char (&word)[N])
{
    return text.size() == qsizetype(N - 1) && SameText(text, QLatin1StringView(word, N - 1));
}

// ---------------------------------------------------------------------------------------------
// Tokens

enum class TokenType { End, Symbol, Integer, Float, String, Char };

struct Token {
    TokenType type = TokenType::End;
    QStringView view; // Symbol/Integer/Float/Char: as written, inside the text being read
    QString text;     // String: decoded
    int line = 1;

    bool isChar(char16_t c) const { return type == TokenType::Char && view.front() == c; }
    template <size_t N>
    bool isWord(const char (&word)[N]) const
    {
        return type == TokenType::Symbol && SameWord(view, word);
    }
    bool isObjectStart() const { return isWord("object") || isWord("inherited") || isWord("inline"); }
};

// Hostile input can hold very long tokens; messages show their start only.
QString Excerpt(QStringView text)
{
    constexpr qsizetype kMaxShown = 40;
    return text.size() <= kMaxShown ? text.toString() : text.left(kMaxShown).toString() + QStringLiteral("...");
}

QString Describe(const Token& t)
{
    switch (t.type) {
    case TokenType::End: return QStringLiteral("end of text");
    case TokenType::String: return QStringLiteral("a string");
    default: return QStringLiteral("'%1'").arg(Excerpt(t.view));
    }
}

// Integer text: decimal, or $ and up to 16 hex digits ($FFFFFFFFFFFFFFFF is -1 as the stored
// value holds it).
qint64 IntegerOfText(QStringView text, bool* ok)
{
    *ok = false;
    if (!text.startsWith(u'$')) {
        // Up to 18 digits cannot overflow: those are converted here, anything else (blanks, a
        // plus sign, long numbers) by Qt.
        const bool negative = text.startsWith(u'-');
        const QStringView digits = text.mid(negative ? 1 : 0);
        if (digits.isEmpty() || digits.size() > 18)
            return text.toLongLong(ok);
        qint64 value = 0;
        for (QChar c : digits) {
            if (!IsDigit(c))
                return text.toLongLong(ok);
            value = value * 10 + (c.unicode() - u'0');
        }
        *ok = true;
        return negative ? -value : value;
    }
    const QStringView digits = text.mid(1);
    if (digits.isEmpty() || digits.size() > 16)
        return 0;
    quint64 u = 0;
    for (QChar c : digits) {
        if (!IsHexDigit(c))
            return 0;
        u = u << 4 | quint64(HexValue(c));
    }
    *ok = true;
    return qint64(u);
}

// Numbers as the writer writes them ("-12.5", "2.5E-5") are converted here directly, with the
// same correctly rounded result as Qt's conversion; Qt's takes everything else (blanks, a sign
// before the number, overflow, ...).
double TextToDouble(QStringView text, bool* ok)
{
    char digits[32];
    const qsizetype n = text.size();
    bool plain = n > 0 && n < qsizetype(sizeof digits);
    for (qsizetype i = 0; plain && i < n; ++i) {
        const char16_t c = text[i].unicode();
        plain = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E';
        digits[i] = char(c);
    }
    if (plain) {
        double d = 0.0;
        const auto [end, error] = std::from_chars(digits, digits + n, d);
        if (error == std::errc() && end == digits + n && (std::isnormal(d) || d == 0.0)) {
            *ok = true;
            return d;
        }
    }
    return text.toDouble(ok);
}

bool IsSingleCharToken(QChar c)
{
    switch (c.unicode()) {
    case u':':
    case u'=':
    case u'.':
    case u',':
    case u'[':
    case u']':
    case u'(':
    case u')':
    case u'<':
    case u'>':
    case u'{':
    case u'}':
    case u'+': return true;
    default: return false;
    }
}

// Reads text given as one or more pieces, each piece followed by a line end (CR LF) except the
// last: a whole text is one piece, a list of lines is read without joining the lines first.
// Tokens never run over a line end, so none spans two pieces.
class Lexer {
public:
    Lexer(const QString* pieces, qsizetype count) : m_pieces(pieces), m_pieceCount(count)
    {
        if (count > 0)
            m_s = pieces[0];
    }

    // Fills t with the next token.
    void next(Token& t)
    {
        skipBlanks();
        t.type = TokenType::End;
        t.view = {};
        if (!t.text.isEmpty())
            t.text.resize(0); // its room is kept for the next string
        if (m_pos >= m_s.size()) {
            t.line = m_contentLine; // the end of text is reported on the last line that holds text
            return;
        }
        t.line = m_contentLine = m_line;
        const QChar c = m_s[m_pos];
        if (IsIdentStart(c)) {
            const qsizetype start = m_pos;
            const char16_t* d = m_s.utf16();
            const qsizetype n = m_s.size();
            while (m_pos < n && IsIdentChar(d[m_pos]))
                ++m_pos;
            t.type = TokenType::Symbol;
            t.view = m_s.mid(start, m_pos - start);
        } else if (IsDigit(c) || c == u'-' || c == u'$') {
            readNumber(t);
        } else if (c == u'\'' || c == u'#') {
            t.type = TokenType::String;
            readString(t.text);
        } else if (IsSingleCharToken(c)) {
            t.type = TokenType::Char;
            t.view = m_s.mid(m_pos, 1);
            ++m_pos;
        } else {
            fail(c.unicode() < 128 && c >= u' ' ? QStringLiteral("Invalid character '%1'").arg(c)
                                                : QStringLiteral("Invalid character #%1").arg(c.unicode()));
        }
    }

    // Reads the hex digits after "{" up to and including "}"; blanks and line ends may stand
    // between the digits.
    QByteArray readBinary(qsizetype maxBytes)
    {
        QByteArray bytes;
        int high = -1;
        for (;;) {
            skipBlanks();
            if (m_pos >= m_s.size())
                throw ComponentTextError(QStringLiteral("'}' expected but end of text found"), m_contentLine);
            m_contentLine = m_line;
            const QChar c = m_s[m_pos++];
            if (c == u'}')
                break;
            if (!IsHexDigit(c))
                fail(QStringLiteral("Invalid binary data"));
            if (high < 0) {
                high = HexValue(c);
                continue;
            }
            if (bytes.size() >= maxBytes)
                fail(QStringLiteral("Binary data larger than %1 bytes").arg(maxBytes));
            bytes.append(char(high << 4 | HexValue(c)));
            high = -1;
        }
        if (high >= 0)
            fail(QStringLiteral("Invalid binary data (odd number of hex digits)"));
        return bytes;
    }

    [[noreturn]] void fail(const QString& message) const { throw ComponentTextError(message, m_line); }

    // The piece being read: those before it are read through.
    qsizetype piece() const { return m_piece; }

private:
    void skipBlanks()
    {
        for (;;) {
            const char16_t* d = m_s.utf16();
            const qsizetype n = m_s.size();
            while (m_pos < n && d[m_pos] <= u' ') {
                const char16_t c = d[m_pos++];
                if (c == u'\n' || (c == u'\r' && (m_pos >= n || d[m_pos] != u'\n')))
                    ++m_line;
            }
            if (m_pos < n || m_piece + 1 >= m_pieceCount)
                return;
            // The line end after the piece.
            m_s = m_pieces[++m_piece];
            m_pos = 0;
            ++m_line;
        }
    }

    bool at(QChar c) const { return m_pos < m_s.size() && m_s[m_pos] == c; }
    bool atDigit() const { return m_pos < m_s.size() && IsDigit(m_s[m_pos]); }

    void skipDigits()
    {
        while (atDigit())
            ++m_pos;
    }

    // -12, $1F, 1.5, 2.5E-5, 1.5s (single), 100c (currency), 0.5d (date).
    void readNumber(Token& t)
    {
        const qsizetype start = m_pos;
        t.type = TokenType::Integer;
        if (at(u'$')) {
            ++m_pos;
            while (m_pos < m_s.size() && IsHexDigit(m_s[m_pos]))
                ++m_pos;
            if (m_pos - start < 2 || m_pos - start > 17)
                fail(QStringLiteral("Invalid number '%1'").arg(Excerpt(m_s.mid(start, m_pos - start))));
        } else {
            if (at(u'-'))
                ++m_pos;
            if (!atDigit())
                fail(QStringLiteral("Invalid character '-'"));
            skipDigits();
            if (at(u'.')) {
                ++m_pos;
                if (!atDigit())
                    fail(QStringLiteral("Invalid number"));
                skipDigits();
                t.type = TokenType::Float;
            }
            if (at(u'e') || at(u'E')) {
                ++m_pos;
                if (at(u'+') || at(u'-'))
                    ++m_pos;
                if (!atDigit())
                    fail(QStringLiteral("Invalid number"));
                skipDigits();
                t.type = TokenType::Float;
            }
            if (m_pos < m_s.size() && IsFloatSuffix(m_s[m_pos])) {
                ++m_pos;
                t.type = TokenType::Float;
            }
        }
        if (m_pos < m_s.size() && (IsIdentChar(m_s[m_pos]) || m_s[m_pos] == u'.'))
            fail(QStringLiteral("Invalid number"));
        t.view = m_s.mid(start, m_pos - start);
        if (t.type == TokenType::Integer) {
            bool ok = false;
            IntegerOfText(t.view, &ok);
            if (!ok)
                fail(QStringLiteral("Integer out of range: %1").arg(Excerpt(t.view)));
        }
    }

    // Quoted parts and #nnn codes written together without blanks form one string.
    void readString(QString& value)
    {
        for (;;) {
            if (at(u'\'')) {
                ++m_pos;
                for (;;) {
                    const qsizetype from = m_pos;
                    while (m_pos < m_s.size() && m_s[m_pos] != u'\'' && m_s[m_pos] != u'\r' && m_s[m_pos] != u'\n')
                        ++m_pos;
                    value.append(m_s.mid(from, m_pos - from));
                    if (!at(u'\''))
                        fail(QStringLiteral("Unterminated string"));
                    ++m_pos;
                    if (!at(u'\''))
                        break;
                    value.append(u'\''); // '' stands for one quote
                    ++m_pos;
                }
            } else if (at(u'#')) {
                ++m_pos;
                if (!atDigit())
                    fail(QStringLiteral("Invalid character code"));
                int code = 0;
                while (atDigit()) {
                    code = code * 10 + (m_s[m_pos++].unicode() - u'0');
                    if (code > 0xFFFF)
                        fail(QStringLiteral("Invalid character code"));
                }
                value.append(CharOfCode(code));
            } else {
                return;
            }
        }
    }

    const QString* m_pieces;
    qsizetype m_pieceCount;
    qsizetype m_piece = 0;
    QStringView m_s; // the piece being read
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_contentLine = 1; // line of the last character that was not a blank
};

// ---------------------------------------------------------------------------------------------
// Reader

// Property names, identifiers and numbers repeat from object to object: each distinct one is made
// a string once per text and shared, which saves both the time and the room of a copy for every
// occurrence. (An open-addressing table: cheaper than QHash for these short keys.)
class SharedTexts {
public:
    // A text not held yet is taken in while fewer than maxTexts are held, and only made beyond.
    QString get(QStringView text, size_t maxTexts = std::numeric_limits<size_t>::max())
    {
        constexpr qsizetype kMaxShared = 64;
        if (text.size() > kMaxShared)
            return text.toString();
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        const size_t hash = Hash(text);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (!slot.used) {
                if (m_count >= maxTexts)
                    return text.toString();
                slot = {true, hash, text.toString()};
                ++m_count;
                return slot.text;
            }
            if (slot.hash == hash && slot.text.size() == text.size() &&
                std::memcmp(slot.text.constData(), text.data(), size_t(text.size()) * sizeof(QChar)) == 0)
                return slot.text;
        }
    }

private:
    struct Slot {
        bool used = false;
        size_t hash = 0;
        QString text;
    };

    // FNV-1a over four characters at a time.
    static size_t Hash(QStringView text)
    {
        const char16_t* p = text.utf16();
        qsizetype left = text.size();
        uint64_t h = 14695981039346656037u ^ uint64_t(left);
        const auto mix = [&h](uint64_t word) {
            h = (h ^ word) * 1099511628211u;
            h ^= h >> 29;
        };
        for (; left >= 4; p += 4, left -= 4) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            mix(word);
        }
        if (left > 0) {
            uint64_t word = 0;
            for (qsizetype i = 0; i < left; ++i)
                word = word << 16 | p[i];
            mix(word);
        }
        return size_t(h);
    }

    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(std::max<size_t>(256, 2 * old.size()), Slot{});
        const size_t mask = m_slots.size() - 1;
        for (Slot& slot : old) {
            if (!slot.used)
                continue;
            size_t i = slot.hash & mask;
            while (m_slots[i].used)
                i = (i + 1) & mask;
            m_slots[i] = std::move(slot);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

class Parser {
public:
    // lines: the pieces are lines, the last one ended by a line end too (which the limit counts).
    Parser(const QString* pieces, qsizetype count, bool lines, const ComponentTextLimits& limits)
        : m_lexer(pieces, count), m_limits(limits)
    {
        qsizetype size = 0;
        for (qsizetype i = 0; i < count; ++i)
            size += pieces[i].size() + (lines ? 2 : 0);
        if (size > limits.MaxTextChars)
            throw ComponentTextError(QStringLiteral("Component text larger than %1 bytes").arg(limits.MaxTextChars), 1);
        advance();
    }

    bool atEnd() const { return m_tok.type == TokenType::End; }
    // The piece the next token stands in: nothing read later refers to the pieces before it.
    qsizetype piece() const { return m_lexer.piece(); }

    void expectEnd()
    {
        if (!atEnd())
            fail(QStringLiteral("End of text expected but %1 found").arg(Describe(m_tok)));
    }

    ComponentObject readObject(int depth)
    {
        if (!m_tok.isObjectStart())
            expected("'object'");
        enter(depth);
        ComponentObject object;
        object.line = m_tok.line;
        if (m_tok.view != u"object") // the default keyword
            object.keyword = m_tok.view.toString().toLower();
        advance();
        const QStringView first = takeSymbol();
        if (m_tok.isChar(u':')) {
            advance();
            object.name = first.toString();
            object.className = shared(takeSymbol());
        } else {
            object.className = shared(first);
        }
        // The objects of one class are written with the same properties: the list is given the
        // room the last object of the class took and filled in place.
        qsizetype& count = m_propertyCounts[object.className];
        object.properties.reserve(size_t(count));
        while (m_tok.type == TokenType::Symbol && !m_tok.isWord("end") && !m_tok.isObjectStart())
            readProperty(object.properties.emplace_back(), depth);
        count = FitToSize(object.properties);
        while (m_tok.isObjectStart())
            object.children.push_back(readObject(depth + 1));
        expectWord("end");
        return object;
    }

private:
    void advance() { m_lexer.next(m_tok); }

    [[noreturn]] void fail(const QString& message) const { throw ComponentTextError(message, m_tok.line); }
    [[noreturn]] void expected(const QString& what) const
    {
        fail(QStringLiteral("%1 expected but %2 found").arg(what, Describe(m_tok)));
    }

    void enter(int depth) const
    {
        if (depth > kMaxComponentNesting)
            fail(QStringLiteral("Nesting deeper than %1 levels").arg(kMaxComponentNesting));
    }

    QString shared(QStringView text) { return m_shared.get(text); }

    // The symbol's text inside the text being read.
    QStringView takeSymbol()
    {
        if (m_tok.type != TokenType::Symbol)
            expected(QStringLiteral("Identifier"));
        const QStringView s = m_tok.view;
        advance();
        return s;
    }

    // Name or Name.Sub.Sub
    QString takeDottedSymbol()
    {
        const QStringView first = takeSymbol();
        // Written without blanks (as always), the name is one piece of the text.
        const QChar* begin = first.data();
        const QChar* end = begin + first.size();
        QString spaced;
        bool isSpaced = false;
        while (m_tok.isChar(u'.')) {
            const QChar* dot = m_tok.view.data();
            advance();
            const QStringView part = takeSymbol();
            if (!isSpaced && dot == end && part.data() == dot + 1) {
                end = part.data() + part.size();
                continue;
            }
            if (!isSpaced) {
                spaced = QStringView(begin, end).toString();
                isSpaced = true;
            }
            spaced += u'.';
            spaced += part;
        }
        return isSpaced ? spaced : shared(QStringView(begin, end));
    }

    void expectChar(char16_t c)
    {
        if (!m_tok.isChar(c))
            expected(QStringLiteral("'%1'").arg(QChar(c)));
        advance();
    }

    template <size_t N>
    void expectWord(const char (&word)[N])
    {
        if (!m_tok.isWord(word))
            expected(QStringLiteral("'%1'").arg(QLatin1String(word)));
        advance();
    }

    void readProperty(ComponentProperty& p, int depth)
    {
        p.line = m_tok.line;
        p.name = takeDottedSymbol();
        expectChar(u'=');
        readValue(p.value, depth);
    }

    // Fills v, which is fresh.
    void readValue(ComponentValue& v, int depth)
    {
        switch (m_tok.type) {
        case TokenType::Integer:
        case TokenType::Float:
            v.type = m_tok.type == TokenType::Integer ? ComponentValue::Type::Integer : ComponentValue::Type::Float;
            v.text = shared(m_tok.view);
            advance();
            return;
        case TokenType::String:
            v.type = ComponentValue::Type::String;
            v.text = m_tok.text.isEmpty() ? QString() : shared(m_tok.text);
            advance();
            while (m_tok.isChar(u'+')) {
                advance();
                if (m_tok.type != TokenType::String)
                    expected(QStringLiteral("String"));
                v.text += m_tok.text;
                advance();
            }
            return;
        case TokenType::Symbol:
            v.type = ComponentValue::Type::Ident;
            v.text = takeDottedSymbol();
            return;
        case TokenType::Char:
            if (m_tok.isChar(u'['))
                return readSet(v);
            if (m_tok.isChar(u'('))
                return readList(v, depth);
            if (m_tok.isChar(u'<'))
                return readCollection(v, depth);
            if (m_tok.isChar(u'{')) {
                v.type = ComponentValue::Type::Binary;
                v.binary() = m_lexer.readBinary(m_limits.MaxBinaryBytes);
                advance();
                return;
            }
            break;
        case TokenType::End: break;
        }
        expected(QStringLiteral("Property value"));
    }

    void readSet(ComponentValue& v)
    {
        v.type = ComponentValue::Type::Set;
        advance();
        if (m_tok.isChar(u']')) {
            advance();
            return;
        }
        for (;;) {
            if (m_tok.type != TokenType::Symbol && m_tok.type != TokenType::Integer)
                expected(QStringLiteral("Set element"));
            v.setItems().append(shared(m_tok.view));
            advance();
            if (m_tok.isChar(u']')) {
                advance();
                return;
            }
            expectChar(u',');
        }
    }

    void readList(ComponentValue& v, int depth)
    {
        enter(depth + 1);
        v.type = ComponentValue::Type::List;
        advance();
        while (!m_tok.isChar(u')')) {
            if (atEnd())
                expected(QStringLiteral("')'"));
            readValue(v.items().emplace_back(), depth + 1);
        }
        advance();
    }

    void readCollection(ComponentValue& v, int depth)
    {
        enter(depth + 1);
        v.type = ComponentValue::Type::Collection;
        advance();
        while (!m_tok.isChar(u'>')) {
            expectWord("item");
            // The items of collections have the same properties as a rule, as objects do.
            std::vector<ComponentProperty>& item = v.collection().emplace_back();
            item.reserve(size_t(m_itemPropertyCount));
            while (!m_tok.isWord("end")) {
                if (m_tok.type != TokenType::Symbol)
                    expected(QStringLiteral("'end'"));
                readProperty(item.emplace_back(), depth + 1);
            }
            advance();
            m_itemPropertyCount = FitToSize(item);
        }
        advance();
    }

    Lexer m_lexer;
    ComponentTextLimits m_limits;
    Token m_tok;
    // A list read in the room given for another one takes no more than it needs; its size.
    static qsizetype FitToSize(std::vector<ComponentProperty>& properties)
    {
        if (properties.capacity() != properties.size())
            properties.shrink_to_fit();
        return qsizetype(properties.size());
    }

    SharedTexts m_shared;
    QHash<QString, qsizetype> m_propertyCounts; // by class name
    qsizetype m_itemPropertyCount = 0;          // of the last collection item read
};

// ---------------------------------------------------------------------------------------------
// Writer: the layout of the classic binary-to-text conversion, so that files look as they
// always did and a second write changes nothing.

// Out is a QString or a TextFileBuffer (the bytes of a file being saved).
template <typename Out>
class Writer {
public:
    explicit Writer(Out& out) : m_out(out) {}

    void object(const ComponentObject& o, int level)
    {
        beginObject(o.keyword.isEmpty() ? QStringLiteral("object") : o.keyword, o.name, o.className, level);
        for (const ComponentProperty& p : o.properties)
            property(p, level + 1);
        for (const ComponentObject& child : o.children)
            object(child, level + 1);
        endObject(level);
    }

    void beginObject(const QString& keyword, const QString& name, const QString& className, int level)
    {
        indent(level);
        m_out += keyword;
        m_out += u' ';
        if (!name.isEmpty()) {
            m_out += name;
            m_out += QLatin1StringView(": ");
        }
        m_out += className;
        m_out += kLineEnd;
    }

    void endObject(int level)
    {
        indent(level);
        m_out += QLatin1StringView("end");
        m_out += kLineEnd;
    }

    void property(const ComponentProperty& p, int level) { property({}, p.name, p.value, level); }

    void property(QStringView prefix, QStringView name, const ComponentValue& v, int level)
    {
        propertyName(prefix, name, level);
        value(v, level);
        m_out += kLineEnd;
    }

    // A number or identifier property, written as the text stands.
    template <typename Text>
    void plainProperty(QStringView prefix, QStringView name, Text text, int level)
    {
        propertyName(prefix, name, level);
        m_out += text;
        m_out += kLineEnd;
    }

    void stringProperty(QStringView prefix, QStringView name, QStringView text, int level)
    {
        propertyName(prefix, name, level);
        string(text, level + 1);
        m_out += kLineEnd;
    }

    // "prefix.name = " at the start of a line; a collection's "<" follows it.
    void propertyName(QStringView prefix, QStringView name, int level)
    {
        indent(level);
        if (!prefix.isEmpty()) {
            m_out += prefix;
            m_out += u'.';
        }
        m_out += name;
        m_out += QLatin1StringView(" = ");
    }

    void indent(int level)
    {
        static constexpr char kBlanks[] = "                                                                ";
        for (int blanks = 2 * level; blanks > 0; blanks -= int(sizeof kBlanks - 1))
            m_out += QLatin1StringView(kBlanks, std::min(blanks, int(sizeof kBlanks - 1)));
    }

    void newLine(int level)
    {
        m_out += kLineEnd;
        indent(level);
    }

    static constexpr QLatin1StringView kLineEnd{"\r\n"};

private:
    static constexpr int kStringLineLength = 64; // characters of a string value per line
    static constexpr int kBinaryLineBytes = 32;  // 64 hex digits per line

    void value(const ComponentValue& v, int level)
    {
        switch (v.type) {
        case ComponentValue::Type::Integer:
        case ComponentValue::Type::Float:
        case ComponentValue::Type::Ident: m_out += v.text; break;
        case ComponentValue::Type::String: string(v.text, level + 1); break;
        case ComponentValue::Type::Set:
            m_out += QLatin1StringView("[");
            for (qsizetype i = 0; i < v.setItems().size(); ++i) {
                if (i > 0)
                    m_out += QLatin1StringView(", ");
                m_out += v.setItems()[i];
            }
            m_out += QLatin1StringView("]");
            break;
        case ComponentValue::Type::List:
            m_out += u'(';
            for (const ComponentValue& item : v.items()) {
                newLine(level + 1);
                value(item, level + 1);
            }
            m_out += u')';
            break;
        case ComponentValue::Type::Collection:
            m_out += u'<';
            for (const auto& item : v.collection()) {
                beginItem(level);
                for (const ComponentProperty& p : item)
                    property(p, level + 2);
                endItem(level);
            }
            m_out += u'>';
            break;
        case ComponentValue::Type::Binary: binary(v.binary(), level + 1); break;
        }
    }

public:
    // An item of a collection whose property is at level: its properties go at level + 2.
    void beginItem(int level)
    {
        newLine(level + 1);
        m_out += QLatin1StringView("item");
        m_out += kLineEnd;
    }

    void endItem(int level)
    {
        indent(level + 1);
        m_out += QLatin1StringView("end");
    }

private:
    // Printable ASCII in quotes, everything else as #nnn; a long value starts on a line of its
    // own and goes on after " +" every 64 characters.
    void string(QStringView s, int level)
    {
        const qsizetype n = s.size();
        if (n == 0) {
            m_out += QStringLiteral("''");
            return;
        }
        if (n > kStringLineLength)
            newLine(level);
        qsizetype i = 0;
        qsizetype lineStart = 0;
        while (i < n) {
            if (IsQuotable(s[i])) {
                const qsizetype from = i;
                do
                    ++i;
                while (i < n && IsQuotable(s[i]) && i - lineStart < kStringLineLength);
                m_out += QLatin1StringView("'");
                m_out += s.sliced(from, i - from);
                m_out += QLatin1StringView("'");
            } else {
                m_out += u'#' + QString::number(CodeOfChar(s[i]));
                ++i;
            }
            if (i - lineStart >= kStringLineLength && i < n) {
                m_out += QStringLiteral(" +");
                newLine(level);
                lineStart = i;
            }
        }
    }

    void binary(const QByteArray& bytes, int level)
    {
        m_out += u'{';
        const bool multiLine = bytes.size() >= kBinaryLineBytes;
        for (qsizetype at = 0; at < bytes.size(); at += kBinaryLineBytes) {
            if (multiLine)
                newLine(level);
            m_out += QString::fromLatin1(bytes.mid(at, kBinaryLineBytes).toHex().toUpper());
        }
        m_out += u'}';
    }

    Out& m_out;
};

// A float as component text: the shortest form that reads back the same, always with a point or
// an exponent ("1.0", "2.5E-5"); NaN and infinity, which the text cannot hold, as 0.0.
class FloatText {
public:
    explicit FloatText(double v)
    {
        if (!std::isfinite(v))
            v = 0.0;
        char* end = std::to_chars(m_chars, m_chars + kDigits, v).ptr;
        // to_chars writes "2.5e-05"; the text form is "2.5E-5".
        if (char* e = std::find(m_chars, end, 'e'); e != end) {
            const char* digits = e + 1;
            const bool negative = *digits == '-';
            if (negative || *digits == '+')
                ++digits;
            while (end - digits > 1 && *digits == '0')
                ++digits;
            char* out = e;
            *out++ = 'E';
            if (negative)
                *out++ = '-';
            end = std::copy(digits, static_cast<const char*>(end), out);
        } else if (std::find(m_chars, end, '.') == end) {
            *end++ = '.';
            *end++ = '0';
        }
        m_size = end - m_chars;
    }
    QLatin1StringView view() const { return QLatin1StringView(m_chars, m_size); }

private:
    static constexpr int kDigits = 32; // the longest double to_chars writes is 24 characters
    char m_chars[kDigits + 2];
    qsizetype m_size = 0;
};

template <typename Object>
auto FindProperty(Object& object, const QString& propertyName) -> decltype(&object.properties.front().value)
{
    for (auto& p : object.properties) {
        if (SameTextIgnoringCase(p.name, propertyName))
            return &p.value;
    }
    return nullptr;
}

} // namespace

bool SameSizedTextIgnoringCase(QStringView a, QStringView b)
{
    return SameText(a, b);
}

// ---------------------------------------------------------------------------------------------
// ComponentValue

namespace {
// The names and numbers a program writes (an undo snapshot of a screen is some thousands of them)
// are few and repeat: each is made once per thread and shared. The table stops growing at a size
// that every name and number of the object kinds fits in, whatever names a file brought.
QString SharedWrittenText(QStringView text)
{
    constexpr size_t kMaxTexts = 8192;
    static thread_local SharedTexts texts;
    return texts.get(text, kMaxTexts);
}

QString SharedWrittenText(QLatin1StringView text)
{
    QVarLengthArray<char16_t, 64> units(text.size());
    std::transform(text.begin(), text.end(), units.begin(), [](char c) { return char16_t(uchar(c)); });
    return SharedWrittenText(QStringView(units.data(), units.size()));
}
} // namespace

ComponentValue ComponentValue::Integer(qint64 v)
{
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    return Of(Type::Integer, SharedWrittenText(QLatin1StringView(digits, end)));
}

ComponentValue ComponentValue::Float(double v)
{
    FloatText text(v);
    return Of(Type::Float, SharedWrittenText(text.view()));
}

ComponentValue ComponentValue::String(const QString& v)
{
    return Of(Type::String, v);
}

ComponentValue ComponentValue::Ident(const QString& v)
{
    return Of(Type::Ident, v);
}

ComponentValue ComponentValue::Bool(bool v)
{
    return Ident(BoolToText(v));
}

ComponentValue ComponentValue::Set(const QStringList& v)
{
    ComponentValue value;
    value.type = Type::Set;
    value.setItems() = v;
    return value;
}

ComponentValue ComponentValue::List(const std::vector<ComponentValue>& v)
{
    ComponentValue value;
    value.type = Type::List;
    value.items() = v;
    return value;
}

ComponentValue ComponentValue::Binary(const QByteArray& v)
{
    ComponentValue value;
    value.type = Type::Binary;
    value.binary() = v;
    return value;
}

// A value read is its text and a pointer: a project's million property values take no room for
// the parts that only a few of them have.
static_assert(sizeof(ComponentValue) <= sizeof(QString) + 2 * sizeof(void*));

namespace {
const ComponentValue::Parts& NoParts()
{
    static const ComponentValue::Parts none;
    return none;
}
} // namespace

ComponentValue::ComponentValue() = default;
ComponentValue::~ComponentValue() = default;
ComponentValue::ComponentValue(ComponentValue&& other) noexcept = default;
ComponentValue& ComponentValue::operator=(ComponentValue&& other) noexcept = default;

ComponentValue::ComponentValue(const ComponentValue& other)
    : text(other.text), type(other.type), m_parts(other.m_parts ? std::make_unique<Parts>(*other.m_parts) : nullptr)
{
}

ComponentValue& ComponentValue::operator=(const ComponentValue& other)
{
    if (this != &other) {
        text = other.text;
        type = other.type;
        m_parts = other.m_parts ? std::make_unique<Parts>(*other.m_parts) : nullptr;
    }
    return *this;
}

ComponentValue::Parts& ComponentValue::parts()
{
    if (!m_parts)
        m_parts = std::make_unique<Parts>();
    return *m_parts;
}

const QStringList& ComponentValue::setItems() const
{
    return (m_parts ? *m_parts : NoParts()).setItems;
}
QStringList& ComponentValue::setItems()
{
    return parts().setItems;
}
const std::vector<ComponentValue>& ComponentValue::items() const
{
    return (m_parts ? *m_parts : NoParts()).items;
}
std::vector<ComponentValue>& ComponentValue::items()
{
    return parts().items;
}
const std::vector<std::vector<ComponentProperty>>& ComponentValue::collection() const
{
    return (m_parts ? *m_parts : NoParts()).collection;
}
std::vector<std::vector<ComponentProperty>>& ComponentValue::collection()
{
    return parts().collection;
}
const QByteArray& ComponentValue::binary() const
{
    return (m_parts ? *m_parts : NoParts()).binary;
}
QByteArray& ComponentValue::binary()
{
    return parts().binary;
}

bool ComponentValue::operator==(const ComponentValue& other) const
{
    return type == other.type && text == other.text &&
           (m_parts == other.m_parts ||
            (m_parts ? *m_parts : NoParts()) == (other.m_parts ? *other.m_parts : NoParts()));
}

qint64 ComponentValue::toInt(bool* ok) const
{
    bool good = false;
    const qint64 result = type == Type::Integer ? IntegerOfText(text, &good) : 0;
    if (ok)
        *ok = good;
    return good ? result : 0;
}

double ComponentValue::toDouble(bool* ok) const
{
    if (type == Type::Integer)
        return double(toInt(ok));
    bool good = false;
    double result = 0.0;
    if (type == Type::Float && !text.isEmpty()) {
        const QChar suffix = text.back();
        const bool hasSuffix = IsFloatSuffix(suffix);
        result = TextToDouble(QStringView(text).chopped(hasSuffix ? 1 : 0), &good);
        // Currency is stored as ten-thousandths.
        if (good && (suffix == u'c' || suffix == u'C'))
            result /= 10000.0;
    }
    if (ok)
        *ok = good;
    return good ? result : 0.0;
}

bool ComponentValue::toBool(bool* ok) const
{
    const bool isTrue = type == Type::Ident && SameWord(text, "True");
    const bool isFalse = type == Type::Ident && SameWord(text, "False");
    if (ok)
        *ok = isTrue || isFalse;
    return isTrue;
}

// ---------------------------------------------------------------------------------------------
// ComponentObject

const ComponentValue* ComponentObject::find(const QString& propertyName) const
{
    return FindProperty(*this, propertyName);
}

ComponentValue* ComponentObject::find(const QString& propertyName)
{
    return FindProperty(*this, propertyName);
}

void ComponentObject::set(const QString& propertyName, const ComponentValue& value)
{
    if (ComponentValue* existing = find(propertyName))
        *existing = value;
    else
        properties.push_back({propertyName, value});
}

// ---------------------------------------------------------------------------------------------

ComponentObject ReadComponentText(const QString& text)
{
    Parser parser(&text, 1, false, ComponentTextLimits{});
    ComponentObject object = parser.readObject(1);
    parser.expectEnd();
    return object;
}

namespace {
std::vector<ComponentObject> ReadObjects(Parser& parser)
{
    std::vector<ComponentObject> objects;
    while (!parser.atEnd())
        objects.push_back(parser.readObject(1));
    return objects;
}
} // namespace

ComponentTextError ComponentTextError::InFile(const QString& path) const
{
    return ComponentTextError(QDir::toNativeSeparators(path) + QStringLiteral(": ") + message(), m_line, m_reason,
                              FullMessage{});
}

std::vector<ComponentObject> ReadComponentTexts(const QString& text)
{
    Parser parser(&text, 1, false, ComponentTextLimits{});
    return ReadObjects(parser);
}

std::vector<ComponentObject> ReadComponentTexts(const QStringList& lines, qsizetype count,
                                                const ComponentTextLimits& limits)
{
    Parser parser(lines.constData(), std::clamp<qsizetype>(count, 0, lines.size()), true, limits);
    return ReadObjects(parser);
}

std::vector<ComponentObject> TakeComponentTexts(QStringList& lines, qsizetype count, const ComponentTextLimits& limits)
{
    QString* pieces = lines.data();
    Parser parser(pieces, std::clamp<qsizetype>(count, 0, lines.size()), true, limits);
    std::vector<ComponentObject> objects;
    qsizetype emptied = 0;
    while (!parser.atEnd()) {
        objects.push_back(parser.readObject(1));
        for (const qsizetype readThrough = parser.piece(); emptied < readThrough; ++emptied)
            pieces[emptied] = QString();
    }
    return objects;
}

QString WriteComponentText(const ComponentObject& object)
{
    QString text;
    Writer<QString>(text).object(object, 0);
    return text;
}

void WriteComponentText(const ComponentObject& object, TextFileBuffer& out)
{
    Writer<TextFileBuffer>(out).object(object, 0);
}

// ---------------------------------------------------------------------------------------------
// Sinks

namespace {
QString PropertyName(QStringView prefix, QStringView name)
{
    if (prefix.isEmpty())
        return SharedWrittenText(name);
    QVarLengthArray<QChar, 64> full;
    full.append(prefix.data(), prefix.size());
    full.append(u'.');
    full.append(name.data(), name.size());
    return SharedWrittenText(QStringView(full.data(), full.size()));
}
} // namespace

void ComponentObjectBuilder::BeginObject(const QString& name, const QString& className)
{
    ComponentObject& o = m_objects.empty() ? m_root : m_objects.back()->children.emplace_back();
    o.name = name;
    o.className = className;
    m_objects.push_back(&o);
    m_lists.push_back(&o.properties);
}

void ComponentObjectBuilder::EndObject()
{
    m_objects.pop_back();
    m_lists.pop_back();
}

void ComponentObjectBuilder::Property(QStringView prefix, QStringView name, ComponentValue value)
{
    m_lists.back()->push_back(ComponentProperty{PropertyName(prefix, name), std::move(value)});
}

void ComponentObjectBuilder::BeginCollection(QStringView prefix, QStringView name)
{
    ComponentProperty& p = m_lists.back()->emplace_back();
    p.name = PropertyName(prefix, name);
    p.value.type = ComponentValue::Type::Collection;
    m_collections.push_back(&p.value.collection());
}

void ComponentObjectBuilder::BeginItem()
{
    m_lists.push_back(&m_collections.back()->emplace_back());
}

void ComponentObjectBuilder::EndItem()
{
    m_lists.pop_back();
}

void ComponentObjectBuilder::EndCollection()
{
    m_collections.pop_back();
}

void ComponentObjectBuilder::Object(const ComponentObject& object)
{
    m_objects.back()->children.push_back(object);
}

void ComponentTextWriter::BeginObject(const QString& name, const QString& className)
{
    Writer<TextFileBuffer>(m_out).beginObject(QStringLiteral("object"), name, className, m_level);
    ++m_level;
}

void ComponentTextWriter::EndObject()
{
    --m_level;
    Writer<TextFileBuffer>(m_out).endObject(m_level);
}

void ComponentTextWriter::Property(QStringView prefix, QStringView name, ComponentValue value)
{
    Writer<TextFileBuffer>(m_out).property(prefix, name, value, m_level);
}

void ComponentTextWriter::Integer(QStringView prefix, QStringView name, qint64 v)
{
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    Writer<TextFileBuffer>(m_out).plainProperty(prefix, name, QLatin1StringView(digits, end - digits), m_level);
}

void ComponentTextWriter::Float(QStringView prefix, QStringView name, double v)
{
    Writer<TextFileBuffer>(m_out).plainProperty(prefix, name, FloatText(v).view(), m_level);
}

void ComponentTextWriter::String(QStringView prefix, QStringView name, const QString& text)
{
    Writer<TextFileBuffer>(m_out).stringProperty(prefix, name, text, m_level);
}

void ComponentTextWriter::Ident(QStringView prefix, QStringView name, const QString& text)
{
    Writer<TextFileBuffer>(m_out).plainProperty(prefix, name, QStringView(text), m_level);
}

void ComponentTextWriter::BeginCollection(QStringView prefix, QStringView name)
{
    Writer<TextFileBuffer>(m_out).propertyName(prefix, name, m_level);
    m_out += u'<';
}

void ComponentTextWriter::BeginItem()
{
    Writer<TextFileBuffer>(m_out).beginItem(m_level);
    m_level += 2;
}

void ComponentTextWriter::EndItem()
{
    m_level -= 2;
    Writer<TextFileBuffer>(m_out).endItem(m_level);
}

void ComponentTextWriter::EndCollection()
{
    m_out += QLatin1StringView(">\r\n");
}

void ComponentTextWriter::Object(const ComponentObject& object)
{
    Writer<TextFileBuffer>(m_out).object(object, m_level);
}

} // namespace pw
