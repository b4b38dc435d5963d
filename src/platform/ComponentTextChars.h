#pragma once
// The character rules and number forms the component text reader, writer and values share.
#include "platform/TextFile.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace pw::componenttext {

// ---------------------------------------------------------------------------------------------
// #nnn character codes: the text is 8-bit, so codes up to 255 are Windows-1252 bytes; larger
// codes (which only Unicode-aware writers produce) are UTF-16 units taken as they are.

inline const std::array<char16_t, 256>& CodePage()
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

inline QChar CharOfCode(int code)
{
    return code < 256 ? QChar(CodePage()[code]) : QChar(char16_t(code));
}

// The code that reads back as c. The C1 control characters that Windows-1252 has no room for
// (U+0080 and most of its neighbours) have no 8-bit code; they come back as the code page's
// character of the same number.
inline int CodeOfChar(QChar c)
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

inline bool IsQuotable(QChar c)
{
    return c >= u' ' && c < QChar(127) && c != u'\'';
}

// Character classes of ASCII: bit 1 starts a name, bit 2 goes on with one.
inline constexpr std::array<unsigned char, 128> kNameChars = [] {
    std::array<unsigned char, 128> t{};
    for (int c = 0; c < 128; ++c) {
        const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        t[size_t(c)] = (start ? 1 : 0) | (start || (c >= '0' && c <= '9') ? 2 : 0);
    }
    return t;
}();

inline bool IsIdentStart(QChar c)
{
    return c.unicode() < 128 && (kNameChars[c.unicode()] & 1);
}

inline bool IsIdentChar(QChar c)
{
    return c.unicode() < 128 && (kNameChars[c.unicode()] & 2);
}

inline bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

inline bool IsHexDigit(QChar c)
{
    return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

inline int HexValue(QChar c)
{
    if (IsDigit(c))
        return c.unicode() - u'0';
    return (c.unicode() | 0x20) - u'a' + 10;
}

inline bool IsFloatSuffix(QChar c)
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

inline char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c | 0x20) : c;
}

// Equality without regard to letter case, as QString::compare(..., Qt::CaseInsensitive) == 0
// decides it: names are nearly always ASCII, which is compared here directly; anything else
// takes Qt's Unicode case folding. Case folding keeps lengths, so other lengths never match.
template <typename Word>
inline bool SameText(QStringView text, Word word)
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
inline bool SameWord(QStringView text, const char (&word)[N])
{
    return text.size() == qsizetype(N - 1) && SameText(text, QLatin1StringView(word, N - 1));
}

// Integer text: decimal, or $ and up to 16 hex digits ($FFFFFFFFFFFFFFFF is -1 as the stored
// value holds it).
inline qint64 IntegerOfText(QStringView text, bool* ok)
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
inline double TextToDouble(QStringView text, bool* ok)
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

// The names and numbers a program writes (an undo snapshot of a screen is some thousands of them)
// are few and repeat: each is made once per thread and shared.
QString SharedWrittenText(QStringView text);
QString SharedWrittenText(QLatin1StringView text);

} // namespace pw::componenttext
