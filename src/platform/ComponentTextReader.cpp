#include "platform/ComponentText.h"

#include "platform/ComponentTextChars.h"

#include <QDir>
#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <limits>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pw {

using namespace componenttext;

namespace {

// ---------------------------------------------------------------------------------------------
// Tokens

enum class TokenType { End, Symbol, Integer, Float, String, Char };

struct Token {
    TokenType type = TokenType::End;
    // Symbol/Integer/Float/Char: as written, inside the text being read. String: empty, or the
    // writing of a long string in lines the reader takes, decoded only when it is taken.
    QStringView view;
    QString text; // String: decoded (unless view holds its writing)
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

// A string of at least this many characters, in lines the reader takes, is decoded in the line
// that holds it: a value as large as the file is not held twice.
constexpr qsizetype kLongString = qsizetype(1) << 16;

// Reads text given as one or more pieces, each piece followed by a line end (CR LF) except the
// last: a whole text is one piece, a list of lines is read without joining the lines first.
// Tokens never run over a line end, so none spans two pieces. Pieces given as owned are the
// reader's to change: a long string is decoded in its own line, and the lines read through are
// let go.
class Lexer {
public:
    Lexer(const QString* pieces, qsizetype count, QString* owned = nullptr)
        : m_pieces(pieces), m_pieceCount(count), m_owned(owned)
    {
        for (qsizetype i = 0; i < count; ++i)
            m_size += pieces[i].size();
        if (count > 0)
            m_s = pieces[0];
    }

    // The characters of the pieces, line ends not counted.
    qsizetype size() const { return m_size; }
    // At least as many characters as are left to read.
    qsizetype charsLeft() const { return m_size - m_passed - m_pos; }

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
            t.view = span(start);
        } else if (IsDigit(c) || c == u'-' || c == u'$') {
            readNumber(t);
        } else if (c == u'\'' || c == u'#') {
            t.type = TokenType::String;
            readString(t);
        } else if (IsSingleCharToken(c)) {
            t.type = TokenType::Char;
            ++m_pos;
            t.view = span(m_pos - 1);
        } else {
            fail(c.unicode() < 128 && c >= u' ' ? QStringLiteral("Invalid character '%1'").arg(c)
                                                : QStringLiteral("Invalid character #%1").arg(c.unicode()));
        }
    }

    // Reads the hex digits after "{" up to and including "}"; blanks and line ends may stand
    // between the digits.
    QByteArray readBinary(qsizetype maxBytes)
    {
        // Pictures are stored here, in lines of digits: a line is read in one run, and the bytes
        // are written into room grown by doubling, each without a call.
        QByteArray bytes;
        qsizetype size = 0;
        int high = -1;
        for (;;) {
            skipBlanks();
            if (m_pos >= m_s.size())
                throw ComponentTextError(QStringLiteral("'}' expected but end of text found"), m_contentLine);
            m_contentLine = m_line;
            const char16_t* d = m_s.utf16();
            const qsizetype n = m_s.size();
            for (; m_pos < n && IsHexDigit(d[m_pos]); ++m_pos) {
                if (high < 0) {
                    high = HexValue(d[m_pos]);
                    continue;
                }
                if (size >= maxBytes)
                    fail(QStringLiteral("Binary data larger than %1 bytes").arg(maxBytes));
                if (size == bytes.size())
                    bytes.resize(std::max<qsizetype>(64, 2 * size));
                bytes.data()[size++] = char(high << 4 | HexValue(d[m_pos]));
                high = -1;
            }
            if (m_pos >= n || d[m_pos] <= u' ')
                continue; // blanks, or the next line
            if (d[m_pos++] == u'}')
                break;
            fail(QStringLiteral("Invalid binary data"));
        }
        if (high >= 0)
            fail(QStringLiteral("Invalid binary data (odd number of hex digits)"));
        bytes.truncate(size);
        return bytes;
    }

    [[noreturn]] void fail(const QString& message) const { throw ComponentTextError(message, m_line); }

    // The piece being read: those before it are read through.
    qsizetype piece() const { return m_piece; }

