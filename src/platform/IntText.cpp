/*
 * Reads an optional sign, then a "$" or "0x" prefix, then digits checked by DigitValue, testing
 * the range after each digit.
 */
#include "platform/IntText.h"

namespace pw {

namespace {

int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    // 99 is at least any base, so an unknown character gives -1; "a" in base 10 gives 10 and is
    // refused too.
    int d = 99;
    if (u >= u'0' && u <= u'9')
        d = u - u'0';
    else if (u >= u'a' && u <= u'f')
        d = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        d = u - u'A' + 10;
    return d < base ? d : -1;
}

} // namespace

std::optional<int32_t> IntFromText(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';

    int base = 10;
    if (i < t.size() && t[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Nothing left after the sign or prefix means no number: "", "-" and "0x" give nothing.
    if (i >= t.size())
        return std::nullopt;

    // Hex gives a 32-bit pattern (0..0xFFFFFFFF); decimal must fit a signed 32-bit value.
    const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t value = 0;
    for (; i < t.size(); ++i) {
        const int d = DigitValue(t[i], base);
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        // Testing after each digit keeps value below limit times 16 plus 15, so the 64-bit value
        // cannot overflow.
        if (value > limit)
            return std::nullopt;
    }
    const auto bits = static_cast<uint32_t>(value);
    // The negation is done unsigned: "-2147483648" gives bits 0x80000000, which casts to INT_MIN.
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

} // namespace pw
