#pragma once
// The geometry of the object kinds' looks on the design surface, as pure functions of their
// properties and the canvas measures; the painters draw exactly these shapes. (The progress bar's
// fraction and caption are the model's own: TDgrProgressBar::Fraction and ComputedCaption.)
//
// Canvas values are in canvas pixels (CanvasMeasures: the canvas size of one display pixel and its
// rounded value); object values are diagram units.
#include "diagram/DiagramPainter.h"
#include "model/objects/DisplayObjects.h"
#include <QPointF>
#include <QRectF>
#include <array>
#include <vector>

namespace pw {

// --- Progress bar ---------------------------------------------------------------------------------

// A stretch along the bar, measured from the object's left edge in object units.
struct Span {
    double Start = 0;
    double End = 0;
    bool operator==(const Span&) const = default;
};
// The filled part: from the left edge over width x fraction; rounded, from cornerRadius over
// (width - 2 x cornerRadius) x fraction.
Span ProgressBarSpan(double width, int cornerRadius, bool rounded, double fraction);
// The 3-unit gaps that cut the filled part into 10-unit segments when the bar is not smooth. The
// first starts 10 from the left edge (rounded: cornerRadius + 9), the next ones 13 further each;
// a gap is drawn while it starts inside the filled length of the available length round(width)
// (rounded: round(width - 2 x cornerRadius), counted from cornerRadius), and ends there at the
// latest.
std::vector<Span> ProgressGaps(double width, int cornerRadius, bool rounded, double fraction);

// --- Frames and outlines -----------------------------------------------------------------------------

// A band inside the edge of a shape whose outer edge is Outer.
struct FrameRing {
    QRectF Outer;
    double Thickness = 0;
};
// The button look: a frame in the clear colour on the second display pixel from every edge,
// thinned by the grid pen so that a shown grid line next to it stays visible (at least one
// canvas pixel). The same band for the rectangle, rounded and circle button (each in its shape).
FrameRing ButtonInsetFrame(const QRectF& canvas, const CanvasMeasures& m);
// Corner radius of the rounded button's inner frame: cornerRadius display pixels.
double ButtonInsetFrameRadius(int cornerRadius, const CanvasMeasures& m);
// The box's outline: one display pixel on its edge.
FrameRing BoxOutline(const QRectF& canvas, const CanvasMeasures& m);
// The circle's outline: on its edge, one display pixel thinned by the grid pen (at least one
// canvas pixel).
FrameRing CircleOutline(const QRectF& canvas, const CanvasMeasures& m);

// --- Check box and radio button -------------------------------------------------------------------

// The square of the box or circle: as high as the object, at its left edge for _taLeft and its
// right edge for _taRight; empty for _taCenter (nothing is drawn then).
QRectF SideSquare(const QRectF& canvas, TTextAlignment align);
// The three points of the check mark's two strokes, in the square: (0.21, 0.5), (0.45, 0.8),
// (0.79, 0.15) of its side from its top-left corner.
std::array<QPointF, 3> CheckMarkPoints(const QRectF& square);
// The radio button's dot: the square inset by a fifth of its side, three fifths across.
QRectF RadioDotRect(const QRectF& square);
// The caption cell beside the square, in object units: (Left + Height, Top, Right, Bottom) for
// _taLeft, else (Left, Top, Right - Height, Bottom).
QRectF SideCaptionBounds(const QRectF& object, TTextAlignment align);

} // namespace pw
