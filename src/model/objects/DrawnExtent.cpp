/*
 * Works out, in diagram units, the rectangle the generated program actually draws for each object.
 * Position and size become whole display pixels by dividing by the grid step and rounding,
 * DrawnOverhang adds the pixels each kind paints past that rectangle, and DrawnExtent scales the
 * result back by the grid step. DrawnInside and MoveIntoDisplay compare this extent with
 * DisplayArea, KeepInsideDisplay shifts a control by the resulting move, and ObjectsOutsideDisplay
 * walks every screen's controls to build the report lines.
 */
#include "model/objects/DrawnExtent.h"

#include "diagram/DiagramTypes.h"
#include "model/objects/DisplayObjects.h"
#include "model/Screen.h"

#include <algorithm>

namespace pw {

namespace {

// Tolerance for the edge comparisons, so a product of pixels and grid steps that lands a hair off
// an edge still counts as on it.
constexpr double kSlack = 1e-6;

double Step(double grid)
{
    // A zero or negative grid falls back to one diagram unit per display pixel, which also keeps
    // Pixels from dividing by zero.
    return grid > 0 ? grid : 1.0;
}

// The display pixels of a design size, as the generator writes them.
int Pixels(double size, double grid)
{
    return RoundHalfEven(size / Step(grid));
}

PixelOverhang Beyond(int left, int top, int right, int bottom)
{
    // Clamps each side at zero, so a drawing that stays inside the rectangle on some side never
    // shrinks the extent there.
    return {std::max(0, left), std::max(0, top), std::max(0, right), std::max(0, bottom)};
}

} // namespace

PixelOverhang DrawnOverhang(const DiagramControl& control, double gridX, double gridY)
{
    const DisplayObject* object = AsDisplayObject(&control);
    // Groups and controls that are not display objects draw nothing of their own; DrawnExtent
    // builds a group's extent from its members.
    if (!object || control.IsGroup())
        return {};
    if (control.IsLine())
        return {0, 0, 1, 1}; // the last pixel of each end point
    const auto& block = static_cast<const Block&>(control);
    const int w = Pixels(block.Width(), gridX);
    const int h = Pixels(block.Height(), gridY);
    switch (object->Kind()) {
    case ObjectKind::Button:
    case ObjectKind::ButtonRound: return {1, 1, 1, 1}; // the outer frame around the face
    case ObjectKind::CircleButton: {
        // An outer ring of radius + 1 around the centre (Left + radius, Top + radius).
        const int r = w / 2;
        // With w = 8 the radius is 4, and the ring reaches 2 * 4 + 2 - 8 = 2 pixels right; with w
        // = 7 it reaches 1.
        return Beyond(1, 1, 2 * r + 2 - w, 2 * r + 2 - h);
    }
    case ObjectKind::Circle: {
        const int r = w / 2;
        // Only an even size reaches past the rectangle: w = 8 gives r = 4 and 9 - 8 = 1, while w =
        // 7 gives 7 - 7 = 0.
        return Beyond(0, 0, 2 * r + 1 - w, 2 * r + 1 - h);
    }
    case ObjectKind::CheckBox:
        // The box is Height + 1 pixels wide, at the left edge or ending one pixel past the right.
        if (static_cast<const TDgrCheckBox&>(block).TextAlign() == _taLeft)
            return Beyond(0, 0, h + 1 - w, 0);
        return Beyond(h - w, 0, 1, 0);
    case ObjectKind::RadioButton: {
        // A circle of radius Height / 2 around (Left + Height / 2, Top + Height / 2), or around
        // (Left + Width - Height / 2, ...) with the circle on the right.
        const int r = h / 2;
        // With h = 10, r = 5 and the circle reaches 11 - 10 = 1 pixel below; an odd height such as
        // 9 reaches none.
        if (static_cast<const TDgrRadioButton&>(block).TextAlign() == _taLeft)
            return Beyond(0, 0, 2 * r + 1 - w, 2 * r + 1 - h);
        return Beyond(2 * r - w, 0, 1, 2 * r + 1 - h);
    }
    case ObjectKind::ProgressBar: return {0, 0, 1, 1}; // the frame runs from Left, Top to Left + Width, Top + Height
    case ObjectKind::Box:
    case ObjectKind::BoxRound:
    case ObjectKind::Image:
    case ObjectKind::Label:
    case ObjectKind::Line: return {};
    }
    return {};
}

QRectF DrawnExtent(const DiagramControl& control, double gridX, double gridY)
{
    if (control.IsGroup()) {
        QRectF extent;
        for (const DiagramControl* member : static_cast<const GroupBlock&>(control).Members()) {
            const QRectF e = DrawnExtent(*member, gridX, gridY);
            extent = extent.isNull() ? e : extent.united(e);
        }
        // A group with no members, or whose members' extents are all null, keeps its own bounds.
        return extent.isNull() ? control.Bounds() : extent;
    }
    if (!AsDisplayObject(&control))
        return control.Bounds();
    // In the display pixels that the generator writes: position and size each rounded.
    const double gx = Step(gridX);
    const double gy = Step(gridY);
    const QRectF b = control.Bounds();
    // For a button at left 10 with width 20 on grid 2: pixel 5 and width 10, grown by one on each
    // side to 4 and 12, returned as x 8 and width 24.
    const int left = Pixels(b.left(), gx);
    const int top = Pixels(b.top(), gy);
    // A line's width runs between its separately rounded end points, so both ends land on the
    // pixels the generator writes.
    const int width = control.IsLine() ? Pixels(b.right(), gx) - left : Pixels(b.width(), gx);
    const int height = control.IsLine() ? Pixels(b.bottom(), gy) - top : Pixels(b.height(), gy);
    const PixelOverhang o = DrawnOverhang(control, gridX, gridY);
    return {(left - o.Left) * gx, (top - o.Top) * gy, (width + o.Left + o.Right) * gx,
            (height + o.Top + o.Bottom) * gy};
}

// Scales by the grid rounded to a whole number, at least 1, whereas DrawnExtent uses the grid as
// it is; 128 pixels on a grid of 2 give 256.
QRectF DisplayArea(int displayWidth, int displayHeight, double gridX, double gridY)
{
    // The page's own measure: whole grid steps per display pixel.
    return {0, 0, displayWidth * double(std::max(1, RoundHalfEven(gridX))),
            displayHeight * double(std::max(1, RoundHalfEven(gridY)))};
}

bool DrawnInside(const DiagramControl& control, const QRectF& display, double gridX, double gridY)
{
    const QRectF e = DrawnExtent(control, gridX, gridY);
    return e.left() >= display.left() - kSlack && e.top() >= display.top() - kSlack &&
           e.right() <= display.right() + kSlack && e.bottom() <= display.bottom() + kSlack;
}

QPointF MoveIntoDisplay(const QRectF& extent, const QRectF& display)
{
    const auto along = [](double low, double high, double first, double last) {
        // An extent longer than the display, or one starting before it, is aligned to the
        // display's start. Otherwise an extent reaching past the end is pulled back, e.g. 250..270
        // on 0..256 moves by -14.
        if (high - low > last - first + kSlack || low < first - kSlack)
            return first - low;
        if (high > last + kSlack)
            return last - high;
        return 0.0;
    };
    return {along(extent.left(), extent.right(), display.left(), display.right()),
            along(extent.top(), extent.bottom(), display.top(), display.bottom())};
}

bool KeepInsideDisplay(DiagramControl& control, const QRectF& display, double gridX, double gridY)
{
    const QPointF move = MoveIntoDisplay(DrawnExtent(control, gridX, gridY), display);
    if (move.isNull())
        return false;
    control.MoveBy(move.x(), move.y());
    return true;
}

QStringList ObjectsOutsideDisplay(const std::vector<std::unique_ptr<TMyScreen>>& screens, int displayWidth,
                                  int displayHeight)
{
    QStringList outside;
    for (const auto& screen : screens) {
        const TatDiagram& d = *screen->Diagram;
        // A nonzero orientation counts as portrait and swaps the display's width and height.
        const bool portrait = screen->Orientation != 0;
        const QRectF display = DisplayArea(portrait ? displayHeight : displayWidth,
                                           portrait ? displayWidth : displayHeight, d.Grid.SizeX, d.Grid.SizeY);
        QStringList names;
        int more = 0;
        for (const DiagramControl* control : d.Controls()) {
            if (!AsDisplayObject(control) || DrawnInside(*control, display, d.Grid.SizeX, d.Grid.SizeY))
                continue;
            // With 11 objects outside, the first 8 are named and a line "and 3 more" follows the
            // names line.
            if (names.size() < kNamedOutsidePerScreen)
                names << control->Name;
            else
                ++more;
        }
        if (!names.isEmpty())
            outside << screen->Name + QStringLiteral(": ") + names.join(QStringLiteral(", "));
        if (more > 0)
            outside << QStringLiteral("and %1 more on %2").arg(more).arg(screen->Name);
    }
    return outside;
}

QStringList ObjectsOutsideDisplay(const std::vector<std::unique_ptr<TMyScreen>>& screens, const QString& displaySize)
{
    const QStringList size = displaySize.split(u'x');
    bool wide = false, high = false;
    // Anything but exactly two parts split on a lowercase x leaves both flags false, so "128X64"
    // and "128x64x2" yield an empty list, as does a non-numeric part.
    const int width = size.size() == 2 ? size[0].toInt(&wide) : 0;
    const int height = size.size() == 2 ? size[1].toInt(&high) : 0;
    if (!wide || !high)
        return {};
    return ObjectsOutsideDisplay(screens, width, height);
}

} // namespace pw
