/*
 * Parses a stored Boolean: trimmed "true" or "false" in any letter case, or an integer where
 * nonzero is true; other text gives none.
 */
#include "platform/BoolText.h"

namespace pw {

std::optional<bool> BoolFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (ok)
        return n != 0;
    return std::nullopt;
}

} // namespace pw
