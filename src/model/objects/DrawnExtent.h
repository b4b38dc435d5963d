#pragma once
// Where the generated program draws an object: the pixels its draw routine touches, which for some
// kinds reach past the rectangle the design surface shows. A button's outer frame lies one pixel
// around it, a progress bar's frame reaches one pixel further right and down, a check box or radio
// button with its box on the right reaches one pixel past its right edge, a circle of even width
// one pixel past its right and bottom edges, and a line covers the pixels of both end points.
// Captions are measured by the target's own fonts and are not part of the extent.
//
// The designer keeps this extent on the display when objects are placed, moved, resized or edited
// in the inspector, and Generate Code names every object whose extent leaves the display.
#include "diagram/Control.h"

#include <QRectF>
#include <QStringList>
#include <memory>
#include <vector>

namespace pw {

class TMyScreen;

// How far the drawing reaches beyond the object's rectangle on each side, in display pixels (a
// line's rectangle is the one spanned by its end points). Zero for groups and other controls.
struct PixelOverhang {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const PixelOverhang&) const = default;
};
PixelOverhang DrawnOverhang(const DiagramControl& control, double gridX, double gridY);

// The area drawn, in diagram units: the object's rectangle in display pixels, position and size
// rounded as the generator writes them, grown by the overhang (a display pixel is one grid step);
// a group's is the union of its members'.
QRectF DrawnExtent(const DiagramControl& control, double gridX, double gridY);

// The display in diagram units.
QRectF DisplayArea(int displayWidth, int displayHeight, double gridX, double gridY);

// True when the drawn extent lies inside the display.
bool DrawnInside(const DiagramControl& control, const QRectF& display, double gridX, double gridY);

// The shortest move that brings the drawn extent inside the display: along an axis on which it is
// larger than the display, the move that puts it at the display's left or top edge.
QPointF MoveIntoDisplay(const QRectF& extent, const QRectF& display);

// Moves the control (a group with its members) by MoveIntoDisplay of its drawn extent. Returns
// whether it moved.
bool KeepInsideDisplay(DiagramControl& control, const QRectF& display, double gridX, double gridY);

// The objects of each screen whose drawn extent leaves a display of that size (exchanged for a
// portrait screen), one line per screen with such objects: the screen's name, ": " and the
// objects' names joined by ", ". A screen names at most kNamedOutsidePerScreen of them; a line
// "and N more on <screen>" counts the rest, so that a message listing them stays readable.
constexpr int kNamedOutsidePerScreen = 8;
QStringList ObjectsOutsideDisplay(const std::vector<std::unique_ptr<TMyScreen>>& screens, int displayWidth,
                                  int displayHeight);
// The same for the display size as the settings name it ("128x64"); nothing for another text.
QStringList ObjectsOutsideDisplay(const std::vector<std::unique_ptr<TMyScreen>>& screens, const QString& displaySize);

} // namespace pw
