#pragma once
// The design surface's rules for the geometry of objects, as plain functions over the model:
// the per-kind minimum sizes, snapping a size to the grid, the position rows of the inspector,
// moving an object that lies beyond the display back onto it, and the hover hint text.
//
// They run when geometry changes (creation, a resize step, a caption or font change, a screen
// becoming current), never while painting: painting only reads objects.
#include "designer/InspectorRows.h"
#include "diagram/Control.h"
#include <QString>
#include <vector>

namespace pw {

class Diagram;
class TextMeasurer;

// What applying the minimum sizes did to the block: whether an enlargement rule fired.
struct MinSizeResult {
    bool Applied = false;
};

// The kind's minimum sizes from its caption measures: sets MinWidth / MinHeight and enlarges the
// block where the kind's rule says so; a label takes exactly its caption's size (word wrap off).
// Box, circle, image, line and controls of no kind are left alone.
MinSizeResult ApplyMinimumSize(DiagramControl& control, const TextMeasurer& measurer);

// The minimum sizes of ApplyMinimumSize, kept from growing the drawn extent (DrawnExtent.h) past
// the display's edge: along an axis where the growth would leave the display, an object that lay
// inside moves back in where it fits; otherwise it keeps the size (and place) it had there.
// Returns whether the object's bounds changed.
bool ApplyMinimumSizeWithin(DiagramControl& control, const TextMeasurer& measurer, const QRectF& display);
// ApplyMinimumSizeWithin over every control of a diagram, as when its screen becomes current;
// returns whether any object's bounds changed. Whatever makes screens (the designer, the example
// builders) sizes them with this, so that a screen it made opens as it was made.
bool ApplyMinimumSizesWithin(Diagram& diagram, const TextMeasurer& measurer, const QRectF& display);

// One inspector row written by the surface: its row id and new text.
struct InspectorRowText {
    int Id = rowNone;
    QString Text;
    bool operator==(const InspectorRowText&) const = default;
};

// Rounds a block's size to whole grid steps (circles to an odd number of steps) and returns the
// size rows it gives: "Width" / "Height", or "Radius" for circles; nothing for line, image and
// label; "Width" and "Height" 0 for a control of no kind (a group), whose size stays.
std::vector<InspectorRowText> SnapSizeToGrid(DiagramControl& control);

// The position rows of an object in display pixels: "First Left" ... "Second Top" for a line,
// "Left" and "Top" for a block of the eleven kinds, "Left" and "Top" 0 for any other control.
std::vector<InspectorRowText> PositionRows(const DiagramControl& control, double gridX, double gridY);
// The size rows of a block as they read now, in display pixels, sizes left as they are:
// "Width", "Height" and "Radius" (half the width in steps, rounded down); nothing for any other
// control. A kind shows only the rows it has.
std::vector<InspectorRowText> SizeRows(const DiagramControl& control, double gridX, double gridY);

// Moves an object that starts at or beyond the display's right or bottom edge (display size in
// pixels compared with diagram units) to the middle of that axis; a line keeps a 20-unit run.
void CentreIfOutside(DiagramControl& control, int displayWidth, int displayHeight);

// The hover hint of an object (or of a group, from its position), lines joined by CR LF and
// wrapped at 40 columns.
QString ObjectHintText(const DiagramControl& control);
QString GroupHintText(const DiagramControl& group);
// Wraps lines longer than maxColumns at blanks, "-" and tabs (never inside quoted text), with
// CR LF as the break.
QString WrapHintText(const QString& text, int maxColumns = 40);

} // namespace pw
