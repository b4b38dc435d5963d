#include "platform/ComponentText.h"

#include "platform/BoolText.h"
#include "platform/TextFile.h"

#include <array>
#include <charconv>
#include <cmath>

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

bool IsIdentStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool IsIdentChar(QChar c)
{
    return IsIdentStart(c) || (c >= u'0' && c <= u'9');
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
    case u's': case u'S': case u'c': case u'C': case u'd': case u'D': case u'f': case u'F':
        return true;
    default:
        return false;
    }
}

bool SameWord(const QString& text, const char* word)
{
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------------------------------------
// Tokens

enum class TokenType { End, Symbol, Integer, Float, String, Char };

struct Token {
    TokenType type = TokenType::End;
    QString text; // Symbol/Integer/Float: as written; String: decoded; Char: the character
    int line = 1;

    bool isChar(char16_t c) const { return type == TokenType::Char && text.size() == 1 && text[0] == c; }
    bool isWord(const char* word) const { return type == TokenType::Symbol && SameWord(text, word); }
    bool isObjectStart() const { return isWord("object") || isWord("inherited") || isWord("inline"); }
};

// Hostile input can hold very long tokens; messages show their start only.
QString Excerpt(const QString& text)
{
    constexpr qsizetype kMaxShown = 40;
    return text.size() <= kMaxShown ? text : text.left(kMaxShown) + QStringLiteral("...");
}

QString Describe(const Token& t)
{
    switch (t.type) {
    case TokenType::End:
        return QStringLiteral("end of text");
    case TokenType::String:
        return QStringLiteral("a string");
    default:
        return QStringLiteral("'%1'").arg(Excerpt(t.text));
    }
}

class Lexer {
public:
    explicit Lexer(const QString& text) : m_s(text) {}

    Token next()
    {
        skipBlanks();
        Token t;
        if (m_pos >= m_s.size()) {
            t.line = m_contentLine; // the end of text is reported on the last line that holds text
            return t;
        }
        t.line = m_contentLine = m_line;
        const QChar c = m_s[m_pos];
        if (IsIdentStart(c)) {
            const qsizetype start = m_pos;
            while (m_pos < m_s.size() && IsIdentChar(m_s[m_pos]))
                ++m_pos;
            t.type = TokenType::Symbol;
            t.text = m_s.mid(start, m_pos - start);
        } else if (IsDigit(c) || c == u'-' || c == u'$') {
            readNumber(t);
        } else if (c == u'\'' || c == u'#') {
            t.type = TokenType::String;
            t.text = readString();
        } else if (QStringView(u":=.,[]()<>{}+").contains(c)) {
            ++m_pos;
            t.type = TokenType::Char;
            t.text = QString(c);
        } else {
            fail(c.unicode() < 128 && c >= u' '
                     ? QStringLiteral("Invalid character '%1'").arg(c)
                     : QStringLiteral("Invalid character #%1").arg(c.unicode()));
        }
        return t;
    }

    // Reads the hex digits after "{" up to and including "}"; blanks and line ends may stand
    // between the digits.
    QByteArray readBinary()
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
            if (bytes.size() >= kMaxComponentBinaryBytes)
                fail(QStringLiteral("Binary data larger than %1 bytes").arg(kMaxComponentBinaryBytes));
            bytes.append(char(high << 4 | HexValue(c)));
            high = -1;
        }
        if (high >= 0)
            fail(QStringLiteral("Invalid binary data (odd number of hex digits)"));
        return bytes;
    }

    [[noreturn]] void fail(const QString& message) const { throw ComponentTextError(message, m_line); }

