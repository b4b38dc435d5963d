#pragma once
// Integers in the stored files, read the way the system's own number conversion reads them:
// optional sign, then decimal digits, or "$" / "0x" and up to 32 bits of hex digits
// ("$FFFFFFFF" is -1, as a colour value holds it). Blanks around the number are ignored.
#include <QString>
#include <cstdint>
#include <optional>

namespace pw {

// The value, or nothing when the text is not such a number (or decimal out of the 32-bit range).
std::optional<int32_t> IntFromText(const QString& text);

} // namespace pw
