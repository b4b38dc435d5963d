// The size rules as a project opens them, with the program's measurer (the font's values kept once
// per font, captions measured only by the kinds whose rule reads them) against measures taken in
// full: every bound, every minimum size and every "changed" (the modified mark) the same.
#include "DesignerTestSupport.h"

#include "designer/DesignerGeometry.h"
#include "diagram/FullFontMeasurer.h"
#include "model/objects/DrawnExtent.h"

namespace pw::test {
namespace {

std::unique_ptr<DiagramControl> CaptionedObject(ObjectKind kind, const DiagramFont& font, const QString& text,
                                                const QRectF& bounds)
{
    auto control = CreateDisplayObject(kind, DisplayContext::Default());
    if (auto* block = dynamic_cast<Block*>(control.get())) {
        if (!block->TextCells.empty()) {
            block->TextCells[0].Text = text;
            block->TextCells[0].Font = font;
        }
        block->SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
    }
    return control;
}

TEST(RefitMeasurement, KeepsEveryResultOfAFullMeasurement)
{
    const FontMetricsMeasurer measurer;
    const FullFontMeasurer full;
    const QRectF display = DisplayArea(128, 64, 1, 1);
    // Too small for any caption; roomy; at the display's right edge, where growth moves or stays.
    const QRectF places[] = {{2, 2, 1, 1}, {4, 4, 100, 50}, {120, 30, 6, 6}};
    int compared = 0;
    int changed = 0;
    for (int k = 0; k < kObjectKindCount; ++k) {
        const auto kind = ObjectKind(k);
        for (const DiagramFont& font : MeasuredFonts()) {
            for (const QString& text : MeasuredCaptions()) {
                for (const QRectF& place : places) {
                    auto fast = CaptionedObject(kind, font, text, place);
                    auto reference = CaptionedObject(kind, font, text, place);
                    const bool fastChanged = ApplyMinimumSizeWithin(*fast, measurer, display);
                    const bool referenceChanged = ApplyMinimumSizeWithin(*reference, full, display);
                    SCOPED_TRACE(QStringLiteral("%1 in %2 %3, \"%4\"")
                                     .arg(fast->ClassName(), font.Name)
                                     .arg(font.Size)
                                     .arg(text)
                                     .toStdString());
                    EXPECT_EQ(fastChanged, referenceChanged);
                    if (!fast->IsBlock())
                        continue;
                    const auto& a = static_cast<const Block&>(*fast);
                    const auto& b = static_cast<const Block&>(*reference);
                    EXPECT_EQ(a.Bounds(), b.Bounds());
                    EXPECT_EQ(a.MinWidth, b.MinWidth);
                    EXPECT_EQ(a.MinHeight, b.MinHeight);
                    ++compared;
                    changed += fastChanged;
                }
            }
        }
    }
    // The table reaches both outcomes.
    EXPECT_GT(changed, 0);
    EXPECT_LT(changed, compared);
}

} // namespace
} // namespace pw::test
