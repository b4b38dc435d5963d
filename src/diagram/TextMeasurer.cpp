#include "diagram/TextMeasurer.h"
#include <QFontMetricsF>

namespace pw {

double FontMetricsMeasurer::TightTextWidth(const QString& text, const DiagramFont& font) const
{
    const QFontMetricsF fm(font.ToQFont());
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    const double bearing = 2 * fm.horizontalAdvance(QStringLiteral("M")) - fm.horizontalAdvance(QStringLiteral("MM"));
    return widest - bearing;
}

double FontMetricsMeasurer::TextHeight(const QString& text, const DiagramFont& font) const
{
    const QFontMetricsF fm(font.ToQFont());
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    return fm.height() + (lines - 1) * fm.lineSpacing();
}

double FixedTextMeasurer::TightTextWidth(const QString& text, const DiagramFont& font) const
{
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, line.size() * font.Size * 0.5);
    return widest;
}

double FixedTextMeasurer::TextHeight(const QString& text, const DiagramFont& font) const
{
    return (int(text.count(QLatin1Char('\n'))) + 1) * (font.Size + 2.0);
}

const TextMeasurer& DefaultTextMeasurer()
{
    static const FontMetricsMeasurer measurer;
    return measurer;
}

} // namespace pw
