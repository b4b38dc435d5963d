/*
 * Works out the per-kind geometry rules for designer objects: minimum sizes from caption measures,
 * snapping sizes to the grid, the inspector's position and size rows, pulling objects back from
 * beyond the display, and hover hint text. ApplyMinimumSizesWithin runs ApplyMinimumSizeWithin on
 * each control. That function records the bounds and drawn extent, runs ApplyMinimumSize, then
 * lets FixAxis decide for each axis whether the growth stands, moves back onto the display, or is
 * undone. KindOf sorts the controls; any control that is not a display object counts as unknown
 * and is left alone or shown as a group. Hint texts are built from Num values and wrapped by
 * WrapHintText.
 */
#include "designer/DesignerGeometry.h"

#include "diagram/Diagram.h"
#include "diagram/TextMeasurer.h"
#include "model/objects/DisplayContext.h"
#include "model/objects/DisplayObjects.h"
#include "model/objects/DrawnExtent.h"

#include <algorithm>

namespace pw {

namespace {

// All rounding in this file goes through here, so sizes, inspector rows and hints round the same
// way.
int Round(double v)
{
    return RoundHalfEven(v);
}

// known is true only when the control is a display object; the Box returned otherwise is filler,
// and every caller checks known before using the kind.
ObjectKind KindOf(const DiagramControl& control, bool* known)
{
    const DisplayObject* object = AsDisplayObject(&control);
    *known = object != nullptr;
    return object ? object->Kind() : ObjectKind::Box;
}

// Check box, progress bar and rounded button share one shape of rule: a caption-derived minimum
// that never goes below what the rounded corners need.
MinSizeResult EnlargeToMinimum(Block& b, int minWidth, int minHeight)
{
    MinSizeResult r;
    b.MinWidth = minWidth;
    b.MinHeight = minHeight;
    // The test is >=, so a block exactly at its minimum still reports Applied. With minWidth 40
    // and width 40, Applied is true though the size does not change.
    if (minWidth >= b.Width()) {
        b.SetWidth(minWidth);
        r.Applied = true;
    }
    if (minHeight >= b.Height()) {
        b.SetHeight(minHeight);
        r.Applied = true;
    }
    return r;
}

// Hints show whole numbers: 12.6 becomes "13".
QString Num(double v)
{
    return QString::number(Round(v));
}

// What a size rule's growth along one axis needs: nothing (it stays as far inside as before), a
// move back onto the display (it lay inside and still fits), or the size and place it had.
enum class AxisFix { None, Move, Restore };
// One axis of a rectangle, as the interval from Low to High.
struct Span1 {
    double Low;
    double High;
    // How far the span reaches past the display's span.
    double Past(const Span1& display) const
    {
        return std::max(0.0, display.Low - Low) + std::max(0.0, High - display.High);
    }
};

// Example with display 0..100. Going from before 10..90 to after 10..110, the overshoot grows from
// 0 to 10; the span is 100 long, so it fits and the result is Move. With after 10..120 (length
// 110) the result is Restore. A span that already overshot beforehand always gets Restore. slack
// absorbs floating-point noise in the comparisons.
AxisFix FixAxis(const Span1& before, const Span1& after, const Span1& display)
{
    constexpr double slack = 1e-6;
    if (after.Past(display) <= before.Past(display) + slack)
        return AxisFix::None;
    const bool fits = after.High - after.Low <= display.High - display.Low + slack;
    return before.Past(display) <= slack && fits ? AxisFix::Move : AxisFix::Restore;
}

} // namespace

MinSizeResult ApplyMinimumSize(DiagramControl& control, const TextMeasurer& measurer)
{
    bool known = false;
    const ObjectKind kind = KindOf(control, &known);
    // Only blocks of a known kind that are not groups get a rule; every other control returns
    // Applied false untouched.
    if (!known || !control.IsBlock() || control.IsGroup())
        return {};
    Block& b = static_cast<Block&>(control);
    // The caption is measured only by the kinds whose rule reads it: a box keeps a text cell too.
    const auto h = [&] { return MeasureTextHeight(b, measurer); };
    const auto w = [&] { return MeasureTightTextWidth(b, measurer); };
    MinSizeResult r;
    switch (kind) {
    case ObjectKind::Label:
        // WordWrap is cleared before either measure is taken, and the label then takes exactly the
        // measured size. Applied stays false even when the size changes.
        if (!b.TextCells.empty())
            b.TextCells[0].WordWrap = false;
        b.SetHeight(h());
        b.SetWidth(w());
        return r;
    case ObjectKind::Button:
        // The minimum is the bare caption size, but growth adds padding. With a caption 50 wide,
        // MinWidth is 50 and a width of 50 or less becomes 54; a width of 51 stays.
        b.MinWidth = Round(w());
        b.MinHeight = Round(h());
        if (b.MinWidth >= b.Width()) {
            b.SetWidth(b.MinWidth + 4);
            r.Applied = true;
        }
        if (b.MinHeight >= b.Height()) {
            b.SetHeight(b.MinHeight + 2);
            r.Applied = true;
        }
        return r;
    case ObjectKind::ButtonRound: {
        // The corner floor is twice the radius plus 4: radius 8 gives 20, so a caption of 10 by 12
        // still yields a 20 by 20 minimum.
        const int corner = 2 * static_cast<TDgrButtonRound&>(b).CornerRadius + 4;
        return EnlargeToMinimum(b, std::max(Round(w()) + 4, corner), std::max(Round(h()) + 2, corner));
    }
    case ObjectKind::CircleButton:
        b.MinWidth = Round(w());
        // Only the width is compared. When it grows, the height is set to the new width: a caption
        // 30 wide gives 34 by 34.
        b.MinHeight = b.MinWidth;
        if (b.MinWidth >= b.Width()) {
            b.SetWidth(b.MinWidth + 4);
            b.SetHeight(b.Width());
            r.Applied = true;
        }
        return r;
    case ObjectKind::RadioButton:
        // The width follows the caption and the box beside it on every change, whatever was
        // dragged: the box is as wide as the object is high. The height is settled first, so
        // that the width is the one the next pass computes as well.
        b.MinHeight = Round(h());
        if (b.MinHeight > b.Height())
            b.SetHeight(b.MinHeight);
        // Example: a caption 40 wide and height 16 give MinWidth 60. Applied is true even when the
        // width was already 60.
        b.MinWidth = Round(w() + b.Height() + 4);
        b.SetWidth(b.MinWidth);
        r.Applied = true;
        return r;
    case ObjectKind::CheckBox: {
        // The box is as wide as the object is high: the minimum width counts the height that
        // this pass leaves, so that a second pass finds nothing more to do.
        const int corner = 2 * static_cast<TDgrCheckBox&>(b).CornerRadius + 4;
        const int minHeight = std::max(Round(h()) + 2, corner);
        // Mirrors the >= test in EnlargeToMinimum, so this is the height the block will have.
        // Example: caption 40 by 12, radius 2. corner is 8 and minHeight is 14; a block 10 high
        // counts as 14, so the minimum width is 40+14+4 = 58.
        const double height = minHeight >= b.Height() ? minHeight : b.Height();
        return EnlargeToMinimum(b, std::max(Round(w() + height) + 4, corner), minHeight);
    }
    case ObjectKind::ProgressBar: {
        const int corner = 2 * static_cast<TDgrProgressBar&>(b).CornerRadius + 4;
        return EnlargeToMinimum(b, std::max(Round(w()) + 4, corner), std::max(Round(h()) + 2, corner));
    }
    case ObjectKind::BoxRound: {
        const int corner = 2 * static_cast<TDgrBoxRound&>(b).CornerRadius + 4;
        b.MinWidth = corner;
        b.MinHeight = corner;
        // Height uses > but width uses >=, so an edge equal to corner counts as applied only for
        // the width.
        if (corner > b.Height()) {
            b.SetHeight(corner);
            r.Applied = true;
        }
        if (corner >= b.Width()) {
            b.SetWidth(corner);
            r.Applied = true;
        }
        return r;
    }
    // These kinds have no size rule, and their MinWidth and MinHeight are not touched.
    case ObjectKind::Box:
    case ObjectKind::Circle:
    case ObjectKind::Image:
    case ObjectKind::Line: return r;
    }
    return r;
}

bool ApplyMinimumSizeWithin(DiagramControl& control, const TextMeasurer& measurer, const QRectF& display)
{
    if (!control.IsBlock() || control.IsGroup())
        return false;
    auto& b = static_cast<Block&>(control);
    const Diagram* d = control.diagram();
    // Without a diagram the extent is computed with a grid step of 1.
    const double gx = d ? d->Grid.SizeX : 1.0;
    const double gy = d ? d->Grid.SizeY : 1.0;
    const QRectF before = b.Bounds();
    const QRectF extentBefore = DrawnExtent(b, gx, gy);
    ApplyMinimumSize(b, measurer);
    // When the rule changed nothing, an object already past the display stays where it is.
    if (b.Bounds() == before)
        return false;
    const QRectF extent = DrawnExtent(b, gx, gy);
    // The offset is computed once from the grown extent and is used only on an axis that FixAxis
    // marks as Move.
    const QPointF move = MoveIntoDisplay(extent, display);
    const AxisFix x = FixAxis({extentBefore.left(), extentBefore.right()}, {extent.left(), extent.right()},
                              {display.left(), display.right()});
    if (x == AxisFix::Move)
        b.SetLeft(b.Left() + move.x());
    else if (x == AxisFix::Restore) {
        b.SetLeft(before.left());
        b.SetWidth(before.width());
    }
    const AxisFix y = FixAxis({extentBefore.top(), extentBefore.bottom()}, {extent.top(), extent.bottom()},
                              {display.top(), display.bottom()});
    if (y == AxisFix::Move)
        b.SetTop(b.Top() + move.y());
    else if (y == AxisFix::Restore) {
        b.SetTop(before.top());
        b.SetHeight(before.height());
    }
    // Returns false when every axis that grew was restored.
    return b.Bounds() != before;
}

bool ApplyMinimumSizesWithin(Diagram& diagram, const TextMeasurer& measurer, const QRectF& display)
{
    bool changed = false;
    for (int i = 0; i < diagram.ControlCount(); ++i)
        changed = ApplyMinimumSizeWithin(*diagram.Control(i), measurer, display) || changed;
    return changed;
}

std::vector<InspectorRowText> SnapSizeToGrid(DiagramControl& control)
{
    if (!control.IsBlock())
        return {};
    Block& b = static_cast<Block&>(control);
    bool known = false;
    const ObjectKind kind = KindOf(control, &known);
    if (!known || control.IsGroup())
        return {{opWidth, QStringLiteral("0")}, {opHeight, QStringLiteral("0")}};
    const Diagram* d = b.diagram();
    // A missing or non-positive grid step counts as 1.
    const double gx = d && d->Grid.SizeX > 0 ? d->Grid.SizeX : 1.0;
    const double gy = d && d->Grid.SizeY > 0 ? d->Grid.SizeY : 1.0;
    // Rounding up to a whole step never carries an object past the page's right or bottom edge
    // (or further past it than it already was): the size then takes the step below.
    const double pageWidth = d && d->Page.PaperWidth > 0 ? d->Page.PaperWidth : 0;
    const double pageHeight = d && d->Page.PaperHeight > 0 ? d->Page.PaperHeight : 0;
    // Steps drop until the end lies within max(page, oldEnd), never below 1; with no page the
    // count stays. Example: left 90, step 10, page 120, old right 115, 4 steps. The end at 130 is
    // too far, so it drops to 3 and ends at 120.
    const auto fit = [](int steps, double step, double start, double oldEnd, double page) {
        if (page <= 0)
            return steps;
        const double limit = std::max(page, oldEnd);
        while (steps > 1 && start + steps * step > limit + 1e-9)
            --steps;
        return steps;
    };
    switch (kind) {
    case ObjectKind::Circle:
    case ObjectKind::CircleButton: {
        // An odd number of steps across, so that the circle has a centre pixel.
        int k = Round(b.Width() / gx) / 2;
        while (k > 0 && (fit(2 * k + 1, gx, b.Left(), b.Right(), pageWidth) < 2 * k + 1 ||
                         fit(2 * k + 1, gy, b.Top(), b.Bottom(), pageHeight) < 2 * k + 1))
            --k;
        b.SetWidth((2 * k + 1) * gx);
        // The height uses gy while the width uses gx, so the circle stays round only when the two
        // steps are equal.
        b.SetHeight((2 * k + 1) * gy);
        return {{opRadius, QString::number(k)}};
    }
    case ObjectKind::Line:
    case ObjectKind::Image:
    case ObjectKind::Label: return {};
    default: {
        // The step itself is rounded here: a grid of 7.4 counts as 7, so a width of 30 (4.05
        // steps) becomes 4 steps of 7, which is 28.
        const int c = fit(Round(b.Width() / gx), Round(gx), b.Left(), b.Right(), pageWidth);
        b.SetWidth(double(c) * Round(gx));
        const int r = fit(Round(b.Height() / gy), Round(gy), b.Top(), b.Bottom(), pageHeight);
        b.SetHeight(double(r) * Round(gy));
        return {{opWidth, QString::number(c)}, {opHeight, QString::number(r)}};
    }
    }
}

std::vector<InspectorRowText> PositionRows(const DiagramControl& control, double gridX, double gridY)
{
    // Coordinates are divided by the grid step: left 47 on grid 10 reads "5".
    const double gx = gridX > 0 ? gridX : 1.0;
    const double gy = gridY > 0 ? gridY : 1.0;
    const auto n = [](double v) { return QString::number(Round(v)); };
    if (control.IsLine()) {
        const auto& line = static_cast<const DiagramLine&>(control);
        return {{rowFirstLeft, n(line.X0 / gx)},
                {rowFirstTop, n(line.Y0 / gy)},
                {rowSecondLeft, n(line.X1 / gx)},
                {rowSecondTop, n(line.Y1 / gy)}};
    }
    // A block that is not a display object falls through to the zero rows.
    if (control.IsBlock() && !control.IsGroup() && AsDisplayObject(&control)) {
        const auto& b = static_cast<const Block&>(control);
        return {{opLeft, n(b.Left() / gx)}, {opTop, n(b.Top() / gy)}};
    }
    return {{opLeft, QStringLiteral("0")}, {opTop, QStringLiteral("0")}};
}

std::vector<InspectorRowText> SizeRows(const DiagramControl& control, double gridX, double gridY)
{
    if (!control.IsBlock() || control.IsGroup())
        return {};
    const auto& b = static_cast<const Block&>(control);
    const int w = Round(b.Width() / (gridX > 0 ? gridX : 1.0));
    const int h = Round(b.Height() / (gridY > 0 ? gridY : 1.0));
    // The radius row is half the width in steps, rounded down: 7 steps read 3.
    return {{opWidth, QString::number(w)}, {opHeight, QString::number(h)}, {opRadius, QString::number(w / 2)}};
}

void CentreIfOutside(DiagramControl& control, int displayWidth, int displayHeight)
{
    const double W = displayWidth;
    const double H = displayHeight;
    if (control.IsLine()) {
        auto& line = static_cast<DiagramLine&>(control);
        // A line is tested on its first point only, and its second point is then set 20 units on,
        // whatever its run was. Example: W 320, X0 400, X1 440 gives X0 140 and X1 160.
        if (line.X0 >= Round(W)) {
            line.X0 = (W - (line.X1 - line.X0)) / 2;
            line.X1 = line.X0 + 20;
        }
        if (line.Y0 >= Round(H)) {
            line.Y0 = (H - (line.Y1 - line.Y0)) / 2;
            line.Y1 = line.Y0 + 20;
        }
        return;
    }
    if (!control.IsBlock())
        return;
    auto& b = static_cast<Block&>(control);
    // Example: left 500, width 100, W 320 gives a new left of 110.
    if (b.Left() >= W)
        b.SetLeft((W - b.Width()) / 2);
    if (b.Top() >= H)
        b.SetTop((H - b.Height()) / 2);
}

QString GroupHintText(const DiagramControl& group)
{
    const QRectF r = group.Bounds();
    // The name, a blank line, then Left and Top, joined by CR LF. Unknown kinds use this layout
    // too.
    const QStringList lines = {group.Name, QString(), QStringLiteral("Left : ") + Num(r.left()),
                               QStringLiteral("Top  : ") + Num(r.top())};
    return WrapHintText(lines.join(QStringLiteral("\r\n")));
}

QString ObjectHintText(const DiagramControl& control)
{
    QStringList lines = {control.Name, QString()};
    if (control.IsLine()) {
        const auto& l = static_cast<const DiagramLine&>(control);
        lines << QStringLiteral("First Left  : ") + Num(l.X0) << QStringLiteral("First Top   : ") + Num(l.Y0)
              << QStringLiteral("Second Left : ") + Num(l.X1) << QStringLiteral("Second Top  : ") + Num(l.Y1);
        return WrapHintText(lines.join(QStringLiteral("\r\n")));
    }
    const QRectF r = control.Bounds();
    bool known = false;
    const ObjectKind kind = KindOf(control, &known);
    if (!known || control.IsGroup())
        return GroupHintText(control);
    switch (kind) {
    case ObjectKind::Image:
    case ObjectKind::Label:
        lines << QStringLiteral("Left : ") + Num(r.left()) << QStringLiteral("Top  : ") + Num(r.top());
        break;
    case ObjectKind::Circle:
    case ObjectKind::CircleButton:
        // The radius row shows the diameter: the object's height.
        lines << QStringLiteral("Left   : ") + Num(r.left()) << QStringLiteral("Top    : ") + Num(r.top())
              << QStringLiteral("Radius : ") + Num(r.height());
        break;
    case ObjectKind::CheckBox:
    case ObjectKind::RadioButton:
        lines << QStringLiteral("Left   : ") + Num(r.left()) << QStringLiteral("Top    : ") + Num(r.top())
              << QStringLiteral("Height : ") + Num(r.height());
        break;
    default:
        lines << QStringLiteral("Left   : ") + Num(r.left()) << QStringLiteral("Top    : ") + Num(r.top())
              << QStringLiteral("Width  : ") + Num(r.width()) << QStringLiteral("Height : ") + Num(r.height());
        break;
    }
    return WrapHintText(lines.join(QStringLiteral("\r\n")));
}

QString WrapHintText(const QString& text, int maxColumns)
{
    QString out;
    QString line;           // the current output line so far
    qsizetype breakAt = -1; // position in line just after the last break character
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A CR LF pair ends the output line and resets the break point; a lone CR is kept as an
        // ordinary character. The quote state is not reset there, so an open quote carries on into
        // the next line.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out += line + QStringLiteral("\r\n");
            line.clear();
            breakAt = -1;
            ++i;
            continue;
        }
        line += c;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u' ' || c == u'-' || c == u'\t') {
            // The break falls after the blank, hyphen or tab, which stays at the end of the first
            // part.
            breakAt = line.size();
        }
        // A line is split only once it is longer than maxColumns and has a break before its last
        // character. With maxColumns 5, "abc def" becomes "abc " CR LF "def". A word longer than
        // maxColumns with no break stays whole.
        if (line.size() > maxColumns && breakAt > 0 && breakAt < line.size()) {
            out += line.left(breakAt) + QStringLiteral("\r\n");
            line = line.mid(breakAt);
            breakAt = -1;
        }
    }
    return out + line;
}

} // namespace pw