    // The decoded text of the string token t, which t gives up. A long one is decoded in the
    // line that holds it, which the text then keeps; the rest of the line stays to be read.
    QString takeString(Token& t)
    {
        if (t.view.isEmpty())
            return std::move(t.text);
        const qsizetype start = t.view.data() - m_s.data();
        const qsizetype end = start + t.view.size();
        t.view = {};
        QString line = std::move(m_owned[m_piece]);
        QChar* d = line.data();
        qsizetype count = 0;
        decodeString(d, line.size(), start, d, count);
        m_owned[m_piece] = line.sliced(end);
        m_s = m_owned[m_piece];
        m_pos = 0;
        line.truncate(count);
        line.squeeze();
        return line;
    }

    // Lets go of the owned pieces before the one being read. Called only where no token read
    // earlier is looked at again.
    void releaseReadPieces()
    {
        if (!m_owned)
            return;
        for (; m_released < m_piece; ++m_released) {
            m_releasedChars += m_owned[m_released].size();
            m_owned[m_released] = QString();
        }
        // The lines are many small blocks, which the allocator keeps for blocks of their size:
        // given back, their memory can hold the value they are read into.
        constexpr qsizetype kGiveBackChars = qsizetype(1) << 20;
        if (m_releasedChars >= kGiveBackChars) {
            m_releasedChars = 0;
#ifdef __GLIBC__
            malloc_trim(0);
#endif
        }
    }

private:
    // The characters read from start up to the read position: tokens are looked at where they
    // stand, a great many of them, so the view is made without QStringView::mid's checks.
    QStringView span(qsizetype start) const
    {
        return QStringView(m_s.data() + start, m_pos - start);
    }

    void skipBlanks()
    {
        for (;;) {
            const char16_t* d = m_s.utf16();
            const qsizetype n = m_s.size();
            // Most blanks are the indent of a line: plain spaces, passed without the line count.
            while (m_pos < n && d[m_pos] == u' ')
                ++m_pos;
            while (m_pos < n && d[m_pos] <= u' ') {
                const char16_t c = d[m_pos++];
                if (c == u'\n' || (c == u'\r' && (m_pos >= n || d[m_pos] != u'\n')))
                    ++m_line;
            }
            if (m_pos < n || m_piece + 1 >= m_pieceCount)
                return;
            // The line end after the piece.
            m_passed += m_s.size();
            m_s = m_pieces[++m_piece];
            m_pos = 0;
            ++m_line;
        }
    }

