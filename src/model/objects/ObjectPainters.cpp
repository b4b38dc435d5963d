#include "model/objects/ObjectPainters.h"
#include "diagram/Diagram.h"
#include "diagram/OneBitImage.h"
#include "model/objects/DisplayObjects.h"
#include "model/objects/ObjectGeometry.h"
#include "model/Screen.h"
#include <QPainter>
#include <QRegion>
#include <cmath>

namespace pw {

namespace {

int Edge(double v)
{
    return int(std::floor(v + 0.5));
}

QColor DrawColorOf(const PaintContext& ctx)
{
    return PaintColor(ctx.options().DrawColor);
}
QColor ClearColorOf(const PaintContext& ctx)
{
    return PaintColor(ctx.options().ClearColor);
}

void FillRing(PaintContext& ctx, const ShapeOutline& outer, double thickness, const QColor& color)
{
    FillShapeRing(ctx.painter(), outer, thickness, color);
}

// A span along a block, from its left edge in object units, as canvas columns over the full
// canvas height of the block.
QRectF SpanRect(const Block& block, const Span& span, const QRect& canvas, const PaintContext& ctx)
{
    const int x0 = Edge((block.Left() + span.Start) * ctx.Scale());
    const int x1 = Edge((block.Left() + span.End) * ctx.Scale());
    return QRectF(x0, canvas.top(), std::max(0, x1 - x0), canvas.height());
}

// --- Button kinds: the filled shape, the clear-coloured inset frame, the caption -------------------

void PaintButtonLook(const Block& b, ShapeOutline shape, double frameRadius, PaintContext& ctx)
{
    PaintBlockShape(b, shape, ctx);
    const FrameRing frame = ButtonInsetFrame(shape.Rect, ctx.measures());
    ShapeOutline frameShape = shape;
    frameShape.Rect = frame.Outer;
    frameShape.Radius = frameRadius;
    FillRing(ctx, frameShape, frame.Thickness, ClearColorOf(ctx));
    PaintTextCells(b, shape.Rect, ctx);
}

void PaintButton(const DiagramControl& c, PaintContext& ctx)
{
    const auto& b = static_cast<const TDgrButton&>(c);
    PaintButtonLook(b, {ShapeOutline::Rectangle, ctx.CanvasRect(b), 0}, 0, ctx);
}

void PaintButtonRound(const DiagramControl& c, PaintContext& ctx)
{
    const auto& b = static_cast<const TDgrButtonRound&>(c);
    PaintButtonLook(b, {ShapeOutline::RoundedRectangle, ctx.CanvasRect(b), b.CornerRadius * ctx.Cell()},
                    ButtonInsetFrameRadius(b.CornerRadius, ctx.measures()), ctx);
}

void PaintCircleButton(const DiagramControl& c, PaintContext& ctx)
{
    const auto& b = static_cast<const TDgrCircleButton&>(c);
    PaintButtonLook(b, {ShapeOutline::Ellipse, ctx.CanvasRect(b), 0}, 0, ctx);
}

// --- Shapes ------------------------------------------------------------------------------------------

// The filled shape with its outline of one display pixel in the draw colour.
void PaintOutlinedShape(const Block& b, ShapeOutline::Form form,
                        FrameRing (*outlineOf)(const QRectF&, const CanvasMeasures&), PaintContext& ctx)
{
    const ShapeOutline shape{form, ctx.CanvasRect(b), 0};
    PaintBlockShape(b, shape, ctx);
    FillRing(ctx, shape, outlineOf(shape.Rect, ctx.measures()).Thickness, DrawColorOf(ctx));
}

void PaintBox(const DiagramControl& c, PaintContext& ctx)
{
    PaintOutlinedShape(static_cast<const TDgrBox&>(c), ShapeOutline::Rectangle, BoxOutline, ctx);
}

void PaintBoxRound(const DiagramControl& c, PaintContext& ctx)
{
    const auto& b = static_cast<const TDgrBoxRound&>(c);
    PaintBlockShape(b, {ShapeOutline::RoundedRectangle, ctx.CanvasRect(b), b.CornerRadius * ctx.Cell()}, ctx);
}

void PaintCircle(const DiagramControl& c, PaintContext& ctx)
{
    PaintOutlinedShape(static_cast<const TDgrCircle&>(c), ShapeOutline::Ellipse, CircleOutline, ctx);
}

void PaintImage(const DiagramControl& c, PaintContext& ctx)
{
    const auto& b = static_cast<const TDgrImage&>(c);
    PaintBlockShape(b, {ShapeOutline::Rectangle, ctx.CanvasRect(b), 0}, ctx);
    // A picture read neither as stored nor from its file leaves the image without bytes; it shows
    // the no-picture image (what the surface's decoder makes of bytes it cannot read), as the
    // opening's warning says, rather than an empty frame.
    if (b.PictureUnreadable && b.Picture.isEmpty())
        PaintBlockPicture(b, QByteArray(), ctx);
    else
        PaintBlockPicture(b, ctx);
}

// The label's text as the display writes it in its font colour: lit in the draw colour, cleared
// in the clear colour, or inverting what lies beneath (draw and clear exchanged). Inverting works
// pixel by pixel on whole pixels, so that text is not smoothed.
void PaintLabel(const DiagramControl& c, PaintContext& ctx)
{
    const auto& b = static_cast<const TDgrLabel&>(c);
    const QRect rect = ctx.CanvasRect(b);
    const TGLCDColor colour = b.FontColor();
    if (colour == _clDraw) {
        PaintTextCells(b, rect, ctx);
        return;
    }
    PaintOptions options = ctx.options();
    QPainter& p = ctx.painter();
    p.save();
    QColor ink = ClearColorOf(ctx);
    if (colour == _clInvert) {
        options.AntialiasText = false;
        ink = QColor::fromRgb((DrawColorOf(ctx).rgb() ^ ClearColorOf(ctx).rgb()) | 0xFF000000u);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    }
    PaintContext inkContext(p, options, ctx.diagram());
    for (TTextCell cell : b.TextCells) {
        if (cell.Text.isEmpty())
            continue;
        cell.Font.Color = FromQColor(ink);
        PaintCellText(cell, rect, inkContext);
    }
    p.restore();
}

// --- Check box and radio button ----------------------------------------------------------------------

void PaintCheckBox(const DiagramControl& c, PaintContext& ctx)
{
    const auto& b = static_cast<const TDgrCheckBox&>(c);
    const QRectF square = SideSquare(ctx.CanvasRect(b), b.TextAlign());
    if (!square.isEmpty()) {
        const int s = ctx.IntCell();
        const ShapeOutline box{b.Rounded ? ShapeOutline::RoundedRectangle : ShapeOutline::Rectangle, square,
                               b.Rounded ? double(b.CornerRadius * s) : 0.0};
        if (!b.Transparent)
            FillShape(ctx.painter(), box, BlockFillBrush(b, square));
        if (b.Checked) {
            QPainter& p = ctx.painter();
            p.setPen(QPen(b.Transparent ? DrawColorOf(ctx) : ClearColorOf(ctx), s, Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            const auto pts = CheckMarkPoints(square);
            p.drawPolyline(pts.data(), int(pts.size()));
        }
        // A filled box on the right keeps no outline over it.
        if (b.TextAlign() == _taLeft || b.Transparent)
            FillRing(ctx, box, s, DrawColorOf(ctx));
    }
    PaintTextCells(b, ctx.CanvasRect(SideCaptionBounds(b.Bounds(), b.TextAlign())), ctx);
}

void PaintRadioButton(const DiagramControl& c, PaintContext& ctx)
{
    const auto& b = static_cast<const TDgrRadioButton&>(c);
    const QRectF square = SideSquare(ctx.CanvasRect(b), b.TextAlign());
    if (!square.isEmpty()) {
        const int s = ctx.IntCell();
        const ShapeOutline circle{ShapeOutline::Ellipse, square, 0};
        FillShape(ctx.painter(), circle, ClearColorOf(ctx));
        FillRing(ctx, circle, s, DrawColorOf(ctx));
        if (b.Checked) {
            const ShapeOutline dot{ShapeOutline::Ellipse, RadioDotRect(square), 0};
            const double penWidth = b.Pen.Width > 0 ? double(s * b.Pen.Width) : 1.0;
            if (b.Gradient.Visible) {
                FillShape(ctx.painter(), dot, BlockFillBrush(b, dot.Rect));
                FillRing(ctx, dot, penWidth, PaintColor(b.Pen.Color));
            } else {
                if (!b.Transparent)
                    FillShape(ctx.painter(), dot, DrawColorOf(ctx));
                FillRing(ctx, dot, penWidth, ClearColorOf(ctx));
            }
        }
    }
    PaintTextCells(b, ctx.CanvasRect(SideCaptionBounds(b.Bounds(), b.TextAlign())), ctx);
}

// --- Progress bar --------------------------------------------------------------------------------------

// The caption keeps the model's caption colour (the clear colour) where it lies over the filled
// bar; over the unfilled part, which is clear too, it takes the draw colour, so the whole text
// stays readable, as the display shows it on its cleared patch.
void PaintProgressCaption(const TDgrProgressBar& b, const QRect& canvas, const QRegion& filled, PaintContext& ctx)
{
    QPainter& p = ctx.painter();
    const QRegion unfilled = QRegion(canvas) - filled;
    for (const TTextCell& cell : b.TextCells) {
        if (cell.Text.isEmpty())
            continue;
        const QRectF rect(canvas);
        p.save();
        p.setClipRegion(filled, Qt::IntersectClip);
        PaintCellText(cell, rect, ctx);
        p.restore();
        TTextCell overClear = cell;
        overClear.Font.Color = ctx.options().DrawColor;
        p.save();
        p.setClipRegion(unfilled, Qt::IntersectClip);
        PaintCellText(overClear, rect, ctx);
        p.restore();
    }
}

void PaintProgressBar(const DiagramControl& c, PaintContext& ctx)
{
    const auto& b = static_cast<const TDgrProgressBar&>(c);
    const double q = b.Fraction();
    const QRect canvas = ctx.CanvasRect(b);
    const ShapeOutline frame{b.Rounded ? ShapeOutline::RoundedRectangle : ShapeOutline::Rectangle, canvas,
                             b.Rounded ? b.CornerRadius * ctx.Cell() : 0.0};
    const double frameWidth = ctx.IntCell();
    if (!b.Transparent)
        FillShape(ctx.painter(), frame, ClearColorOf(ctx));
    FillRing(ctx, frame, frameWidth, DrawColorOf(ctx));

    // The design surface always shows the bar lying, whatever its orientation on the target.
    QRegion filled;
    if (!b.Transparent) {
        QRectF bar = SpanRect(b, ProgressBarSpan(b.Width(), b.CornerRadius, b.Rounded, q), canvas, ctx);
        if (!b.Rounded && b.Pen.Width > 0) {
            const double inset = b.Pen.Width * ctx.Cell();
            bar.adjust(0, inset, 0, -inset);
        }
        FillShape(ctx.painter(), ShapeOutline{ShapeOutline::Rectangle, bar, 0},
                  b.Gradient.Visible ? BlockFillBrush(b, bar) : QBrush(DrawColorOf(ctx)));
        filled = QRegion(bar.toRect());
    }
    if (!b.Smooth) {
        for (const Span& gap : ProgressGaps(b.Width(), b.CornerRadius, b.Rounded, q)) {
            const QRectF gapRect = SpanRect(b, gap, canvas, ctx);
            ctx.painter().fillRect(gapRect, ClearColorOf(ctx));
            filled -= QRegion(gapRect.toRect());
        }
    }
    FillRing(ctx, frame, frameWidth, DrawColorOf(ctx));
    PaintProgressCaption(b, canvas, filled, ctx);
}

} // namespace

void RegisterObjectPainters()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ControlPainterRegistry& r = ControlPainterRegistry::Instance();
    r.Register(QStringLiteral("TDgrButton"), PaintButton);
    r.Register(QStringLiteral("TDgrButtonRound"), PaintButtonRound);
    r.Register(QStringLiteral("TDgrCircleButton"), PaintCircleButton);
    r.Register(QStringLiteral("TDgrBox"), PaintBox);
    r.Register(QStringLiteral("TDgrBoxRound"), PaintBoxRound);
    r.Register(QStringLiteral("TDgrCircle"), PaintCircle);
    r.Register(QStringLiteral("TDgrImage"), PaintImage);
    r.Register(QStringLiteral("TDgrLabel"), PaintLabel);
    r.Register(QStringLiteral("TDgrCheckBox"), PaintCheckBox);
    r.Register(QStringLiteral("TDgrRadioButton"), PaintRadioButton);
    r.Register(QStringLiteral("TDgrProgressBar"), PaintProgressBar);
    // TDgrLine keeps the component's own line.
}

PaintOptions ScreenPaintOptions(const TMyScreen& screen, const DisplayContext& context, bool showSelection)
{
    PaintOptions o = PaintOptions::ForDiagram(*screen.Diagram);
    o.ShowSelection = showSelection;
    const DisplayColors colors = context.Colors();
    o.DrawColor = colors.Draw;
    o.ClearColor = colors.Clear;
    return o;
}

void PaintScreen(const TMyScreen& screen, QPainter& painter, const PaintOptions& options)
{
    RegisterObjectPainters();
    PaintDiagram(*screen.Diagram, painter, options);
}

QImage RenderScreenOneBit(const TMyScreen& screen, const DisplayContext& context)
{
    RegisterObjectPainters();
    return RenderOneBit(*screen.Diagram, QSize(context.DisplayWidth, context.DisplayHeight),
                        ScreenPaintOptions(screen, context));
}

} // namespace pw