private:
    void skipBlanks()
    {
        while (m_pos < m_s.size() && m_s[m_pos] <= u' ') {
            const QChar c = m_s[m_pos++];
            if (c == u'\n' || (c == u'\r' && (m_pos >= m_s.size() || m_s[m_pos] != u'\n')))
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
        t.text = m_s.mid(start, m_pos - start);
        if (t.type == TokenType::Integer) {
            bool ok = false;
            ComponentValue{.type = ComponentValue::Type::Integer, .text = t.text}.toInt(&ok);
            if (!ok)
                fail(QStringLiteral("Integer out of range: %1").arg(Excerpt(t.text)));
        }
    }

    // Quoted parts and #nnn codes written together without blanks form one string.
    QString readString()
    {
        QString value;
        for (;;) {
            if (at(u'\'')) {
                ++m_pos;
                for (;;) {
                    const qsizetype from = m_pos;
                    while (m_pos < m_s.size() && m_s[m_pos] != u'\'' && m_s[m_pos] != u'\r' && m_s[m_pos] != u'\n')
                        ++m_pos;
                    value.append(QStringView(m_s).mid(from, m_pos - from));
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
                return value;
            }
        }
    }

    const QString& m_s;
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_contentLine = 1; // line of the last character that was not a blank
};

// ---------------------------------------------------------------------------------------------
// Reader

class Parser {
public:
    explicit Parser(const QString& text) : m_lexer(text)
    {
        if (text.size() > kMaxComponentTextBytes)
            throw ComponentTextError(
                QStringLiteral("Component text larger than %1 bytes").arg(kMaxComponentTextBytes), 1);
        advance();
    }

    bool atEnd() const { return m_tok.type == TokenType::End; }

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
        object.keyword = m_tok.text.toLower();
        advance();
        const QString first = takeSymbol();
        if (m_tok.isChar(u':')) {
            advance();
            object.name = first;
            object.className = takeSymbol();
        } else {
            object.className = first;
        }
        while (m_tok.type == TokenType::Symbol && !m_tok.isWord("end") && !m_tok.isObjectStart())
            object.properties.push_back(readProperty(depth));
        while (m_tok.isObjectStart())
            object.children.push_back(readObject(depth + 1));
        expectWord("end");
        return object;
    }

private:
    void advance() { m_tok = m_lexer.next(); }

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

    QString takeSymbol()
    {
        if (m_tok.type != TokenType::Symbol)
            expected(QStringLiteral("Identifier"));
        QString s = m_tok.text;
        advance();
        return s;
    }

    // Name or Name.Sub.Sub
    QString takeDottedSymbol()
    {
        QString s = takeSymbol();
        while (m_tok.isChar(u'.')) {
            advance();
            s += u'.' + takeSymbol();
        }
        return s;
    }

    void expectChar(char16_t c)
    {
        if (!m_tok.isChar(c))
            expected(QStringLiteral("'%1'").arg(QChar(c)));
        advance();
    }

    void expectWord(const char* word)
    {
        if (!m_tok.isWord(word))
            expected(QStringLiteral("'%1'").arg(QLatin1String(word)));
        advance();
    }

    ComponentProperty readProperty(int depth)
    {
        ComponentProperty p;
        p.name = takeDottedSymbol();
        expectChar(u'=');
        p.value = readValue(depth);
        return p;
    }

    ComponentValue readValue(int depth)
    {
        ComponentValue v;
        switch (m_tok.type) {
        case TokenType::Integer:
        case TokenType::Float:
            v.type = m_tok.type == TokenType::Integer ? ComponentValue::Type::Integer : ComponentValue::Type::Float;
            v.text = m_tok.text;
            advance();
            return v;
        case TokenType::String:
            v.type = ComponentValue::Type::String;
            v.text = m_tok.text;
            advance();
            while (m_tok.isChar(u'+')) {
                advance();
                if (m_tok.type != TokenType::String)
                    expected(QStringLiteral("String"));
                v.text += m_tok.text;
                advance();
            }
            return v;
        case TokenType::Symbol:
            v.type = ComponentValue::Type::Ident;
            v.text = takeDottedSymbol();
            return v;
        case TokenType::Char:
            if (m_tok.isChar(u'['))
                return readSet();
            if (m_tok.isChar(u'('))
                return readList(depth);
            if (m_tok.isChar(u'<'))
                return readCollection(depth);
            if (m_tok.isChar(u'{')) {
                v.type = ComponentValue::Type::Binary;
                v.binary = m_lexer.readBinary();
                advance();
                return v;
            }
            break;
        case TokenType::End:
            break;
        }
        expected(QStringLiteral("Property value"));
    }

    ComponentValue readSet()
    {
        ComponentValue v;
        v.type = ComponentValue::Type::Set;
        advance();
        if (m_tok.isChar(u']')) {
            advance();
            return v;
        }
        for (;;) {
            if (m_tok.type != TokenType::Symbol && m_tok.type != TokenType::Integer)
                expected(QStringLiteral("Set element"));
            v.setItems.append(m_tok.text);
            advance();
            if (m_tok.isChar(u']')) {
                advance();
                return v;
            }
            expectChar(u',');
        }
    }

    ComponentValue readList(int depth)
    {
        enter(depth + 1);
        ComponentValue v;
        v.type = ComponentValue::Type::List;
        advance();
        while (!m_tok.isChar(u')')) {
            if (atEnd())
                expected(QStringLiteral("')'"));
            v.items.push_back(readValue(depth + 1));
        }
        advance();
        return v;
    }

    ComponentValue readCollection(int depth)
    {
        enter(depth + 1);
        ComponentValue v;
        v.type = ComponentValue::Type::Collection;
        advance();
        while (!m_tok.isChar(u'>')) {
            expectWord("item");
            std::vector<ComponentProperty> item;
            while (!m_tok.isWord("end")) {
                if (m_tok.type != TokenType::Symbol)
                    expected(QStringLiteral("'end'"));
                item.push_back(readProperty(depth + 1));
            }
            advance();
            v.collection.push_back(std::move(item));
        }
        advance();
        return v;
    }

    Lexer m_lexer;
    Token m_tok;
};

