/*
 * Computes, as pure arithmetic, the shapes the object painters draw: the progress bar's filled
 * span and segment gaps in object units, the bands of frames and outlines from the canvas
 * measures, and the square, check mark, dot and caption cell of check boxes and radio buttons.
 * Nothing here keeps state; callers pass each result straight to painting.
 */
#include "model/objects/ObjectGeometry.h"
#include <algorithm>
#include <cmath>

namespace pw {

namespace {

constexpr double kSegmentLength = 10;
constexpr double kGapLength = 3;
// Each gap begins 13 units after the previous one: a 10-unit segment plus a 3-unit gap.
constexpr double kGapStep = kSegmentLength + kGapLength;

} // namespace

// --- Progress bar ---------------------------------------------------------------------------------

Span ProgressBarSpan(double width, int cornerRadius, bool rounded, double fraction)
{
    // With width 100, radius 5 and fraction 0.5, the rounded span runs from 5 to 50.
    if (rounded)
        return {double(cornerRadius), cornerRadius + (width - 2.0 * cornerRadius) * fraction};
    return {0, width * fraction};
}

std::vector<Span> ProgressGaps(double width, int cornerRadius, bool rounded, double fraction)
{
    const double origin = rounded ? cornerRadius : 0;
    const double available = RoundHalfEven(rounded ? width - 2.0 * cornerRadius : width);
    const double filledEnd = origin + available * fraction;
    // Width 50, not rounded, fraction 0.5: filledEnd is 25, so the gaps are 10..13 and 23..25, the
    // second cut at filledEnd; the next start, 36, lies past it.
    std::vector<Span> gaps;
    for (double start = rounded ? cornerRadius + 9.0 : kSegmentLength; start < filledEnd; start += kGapStep)
        gaps.push_back({start, std::min(start + kGapLength, filledEnd)});
    return gaps;
}

// --- Frames and outlines -----------------------------------------------------------------------------

FrameRing ButtonInsetFrame(const QRectF& canvas, const CanvasMeasures& m)
{
    // The band ends where the second display pixel ends and is as thick as a display pixel less
    // the grid pen, so a shown grid line keeps its place between the edge and the frame.
    const double thickness = std::max(1, m.IntCell - m.GridPenWidth);
    // Cell 4, IntCell 4 and grid pen 1 give thickness 3, inner inset 8 and outer inset 5.
    const double innerInset = std::floor(2 * m.Cell + 0.5);
    const double outerInset = innerInset - thickness;
    return {canvas.adjusted(outerInset, outerInset, -outerInset, -outerInset), thickness};
}

double ButtonInsetFrameRadius(int cornerRadius, const CanvasMeasures& m)
{
    return cornerRadius * double(m.IntCell);
}

FrameRing BoxOutline(const QRectF& canvas, const CanvasMeasures& m)
{
    return {canvas, double(m.IntCell)};
}

FrameRing CircleOutline(const QRectF& canvas, const CanvasMeasures& m)
{
    return {canvas, double(std::max(1, m.IntCell - m.GridPenWidth))};
}

// --- Check box and radio button -------------------------------------------------------------------

QRectF SideSquare(const QRectF& canvas, TTextAlignment align)
{
    const double side = canvas.height();
    switch (align) {
    case _taLeft: return QRectF(canvas.left(), canvas.top(), side, side);
    case _taRight: return QRectF(canvas.right() - side, canvas.top(), side, side);
    case _taCenter: break;
    }
    // The empty QRectF tells the painters to draw no square.
    return QRectF();
}

std::array<QPointF, 3> CheckMarkPoints(const QRectF& square)
{
    const double h = square.height();
    const QPointF o = square.topLeft();
    return {o + QPointF(0.21 * h, 0.5 * h), o + QPointF(0.45 * h, 0.8 * h), o + QPointF(0.79 * h, 0.15 * h)};
}

QRectF RadioDotRect(const QRectF& square)
{
    const double d = square.height() / 5;
    return square.adjusted(d, d, -d, -d);
}

QRectF SideCaptionBounds(const QRectF& object, TTextAlignment align)
{
    const double h = object.height();
    // Every alignment but _taLeft, _taCenter included, puts the caption to the left of a
    // right-hand square.
    if (align == _taLeft)
        return QRectF(QPointF(object.left() + h, object.top()), object.bottomRight());
    return QRectF(object.topLeft(), QPointF(object.right() - h, object.bottom()));
}

} // namespace pw
