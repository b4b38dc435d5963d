// The program's caption measurer against measures taken in full: the font's values kept once per
// font and the widths kept per caption give exactly what fresh metrics give, measured the first
// time or found again.
#include "diagram/FullFontMeasurer.h"
#include <gtest/gtest.h>

using namespace pw;

namespace {

TEST(FontMetricsMeasurer, GivesWhatAFullMeasurementGives)
{
    const FontMetricsMeasurer measurer;
    const test::FullFontMeasurer full;
    for (int pass = 0; pass < 2; ++pass) {
        for (const DiagramFont& font : test::MeasuredFonts()) {
            for (const QString& text : test::MeasuredCaptions()) {
                SCOPED_TRACE(QStringLiteral("%1 %2/%3 \"%4\" pass %5")
                                 .arg(font.Name)
                                 .arg(font.Size)
                                 .arg(font.Style)
                                 .arg(text)
                                 .arg(pass)
                                 .toStdString());
                EXPECT_EQ(measurer.TightTextWidth(text, font), full.TightTextWidth(text, font));
                EXPECT_EQ(measurer.TextHeight(text, font), full.TextHeight(text, font));
            }
        }
    }
}

TEST(FontMetricsMeasurer, TellsFontsApartByEveryField)
{
    const FontMetricsMeasurer measurer;
    const QString text = QStringLiteral("Wide caption");
    DiagramFont plain;
    DiagramFont bold = plain;
    bold.Style = fsBold;
    DiagramFont larger = plain;
    larger.Size = 20;
    DiagramFont other = plain;
    other.Name = QStringLiteral("DejaVu Serif");
    const double width = measurer.TightTextWidth(text, plain);
    const double height = measurer.TextHeight(text, plain);
    EXPECT_NE(measurer.TightTextWidth(text, bold), width);
    EXPECT_NE(measurer.TightTextWidth(text, larger), width);
    EXPECT_NE(measurer.TextHeight(text, larger), height);
    EXPECT_NE(measurer.TightTextWidth(text, other), width);
    // The first font's values are still its own after the others were kept.
    EXPECT_EQ(measurer.TightTextWidth(text, plain), width);
    EXPECT_EQ(measurer.TextHeight(text, plain), height);
}

} // namespace
