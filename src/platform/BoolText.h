#pragma once
// Booleans in the stored files: written "True"/"False"; read in any letter case or as an
// integer (0 false, anything else true). Anything else is not a Boolean and each caller
// applies its own default.
#include <QString>
#include <optional>

namespace pw {

inline QString BoolToText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
std::optional<bool> BoolFromText(const QString& text);

} // namespace pw