    bool at(QChar c) const
    {
        return m_pos < m_s.size() && m_s[m_pos] == c;
    }
    bool atDigit() const
    {
        return m_pos < m_s.size() && IsDigit(m_s[m_pos]);
    }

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
        t.view = span(start);
        if (t.type == TokenType::Integer) {
            bool ok = false;
            IntegerOfText(t.view, &ok);
            if (!ok)
                fail(QStringLiteral("Integer out of range: %1").arg(Excerpt(t.view)));
        }
    }

    // Quoted parts and #nnn codes written together without blanks form one string. It is checked
    // whole first; a long one in an owned piece waits in t.view to be decoded where it stands.
    void readString(Token& t)
    {
        const qsizetype start = m_pos;
        qsizetype count = 0;
        m_pos = decodeString(m_s.data(), m_s.size(), start, nullptr, count);
        if (m_owned && count >= kLongString) {
            t.view = span(start);
            return;
        }
        t.text.resize(count);
        decodeString(m_s.data(), m_s.size(), start, t.text.data(), count);
    }

    // The string written in text from pos on: returns where it ends, and count gets the number of
    // its characters, which are written to out when given. out may point into text at or before
    // pos, as a decoded string is never longer than its writing.
    qsizetype decodeString(const QChar* text, qsizetype size, qsizetype pos, QChar* out, qsizetype& count) const
    {
        count = 0;
        for (;;) {
            if (pos < size && text[pos] == u'\'') {
                ++pos;
                for (;;) {
                    const qsizetype from = pos;
                    while (pos < size && text[pos] != u'\'' && text[pos] != u'\r' && text[pos] != u'\n')
                        ++pos;
                    if (out)
                        std::memmove(out + count, text + from, size_t(pos - from) * sizeof(QChar));
                    count += pos - from;
                    if (pos >= size || text[pos] != u'\'')
                        fail(QStringLiteral("Unterminated string"));
                    ++pos;
                    if (pos >= size || text[pos] != u'\'')
                        break;
                    if (out)
                        out[count] = u'\''; // '' stands for one quote
                    ++count;
                    ++pos;
                }
            } else if (pos < size && text[pos] == u'#') {
                ++pos;
                if (pos >= size || !IsDigit(text[pos]))
                    fail(QStringLiteral("Invalid character code"));
                int code = 0;
                while (pos < size && IsDigit(text[pos])) {
                    code = code * 10 + (text[pos++].unicode() - u'0');
                    if (code > 0xFFFF)
                        fail(QStringLiteral("Invalid character code"));
                }
                if (out)
                    out[count] = CharOfCode(code);
                ++count;
            } else {
                return pos;
            }
        }
    }

    const QString* m_pieces;
    qsizetype m_pieceCount;
    QString* m_owned;              // the pieces again, when they are the reader's to change
    qsizetype m_released = 0;      // the owned pieces before this one are let go
    qsizetype m_releasedChars = 0; // let go since the allocator last gave memory back
    qsizetype m_size = 0;          // of all pieces as given
    qsizetype m_passed = 0;        // of the pieces read through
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
    // Longer texts are not shared: they rarely repeat.
    static constexpr qsizetype kMaxShared = 64;

    QString get(QStringView text, size_t maxTexts = std::numeric_limits<size_t>::max())
    {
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

} // namespace

namespace componenttext {

// Written names and numbers share one table per thread. It stops growing at a size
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

} // namespace componenttext

namespace {

class Parser {
public:
    // lines: the pieces are lines, the last one ended by a line end too (which the limit counts).
    // owned: the pieces again, when the reader may change them (TakeComponentTexts).
    Parser(const QString* pieces, qsizetype count, bool lines, const ComponentTextLimits& limits,
           QString* owned = nullptr)
        : m_lexer(pieces, count, owned), m_limits(limits)
    {
        const qsizetype size = m_lexer.size() + (lines ? 2 * count : 0);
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

    // The string token's text: a short one shared, a long one taken as it is.
    QString takeString()
    {
        if (m_tok.view.isEmpty() && m_tok.text.size() <= SharedTexts::kMaxShared)
            return m_tok.text.isEmpty() ? QString() : shared(m_tok.text);
        return m_lexer.takeString(m_tok);
    }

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
            v.text = takeString();
            advance();
            for (bool roomGiven = false; m_tok.isChar(u'+');) {
                // A long value runs over many lines: those it is read from go as it grows, and
                // it is given room for the rest of the text at once (grown step by step, it
                // would be copied into ever larger blocks; the room not taken is given back).
                m_lexer.releaseReadPieces();
                if (!roomGiven && v.text.size() >= kLongString) {
                    v.text.reserve(v.text.size() + m_lexer.charsLeft());
                    roomGiven = true;
                }
                advance();
                if (m_tok.type != TokenType::String)
                    expected(QStringLiteral("String"));
                if (m_tok.view.isEmpty())
                    v.text += m_tok.text;
                else
                    v.text += m_lexer.takeString(m_tok);
                advance();
            }
            if (v.text.capacity() > v.text.size() + kLongString)
                v.text.squeeze();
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

} // namespace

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
    Parser parser(pieces, std::clamp<qsizetype>(count, 0, lines.size()), true, limits, pieces);
    std::vector<ComponentObject> objects;
    qsizetype emptied = 0;
    while (!parser.atEnd()) {
        objects.push_back(parser.readObject(1));
        for (const qsizetype readThrough = parser.piece(); emptied < readThrough; ++emptied)
            pieces[emptied] = QString();
    }
    return objects;
}

} // namespace pw
