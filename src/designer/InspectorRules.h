#pragma once
// The object inspector's editing rules, one per row id in a table beside the table of rows: for
// one object, what an edited row accepts and writes into it, what it corrects silently, what it
// refuses with which message, and what the row shows afterwards. ObjectInspectorModel runs the
// row's rule over every selected object in turn (InspectorModel.h).
#include "designer/InspectorRows.h"

#include <QHash>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace pw {

class Block;
class DisplayObject;
class InspectorHost;
class Project;
class TDgrTextBlock;
class TDgrTextButton;

// Two-line messages of the inspectors break with a line feed followed by a carriage return.
inline const QString kMessageBreak = QStringLiteral("\n\r");
// Shows one of the inspectors' messages: an error dialog with one OK button.
void InspectorError(const QString& text);

// What a rule did to one object.
struct RuleOutcome {
    bool changed = false;           // the object took a value
    bool stop = false;              // the objects after it are left alone
    std::optional<QString> rowText; // what the row shows now
    bool marks = false;             // the project counts as modified though the object took nothing
};

// What the rules read and touch around the object, the same for every object of one edit.
struct RuleSurroundings {
    Project& project;                      // the names in use
    InspectorHost& host;                   // told of a renamed object
    QHash<QString, QString>& restoreTexts; // caption -> last accepted text
    InspectorRows& rows;                   // a rule may show a text in another row
    QString& topCaption;                   // the inspected object's name
    double gridX = 1;                      // the current screen's snap grid (0 or less counts as 1)
    double gridY = 1;
    int displayWidth = 0; // pixels
    int displayHeight = 0;
    bool fontsHeld = false; // the resource collection is open: the font rows leave objects alone
};

// One rule's view of an edit: the object, the row and the typed value, the object's kind as the
// rules ask for it, the value read as a number and as a Boolean, and the grid and display in
// diagram units.
class RuleContext {
public:
    RuleContext(DiagramControl& control, const InspectorRow& edited, const QString& typed,
                const RuleSurroundings& surroundings);

    DiagramControl& c;
    const InspectorRow& row;
    const QString& value;
    const RuleSurroundings& around;

    DisplayObject* object;        // nullptr for a group
    Block* block;                 // nullptr for a line or a group
    TDgrTextBlock* text;          // the captioned kinds
    TDgrTextButton* button;       // the kinds with a text alignment
    std::optional<qint64> number; // a decimal integer with an optional sign, blanks around it allowed
    bool isTrue;                  // the value is "True"
    double gx, gy;                // the snap grid
    int rgx, rgy;                 // the snap grid rounded, at least 1
    QRectF display;               // the display

    // Shows the message and sets the row back (to its kept text; without one the row keeps what was
    // typed); with stop, the objects after this one are left alone.
    RuleOutcome Refuse(const QString& message, bool stop = false) const;
    RuleOutcome NotNumber(bool stop = false) const;
    // How far what the target draws of the block reaches past the display's right (horizontal) or
    // bottom edge; 0 or less inside.
    double PastFarEdge(const Block& b, bool horizontal) const;
    // Moves the block along one axis until what the target draws of it is on the display. Returns
    // whether it moved.
    bool MoveAlongInside(Block& b, bool horizontal) const;
    // Shows the text in another row of the inspector (the row of that id, where shown).
    void ShowRowText(int id, const QString& rowText) const;
};

using PropertyRule = RuleOutcome (*)(RuleContext&);

// The rule of a row id, or nullptr for a row without one: the event rows take their own path
// (the event routines), and groups, "Font Style" and "Picture Name" are not committed as values.
PropertyRule RuleOfRow(int id);
// The ids with a rule, in the table's order.
std::vector<int> RuleRowIds();

// Changes the font of an object: of a block itself and of every text cell (the caption is drawn in
// its cell's font).
void SetFontOnObject(DiagramControl& c, const std::function<void(DiagramFont&)>& change);

} // namespace pw