// ---------------------------------------------------------------------------------------------
// Writer: the layout of the classic binary-to-text conversion, so that files look as they
// always did and a second write changes nothing.

class Writer {
public:
    QString result() const { return m_out; }

    void object(const ComponentObject& o, int level)
    {
        indent(level);
        m_out += o.keyword.isEmpty() ? QStringLiteral("object") : o.keyword;
        m_out += u' ';
        if (!o.name.isEmpty())
            m_out += o.name + QStringLiteral(": ");
        m_out += o.className + kLineEnd;
        for (const ComponentProperty& p : o.properties)
            property(p, level + 1);
        for (const ComponentObject& child : o.children)
            object(child, level + 1);
        indent(level);
        m_out += QStringLiteral("end") + kLineEnd;
    }

private:
    static constexpr int kStringLineLength = 64; // characters of a string value per line
    static constexpr int kBinaryLineBytes = 32;  // 64 hex digits per line
    static inline const QString kLineEnd = QStringLiteral("\r\n");

    void indent(int level) { m_out += QString(2 * level, u' '); }

    void newLine(int level)
    {
        m_out += kLineEnd;
        indent(level);
    }

    void property(const ComponentProperty& p, int level)
    {
        indent(level);
        m_out += p.name + QStringLiteral(" = ");
        value(p.value, level);
        m_out += kLineEnd;
    }

    void value(const ComponentValue& v, int level)
    {
        switch (v.type) {
        case ComponentValue::Type::Integer:
        case ComponentValue::Type::Float:
        case ComponentValue::Type::Ident:
            m_out += v.text;
            break;
        case ComponentValue::Type::String:
            string(v.text, level + 1);
            break;
        case ComponentValue::Type::Set:
            m_out += u'[' + v.setItems.join(QStringLiteral(", ")) + u']';
            break;
        case ComponentValue::Type::List:
            m_out += u'(';
            for (const ComponentValue& item : v.items) {
                newLine(level + 1);
                value(item, level + 1);
            }
            m_out += u')';
            break;
        case ComponentValue::Type::Collection:
            m_out += u'<';
            for (const auto& item : v.collection) {
                newLine(level + 1);
                m_out += QStringLiteral("item") + kLineEnd;
                for (const ComponentProperty& p : item)
                    property(p, level + 2);
                indent(level + 1);
                m_out += QStringLiteral("end");
            }
            m_out += u'>';
            break;
        case ComponentValue::Type::Binary:
            binary(v.binary, level + 1);
            break;
        }
    }

