// The shapes the object kinds are drawn from, against the looks they must have.
#include "model/objects/ObjectGeometry.h"
#include <gtest/gtest.h>

namespace pw {
namespace {

std::vector<std::pair<double, double>> Pairs(const std::vector<Span>& spans)
{
    std::vector<std::pair<double, double>> out;
    for (const Span& s : spans)
        out.emplace_back(s.Start, s.End);
    return out;
}

TEST(ProgressGeometry, GapsCutTheFilledPartIntoSegments)
{
    using P = std::vector<std::pair<double, double>>;
    // 60 wide at half: filled length 30; the gap at 23 is whole because 23 + 3 < 30.
    EXPECT_EQ(Pairs(ProgressGaps(60, 3, false, 0.5)), (P{{10, 13}, {23, 26}}));
    EXPECT_EQ(Pairs(ProgressGaps(60, 3, false, 1.0)), (P{{10, 13}, {23, 26}, {36, 39}, {49, 52}}));
    // A gap reaching past the filled length is cut there; one starting at its end is not drawn.
    EXPECT_EQ(Pairs(ProgressGaps(60, 3, false, 24.5 / 60)), (P{{10, 13}, {23, 24.5}}));
    EXPECT_EQ(Pairs(ProgressGaps(60, 3, false, 10.0 / 60)), P{});
    EXPECT_EQ(Pairs(ProgressGaps(60, 3, false, 0)), P{});
    // Rounded: the available 54 counted from the corner radius, the first gap at radius + 9.
    EXPECT_EQ(Pairs(ProgressGaps(60, 3, true, 0.5)), (P{{12, 15}, {25, 28}}));
    // The available length is the rounded width: 60.4 gives 60, so the full bar ends at 60.
    EXPECT_EQ(Pairs(ProgressGaps(60.4, 3, false, 1.0)).back(), (std::pair<double, double>{49, 52}));
}

TEST(ProgressGeometry, BarSpan)
{
    EXPECT_EQ(ProgressBarSpan(60, 3, false, 0.5), (Span{0, 30}));
    EXPECT_EQ(ProgressBarSpan(60, 3, false, 0), (Span{0, 0}));
    EXPECT_EQ(ProgressBarSpan(60, 3, true, 0.5), (Span{3, 30}));
    EXPECT_EQ(ProgressBarSpan(60, 3, true, 1.0), (Span{3, 57}));
}

TEST(ButtonGeometry, InsetFrameLiesOnTheSecondDisplayPixel)
{
    const QRectF canvas(40, 40, 120, 60);
    // 400 %: display pixel 1 covers canvas 4..7; the grid line keeps column 4.
    const FrameRing at400 = ButtonInsetFrame(canvas, CanvasMeasures::Of(4, 1, 1));
    EXPECT_EQ(at400.Outer, QRectF(45, 45, 110, 50));
    EXPECT_EQ(at400.Thickness, 3);
    // 100 %: one pixel wide, one pixel in.
    const FrameRing at100 = ButtonInsetFrame(QRectF(10, 10, 30, 15), CanvasMeasures::Of(1, 1, 1));
    EXPECT_EQ(at100.Outer, QRectF(11, 11, 28, 13));
    EXPECT_EQ(at100.Thickness, 1);
    // Grid 2 at 100 %: a display pixel is two canvas pixels.
    const FrameRing grid2 = ButtonInsetFrame(QRectF(0, 0, 60, 30), CanvasMeasures::Of(1, 2, 1));
    EXPECT_EQ(grid2.Outer, QRectF(3, 3, 54, 24));
    EXPECT_EQ(grid2.Thickness, 1);
    EXPECT_EQ(ButtonInsetFrameRadius(3, CanvasMeasures::Of(4, 1, 1)), 12);
}

TEST(ShapeGeometry, OutlinesAreOneDisplayPixelOnTheEdge)
{
    const QRectF canvas(0, 0, 84, 84);
    EXPECT_EQ(BoxOutline(canvas, CanvasMeasures::Of(4, 1, 1)).Thickness, 4);
    EXPECT_EQ(BoxOutline(canvas, CanvasMeasures::Of(4, 1, 1)).Outer, canvas);
    EXPECT_EQ(CircleOutline(canvas, CanvasMeasures::Of(4, 1, 1)).Thickness, 3);
    EXPECT_EQ(CircleOutline(canvas, CanvasMeasures::Of(1, 1, 1)).Thickness, 1);
    EXPECT_EQ(BoxOutline(canvas, CanvasMeasures::Of(1.5, 1, 1)).Thickness, 2);
}

TEST(SideBoxGeometry, SquareFollowsTextAlign)
{
    const QRectF canvas(100, 20, 120, 40);
    EXPECT_EQ(SideSquare(canvas, _taLeft), QRectF(100, 20, 40, 40));
    EXPECT_EQ(SideSquare(canvas, _taRight), QRectF(180, 20, 40, 40));
    EXPECT_TRUE(SideSquare(canvas, _taCenter).isEmpty());

    const QRectF object(25, 5, 30, 10);
    EXPECT_EQ(SideCaptionBounds(object, _taLeft), QRectF(35, 5, 20, 10));
    EXPECT_EQ(SideCaptionBounds(object, _taRight), QRectF(25, 5, 20, 10));
    EXPECT_EQ(SideCaptionBounds(object, _taCenter), QRectF(25, 5, 20, 10));
}

TEST(SideBoxGeometry, CheckMarkAndRadioDot)
{
    const QRectF square(100, 20, 40, 40);
    const auto mark = CheckMarkPoints(square);
    EXPECT_DOUBLE_EQ(mark[0].x(), 100 + 8.4);
    EXPECT_DOUBLE_EQ(mark[0].y(), 20 + 20);
    EXPECT_DOUBLE_EQ(mark[1].x(), 100 + 18);
    EXPECT_DOUBLE_EQ(mark[1].y(), 20 + 32);
    EXPECT_DOUBLE_EQ(mark[2].x(), 100 + 31.6);
    EXPECT_DOUBLE_EQ(mark[2].y(), 20 + 6);

    const QRectF dot = RadioDotRect(square);
    EXPECT_EQ(dot, QRectF(108, 28, 24, 24)); // three fifths of the box, centred
    EXPECT_EQ(dot.center(), square.center());
}

} // namespace
} // namespace pw
