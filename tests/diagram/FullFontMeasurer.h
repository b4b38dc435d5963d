#pragma once
// Caption measures taken in full on every call: fresh font metrics, every line and the "M" / "MM"
// margin measured each time, nothing kept. What the program's measurer, which keeps what it can
// per font and per caption, must give to the last bit.
#include "diagram/TextMeasurer.h"
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

namespace pw::test {

class FullFontMeasurer : public TextMeasurer {
public:
    double TightTextWidth(const QString& text, const DiagramFont& font) const override
    {
        const QFontMetricsF fm(font.ToQFont());
        double widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, fm.horizontalAdvance(line));
        return widest - (2 * fm.horizontalAdvance(QStringLiteral("M")) - fm.horizontalAdvance(QStringLiteral("MM")));
    }
    double TextHeight(const QString& text, const DiagramFont& font) const override
    {
        const QFontMetricsF fm(font.ToQFont());
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        return fm.height() + (lines - 1) * fm.lineSpacing();
    }
};

// Fonts and captions that measure differently: faces with and without kerning, styles, sizes,
// several lines, text beyond the font's own characters (taken from other faces), an empty caption.
inline std::vector<DiagramFont> MeasuredFonts()
{
    std::vector<DiagramFont> fonts;
    for (const char* name : {"Tahoma", "DejaVu Sans", "DejaVu Serif", "Liberation Mono", "No Such Face"})
        for (const auto& [size, style] : {std::pair{8, TFontStyles(0)}, {13, fsBold | fsItalic}, {30, fsUnderline}}) {
            DiagramFont font;
            font.Name = QString::fromLatin1(name);
            font.Size = size;
            font.Style = style;
            fonts.push_back(font);
        }
    return fonts;
}

inline QStringList MeasuredCaptions()
{
    return {QString(),
            QStringLiteral("Text"),
            QStringLiteral("AVATAR Wo To"),
            QStringLiteral("MMMM\nii"),
            QStringLiteral("one\ntwo\nthree lines"),
            QString::fromUtf8("Grüße € — ½"),
            QString::fromUtf8("漢字 テキスト"),
            QString::fromUtf8("e\u0301\u0302 שלום مرحبا"),
            QStringLiteral("\t \n")};
}

} // namespace pw::test
