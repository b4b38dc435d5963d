#pragma once
// The rows of the object and screen inspectors, as plain data without widgets: which rows an
// object kind shows, in which order, of which row kind, with which items and which value; the
// rows common to a selection of several objects and the value texts they compare; the rows of
// the screen inspector. The property grid only draws these rows and reports edits back.
#include "diagram/DiagramTypes.h"
#include "model/objects/ObjectProperties.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace pw {

class DiagramControl;
class TMyScreen;

// What a row of an inspector stands for. A row of an object property carries the
// property's id (TObjProperty); the rows that no property id names follow them. The inspector's
// rules key on these ids; a caption is only what the grid shows.
enum InspectorRowId : int {
    rowNone = -1,
    rowName = kObjPropertyCount,
    rowFont,      // the group of the font rows
    rowFontStyle, // bold, italic, underline and strike-out together
    rowFirstLeft,
    rowFirstTop,
    rowSecondLeft,
    rowSecondTop,
    // The screen inspector's rows.
    screenRowName,
    screenRowStartScreen,
    screenRowShowGrid,
    screenRowStatic,
    screenRowOrientation,
    screenRowColor,
    screenRowGridColor,
};

// The caption of a row ("Max Length"); empty for an id without a row.
QString InspectorRowCaption(int id);
// Rows whose value is a choice: committing one runs its rule, and a refused choice shows the
// row's value again.
bool IsChoiceRow(int id);
// Rows whose last accepted text is kept, to put back after a refused edit.
bool RowKeepsRestoreText(int id);
// The event of an event row ("OnUp", "OnDown", "OnClick", "OnPress"); empty for other rows.
QString EventOfRow(int id);
inline bool IsEventRow(int id)
{
    return id >= opOnUp && id <= opOnPress;
}
// The event rows, in the inspector's order.
inline constexpr int kEventRows[] = {opOnUp, opOnDown, opOnClick, opOnPress};

enum class RowKind {
    Text,      // free text
    Combo,     // a list of items, pick-only or open to typing
    FontName,  // a combo of the installed screen fonts, pick-only
    FontStyle, // four toggle buttons: bold, italic, underline, "StrikeOut"
    Button,    // a text with a button that runs a command
    Group,     // a caption over child rows, shown expanded
};

struct InspectorRow {
    QString Caption;
    RowKind Kind = RowKind::Text;
    bool PickOnly = false; // combo rows: only the items can be chosen
    QStringList Items;
    QString Value;          // the text shown (empty: no value)
    TFontStyles Styles = 0; // font-style row: the buttons that are down
    std::vector<InspectorRow> Children;
    bool ReadOnly = false; // shown, not edited
    int Id = rowNone;      // what the row stands for: the rules key on it
    bool operator==(const InspectorRow&) const = default;
};

using InspectorRows = std::vector<InspectorRow>;

// The row of that caption (or id) among the rows and their children, or nullptr.
InspectorRow* FindRow(InspectorRows& rows, const QString& caption);
const InspectorRow* FindRow(const InspectorRows& rows, const QString& caption);
InspectorRow* FindRow(InspectorRows& rows, int id);
const InspectorRow* FindRow(const InspectorRows& rows, int id);
// Every row in display order, groups before their children.
std::vector<const InspectorRow*> FlattenRows(const InspectorRows& rows);

// What the row builders read beyond the object: the current screen's grid, the project's
// routine names, the installed screen fonts and the controller's library code.
struct RowEnvironment {
    double GridX = 1;
    double GridY = 1;
    QStringList HandlerNames;
    QStringList ScreenFonts;
    int ControllerLibrary = 1; // 1: KS0108 family (offers "Invert")
};

// The 18 font sizes of the "Font Size" rows.
const QStringList& FontSizeItems();
// The font-style row of a font style set.
InspectorRow FontStyleRow(TFontStyles styles);

// The rows of one object (the caption of the hidden top row is the object's name). Building
// normalises the object as the rows show it: the sizes of the button and box kinds to whole grid
// steps, the diameters of circles to an odd number of steps, the heights of check box, radio
// button and progress bar, and a label's "Invert" colour on a controller that has none. A font
// face that is not installed shows as empty here; the caller applies the fallback face. A group of
// objects shows where it lies ("Left" and "Top", which move the group) and its size ("Width" and
// "Height", read-only: its members give it).
InspectorRows BuildObjectRows(DiagramControl& object, const RowEnvironment& env);

// ----- several objects --------------------------------------------------------------------------

// "nil": no common value (and the value of an event without routine).
inline const QString kNoCommonValue = QStringLiteral("nil");

// The value text of one object's property named by key, or empty when its kind has none.
QString GetObjectPropertyText(const DiagramControl& object, const QString& key, double gridX, double gridY);
// The text every object of the selection gives for the key, the first non-empty one setting it;
// "nil" as soon as one differs.
QString GetCommonPropertyText(const std::vector<DiagramControl*>& selection, const QString& key, double gridX,
                              double gridY);
// The rows of the properties that every selected object of the twelve kinds has, in property-id
// order, each with the value they share.
InspectorRows BuildSelectionRows(const std::vector<DiagramControl*>& selection, const RowEnvironment& env);

// ----- screens ----------------------------------------------------------------------------------

// "Name", "StartScreen", "ShowGrid", "Static", "Orientation", "Color", "GridColor".
InspectorRows BuildScreenRows(const TMyScreen& screen);

// The fields behind rows that several kinds share, or nullptr for a kind without them:
// "Corner Radius" (rounded button, rounded box, check box, progress bar), "Checked" (check box,
// radio button), "Rounded" (check box, progress bar).
int* CornerRadiusOf(DiagramControl& object);
bool* CheckedOf(DiagramControl& object);
bool* RoundedOf(DiagramControl& object);

} // namespace pw