    // Printable ASCII in quotes, everything else as #nnn; a long value starts on a line of its
    // own and goes on after " +" every 64 characters.
    void string(const QString& s, int level)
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
                m_out += u'\'' + s.mid(from, i - from) + u'\'';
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

    QString m_out;
};

template <typename Object>
auto FindProperty(Object& object, const QString& propertyName) -> decltype(&object.properties.front().value)
{
    for (auto& p : object.properties) {
        if (p.name.compare(propertyName, Qt::CaseInsensitive) == 0)
            return &p.value;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ComponentValue

ComponentValue ComponentValue::Integer(qint64 v)
{
    return {.type = Type::Integer, .text = QString::number(v)};
}

ComponentValue ComponentValue::Float(double v)
{
    if (!std::isfinite(v))
        v = 0.0;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // to_chars writes "2.5e-05"; the text form is "2.5E-5".
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        QString exponent = text.mid(e + 1);
        const bool negative = exponent.startsWith(u'-');
        exponent.remove(0, (negative || exponent.startsWith(u'+')) ? 1 : 0);
        while (exponent.size() > 1 && exponent.startsWith(u'0'))
            exponent.remove(0, 1);
        text = text.left(e) + (negative ? QStringLiteral("E-") : QStringLiteral("E")) + exponent;
    }
    if (!text.contains(u'.') && !text.contains(u'E'))
        text += QStringLiteral(".0");
    return {.type = Type::Float, .text = text};
}

ComponentValue ComponentValue::String(const QString& v)
{
    return {.type = Type::String, .text = v};
}

ComponentValue ComponentValue::Ident(const QString& v)
{
    return {.type = Type::Ident, .text = v};
}

ComponentValue ComponentValue::Bool(bool v)
{
    return Ident(BoolToText(v));
}

ComponentValue ComponentValue::Set(const QStringList& v)
{
    return {.type = Type::Set, .setItems = v};
}

ComponentValue ComponentValue::List(const std::vector<ComponentValue>& v)
{
    return {.type = Type::List, .items = v};
}

ComponentValue ComponentValue::Binary(const QByteArray& v)
{
    return {.type = Type::Binary, .binary = v};
}

qint64 ComponentValue::toInt(bool* ok) const
{
    bool good = false;
    qint64 result = 0;
    if (type == Type::Integer) {
        if (text.startsWith(u'$')) {
            // Up to 64 bits of hex; $FFFFFFFFFFFFFFFF is -1 as the stored value holds it.
            const QStringView digits = QStringView(text).mid(1);
            if (!digits.isEmpty() && digits.size() <= 16) {
                quint64 u = 0;
                good = true;
                for (QChar c : digits) {
                    if (!IsHexDigit(c)) {
                        good = false;
                        break;
                    }
                    u = u << 4 | quint64(HexValue(c));
                }
                result = good ? qint64(u) : 0;
            }
        } else {
            result = text.toLongLong(&good);
        }
    }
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
        result = QStringView(text).chopped(hasSuffix ? 1 : 0).toDouble(&good);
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
    Parser parser(text);
    ComponentObject object = parser.readObject(1);
    parser.expectEnd();
    return object;
}

std::vector<ComponentObject> ReadComponentTexts(const QString& text)
{
    Parser parser(text);
    std::vector<ComponentObject> objects;
    while (!parser.atEnd())
        objects.push_back(parser.readObject(1));
    return objects;
}

QString WriteComponentText(const ComponentObject& object)
{
    Writer writer;
    writer.object(object, 0);
    return writer.result();
}

} // namespace pw
