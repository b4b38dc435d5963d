// The editing rules of the inspectors without widgets: each row's accepted, corrected and refused
// values as (row, input, object) -> (object, row text, messages, undo steps), every message text
// included; the same rules over a selection of several objects (one pass, one message per
// refused object, one undo step); the event rows; the font fallback; the screen inspector's
// start-screen and name rules.
#include "designer/InspectorModel.h"
#include "model/NameHelpers.h"
#include "model/objects/DisplayObjects.h"
#include "model/Project.h"
#include "model/settings/ProgramSettings.h"
#include "model/settings/SettingsController.h"
#include "platform/FakeDialogs.h"

#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace pw {
namespace {

// Appended to both Max Length warnings. It begins with "\n\r" (line feed, then carriage return)
// and is kept word for word, because the cases compare message texts exactly.
const QString kNote =
    QStringLiteral("\n\rAs a result your caption might not be display correctly. For more information check\n\r"
                   "Help-> Panelwright IDE -> Component Properties -> Max Length Note (bottom of the page).");

// A project of one screen with an inspector over it.
struct Inspect {
    // Sets the target display to width x height (128 x 64 unless given) before adding the one
    // screen. It refreshes the display context so that new objects pick up that size. The fakes
    // are cleared at the end, so nothing shown during setup counts as a message.
    explicit Inspect(int width = 128, int height = 64)
    {
        TargetConfig t = controller.target();
        t.DisplayWidth = width;
        t.DisplayHeight = height;
        controller.SetTarget(t);
        project.AddScreen();
        project.RefreshDisplayContext();
        model.SetScreenFonts({QStringLiteral("Tahoma"), QStringLiteral("Verdana")});
        dialogs.fake.clear();
    }
    // All objects and undo steps go to the current screen's diagram.
    TatDiagram& diagram() const { return *project.CurrentScreen()->Diagram; }
    // Block objects are moved to 10,10 and keep their default size, so a box's starting geometry
    // reads "10,10 30x15" in the cases. Non-block objects such as lines keep their own points.
    DiagramControl* Add(ObjectKind kind, const QString& name)
    {
        auto object = CreateDisplayObject(kind, *project.displayContext());
        object->Name = name;
        if (object->IsBlock())
            static_cast<Block*>(object.get())
                ->SetBounds(10, 10, static_cast<Block*>(object.get())->Width(),
                            static_cast<Block*>(object.get())->Height());
        return diagram().AddControl(std::move(object));
    }
    // Selects the objects and builds the rows as the surface would.
    void Select(const std::vector<DiagramControl*>& objects)
    {
        diagram().UnselectAll();
        for (DiagramControl* c : objects)
            diagram().Select(c);
        if (objects.size() == 1)
            model.FillObjectInspector(objects.front());
        else
            model.BuildSelectionInspector();
        dialogs.fake.clear();
        project.MarkSaved();
        undoBase = diagram().undoStack().Count();
    }
    // Counts the undo steps added since the last Select.
    int UndoSteps() const { return diagram().undoStack().Count() - undoBase; }
    // Gives the instruction text of each fake dialog shown, in the order shown.
    QStringList Messages() const
    {
        QStringList out;
        for (const auto& shown : dialogs.fake.shown)
            out << shown.instruction;
        return out;
    }

    // Members are built in declaration order. dialogs comes first, so fakes are in place before
    // anything can show a dialog. The project is built from the controller's settings. attached_
    // runs SetProject during construction, before the host, routines and model that use the
    // project exist. Reordering these members changes that sequence.
    ScopedFakeDialogs dialogs;
    ProgramSettings settings;
    SettingsController controller{settings};
    Project project{controller.settings()};
    const bool attached_ = (controller.SetProject(&project), true);
    InspectorHost host;
    EventRoutineService routines{project};
    ObjectInspectorModel model{project, host, routines};
    int undoBase = 0;
};

// An unchecked cast; use it only on block objects.
Block& B(DiagramControl* c)
{
    return *static_cast<Block*>(c);
}

// One row of the rule table. The object kind; setup, run before selection; the row caption and the
// typed input; a formatter of the object's state with the expected result; the row's text after
// the commit; the exact messages; and the number of undo steps. marksWithoutUndo is for commits
// that mark the project modified while adding no undo step.
struct RuleCase {
    ObjectKind kind;
    std::function<void(DiagramControl&)> setup;
    const char* row;
    const char* input;
    std::function<QString(DiagramControl&)> state;
    const char* expectedState;
    const char* expectedRow;
    QStringList messages;
    int undoSteps;
    bool marksWithoutUndo = false; // modified, though nothing changed
};

// Formats a block as "left,top widthxheight", for example "10,10 30x15".
QString Geometry(DiagramControl& c)
{
    const QRectF r = c.Bounds();
    return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}
// Formats a line as "X0,Y0-X1,Y1". A new line reads "0,0-5,5" in the cases.
QString LinePoints(DiagramControl& c)
{
    auto& l = static_cast<DiagramLine&>(c);
    return QStringLiteral("%1,%2-%3,%4").arg(l.X0).arg(l.Y0).arg(l.X1).arg(l.Y1);
}
// Formats "caption/max length". A new button reads "Text/0".
QString CaptionAndLength(DiagramControl& c)
{
    return c.TextCells[0].Text + u'/' + QString::number(static_cast<TDgrTextBlock&>(c).MaxLength());
}
// Formats "start-end". A new text object reads "32-127".
QString CharRange(DiagramControl& c)
{
    auto& t = static_cast<TDgrTextBlock&>(c);
    return QStringLiteral("%1-%2").arg(t.StartChar).arg(t.EndChar);
}
// A new rounded box has a corner radius of 3.
QString Corner(DiagramControl& c)
{
    return QString::number(static_cast<TDgrBoxRound&>(c).CornerRadius);
}
// Formats "min..max@position". A new bar reads "0..100@50".
QString Bar(DiagramControl& c)
{
    auto& b = static_cast<TDgrProgressBar&>(c);
    return QStringLiteral("%1..%2@%3").arg(b.MinPos()).arg(b.MaxPos()).arg(b.Position());
}
QString NameOf(DiagramControl& c)
{
    return c.Name;
}
// Writes a flag as "on" or "off" so that several flags can be compared in one string.
QString Flag(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}
QString ActiveOf(DiagramControl& c)
{
    return Flag(AsDisplayObject(&c)->IsActive());
}
QString PressColorOf(DiagramControl& c)
{
    return Flag(static_cast<TDgrTextButton&>(c).PressColorEnabled);
}
QString AlignOf(DiagramControl& c)
{
    return TextAlignmentNames().value(static_cast<TDgrTextButton&>(c).TextAlign());
}
QString FontColorOf(DiagramControl& c)
{
    // "none" when the label holds no colour choice; otherwise the colour's integer value, so
    // "Clear" shows as "0".
    const std::optional<TGLCDColor> color = static_cast<TDgrLabel&>(c).FontColorChoice();
    return color ? QString::number(int(*color)) : QStringLiteral("none");
}
// Percentage, position and rounded corners of a progress bar.
QString BarShows(DiagramControl& c)
{
    // Formats percentage/position/rounded; a new bar reads "on/on/on".
    auto& b = static_cast<TDgrProgressBar&>(c);
    return Flag(b.ShowPercentage()) + u'/' + Flag(b.ShowPosition()) + u'/' + Flag(b.Rounded);
}
// Setup for cases that use a new object as it is.
void Nothing(DiagramControl&) {}

// The message every numeric row gives for non-numeric input.
const QString kNumeric = QStringLiteral("You must enter numeric value.");

TEST(InspectorRules, EveryRowAcceptsCorrectsAndRefusesAsItsRuleSays)
{
    // Returns a setup that gives a text object the maximum length n before selection.
    const auto withMaxLength = [](int n) {
        return [n](DiagramControl& c) { static_cast<TDgrTextBlock&>(c).SetMaxLength(n); };
    };
    // A 40 x 20 box puts the corner limit at 8: 2 x 8 + 2 = 18 is within 19, while 2 x 9 + 2 = 20
    // is not.
    const auto roundBox40x20 = [](DiagramControl& c) { B(&c).SetBounds(10, 10, 40, 20); };
    // Raises the bar's minimum to 10 while the position stays 50, so a position of 5 falls below
    // the minimum.
    const auto barMin10 = [](DiagramControl& c) { static_cast<TDgrProgressBar&>(c).SetMinPos(10); };
    // Worked numbers on the 128 x 64 display: a 15-high box with Top 60 stops at 64 - 15 = 49,
    // Height 60 from top 10 stops at 64 - 10 = 54, and a bar with Width 200 from left 10 gets 117.
    // A new line's Second Left of 200 stops at 127. A First Left of 300 is refused here at 255,
    // though a wider display takes it. An empty label caption is stored and shown as a single
    // space.
    const RuleCase cases[] = {
        // Position: beyond the display -> 5 inside the edge, and then where all the target draws
        // (a button's outer frame one pixel around it) stays on the display; negative -> 1;
        // letters refused.
        {ObjectKind::Button, Nothing, "Left", "500", Geometry, "97,10 30x15", "97", {}, 1},
        {ObjectKind::Box, Nothing, "Top", "60", Geometry, "10,49 30x15", "49", {}, 1},
        {ObjectKind::Box, Nothing, "Height", "60", Geometry, "10,10 30x54", "54", {}, 1},
        {ObjectKind::ProgressBar, Nothing, "Width", "200", Geometry, "10,10 117x8", "117", {}, 1},
        {ObjectKind::Button, Nothing, "Left", "-3", Geometry, "1,10 30x15", "1", {}, 1},
        {ObjectKind::Button, Nothing, "Top", "20", Geometry, "10,20 30x15", "20", {}, 1},
        {ObjectKind::Button, Nothing, "Top", "abc", Geometry, "10,10 30x15", "10", {kNumeric}, 0},
        {ObjectKind::Box, Nothing, "Width", "40", Geometry, "10,10 40x15", "40", {}, 1},
        {ObjectKind::Box, Nothing, "Width", "0", Geometry, "10,10 1x15", "1", {}, 1},
        {ObjectKind::Box,
         Nothing,
         "Height",
         "70000",
         Geometry,
         "10,10 30x15",
         "15",
         {QStringLiteral("Value can not be greater than 65535.")},
         0},
        {ObjectKind::Box, Nothing, "Width", "wide", Geometry, "10,10 30x15", "30", {kNumeric}, 0},
        // Radius: a circle 2r + 1 across; the row keeps the radius.
        {ObjectKind::Circle, Nothing, "Radius", "10", Geometry, "10,10 21x21", "10", {}, 1},
        {ObjectKind::Circle,
         Nothing,
         "Radius",
         "0",
         Geometry,
         "10,10 21x21",
         "10",
         {QStringLiteral("Value can not be less then or equal to zero.")},
         0},
        {ObjectKind::Circle,
         Nothing,
         "Radius",
         "70000",
         Geometry,
         "10,10 21x21",
         "10",
         {QStringLiteral("Value can not be greater than 65535.")},
         0},
        // Line points, on a display of at most 255 x 255.
        {ObjectKind::Line, Nothing, "Second Top", "40", LinePoints, "0,0-5,40", "40", {}, 1},
        {ObjectKind::Line, Nothing, "Second Left", "200", LinePoints, "0,0-127,5", "127", {}, 1},
        {ObjectKind::Line,
         Nothing,
         "First Left",
         "300",
         LinePoints,
         "0,0-5,5",
         "0",
         {QStringLiteral("Value can not be greater than 255.")},
         0},
        {ObjectKind::Line,
         Nothing,
         "First Left",
         "-1",
         LinePoints,
         "0,0-5,5",
         "0",
         {QStringLiteral("Value can not be less then zero.")},
         0},
        {ObjectKind::Line, Nothing, "First Top", "x", LinePoints, "0,0-5,5", "0", {kNumeric}, 0},
        // Caption and maximum length: stored, with a warning where they disagree.
        {ObjectKind::Button,
         withMaxLength(10),
         "Caption",
         "Twelve chars",
         CaptionAndLength,
         "Twelve chars/10",
         "Twelve chars",
         {QStringLiteral("Number of characters in caption (12) are greater than Max Length value (10) .") + kNote},
         1},
        {ObjectKind::Label, Nothing, "Caption", "", CaptionAndLength, " /0", " ", {}, 1},
        {ObjectKind::Button,
         Nothing,
         "Max Length",
         "2",
         CaptionAndLength,
         "Text/2",
         "2",
         {QStringLiteral(
              "You are setting Max Length (2) value lower then number of characters in object's caption (4) .") +
          kNote},
         1},
        {ObjectKind::Button, withMaxLength(3), "Max Length", "0", CaptionAndLength, "Text/0", "0", {}, 1},
        {ObjectKind::Button,
         Nothing,
         "Max Length",
         "-1",
         CaptionAndLength,
         "Text/0",
         "0",
         {QStringLiteral("Value can not be less then zero.")},
         0},
        {ObjectKind::Button,
         Nothing,
         "Max Length",
         "65536",
         CaptionAndLength,
         "Text/0",
         "0",
         {QStringLiteral("Value can not be greater than 65535.")},
         0},
        // Character range.
        {ObjectKind::Button, Nothing, "Start Char", "40", CharRange, "40-127", "40", {}, 1},
        {ObjectKind::Button,
         Nothing,
         "Start Char",
         "200",
         CharRange,
         "32-127",
         "32",
         {QStringLiteral("Start Char value can not be greater than End Char value.")},
         0},
        {ObjectKind::Button,
         Nothing,
         "Start Char",
         "-1",
         CharRange,
         "32-127",
         "32",
         {QStringLiteral("Start Char can not be negative value.")},
         0},
        {ObjectKind::Button,
         Nothing,
         "Start Char",
         "256",
         CharRange,
         "32-127",
         "32",
         {QStringLiteral("Start Char can not be greater than 255.")},
         0},
        {ObjectKind::Label,
         Nothing,
         "End Char",
         "-1",
         CharRange,
         "32-127",
         "127",
         {QStringLiteral("End Char can not be negative value.")},
         0},
        {ObjectKind::Label,
         Nothing,
         "End Char",
         "256",
         CharRange,
         "32-127",
         "127",
         {QStringLiteral("End Char can not be greater than 255.")},
         0},
        {ObjectKind::Label,
         Nothing,
         "End Char",
         "20",
         CharRange,
         "32-127",
         "127",
         {QStringLiteral("End Char value can not be lower then Start Char value.")},
         0},
        // Corner radius of a rounded box 40 x 20: 2r + 2 must stay within 19.
        {ObjectKind::BoxRound, roundBox40x20, "Corner Radius", "8", Corner, "8", "8", {}, 1},
        {ObjectKind::BoxRound,
         roundBox40x20,
         "Corner Radius",
         "9",
         Corner,
         "3",
         "3",
         {QStringLiteral("Value can not be greater than (8) for this object.")},
         0},
        {ObjectKind::BoxRound,
         roundBox40x20,
         "Corner Radius",
         "0",
         Corner,
         "3",
         "3",
         {QStringLiteral("Value can not be less then or equal to zero.")},
         0},
        {ObjectKind::BoxRound, roundBox40x20, "Corner Radius", "r", Corner, "3", "3", {kNumeric}, 0},
        // Progress bar range: the position follows a limit that passes it.
        {ObjectKind::ProgressBar, Nothing, "Min", "60", Bar, "60..100@60", "60", {}, 1},
        {ObjectKind::ProgressBar, Nothing, "Max", "40", Bar, "0..40@40", "40", {}, 1},
        {ObjectKind::ProgressBar,
         Nothing,
         "Min",
         "100",
         Bar,
         "0..100@50",
         "0",
         {QStringLiteral("Minimum numeric value can not be greater than or equal to maximum numeric value.")},
         0},
        {ObjectKind::ProgressBar,
         Nothing,
         "Min",
         "-1",
         Bar,
         "0..100@50",
         "0",
         {QStringLiteral("Can not input negative numeric value.")},
         0},
        {ObjectKind::ProgressBar,
         Nothing,
         "Max",
         "0",
         Bar,
         "0..100@50",
         "100",
         {QStringLiteral("Maximum numeric value can not be lower then or equal to minimum numeric value.")},
         0},
        {ObjectKind::ProgressBar,
         Nothing,
         "Max",
         "70000",
         Bar,
         "0..100@50",
         "100",
         {QStringLiteral("Maximum numeric value can not be greater than 65535.")},
         0},
        {ObjectKind::ProgressBar,
         Nothing,
         "Position",
         "101",
         Bar,
         "0..100@50",
         "50",
         {QStringLiteral("Position numeric value can not be greater than maximum numeric value.")},
         0},
        {ObjectKind::ProgressBar,
         Nothing,
         "Position",
         "70000",
         Bar,
         "0..100@50",
         "50",
         {QStringLiteral("Position numeric value can not be greater than 65535.")},
         0},
        {ObjectKind::ProgressBar,
         barMin10,
         "Position",
         "5",
         Bar,
         "10..100@50",
         "50",
         {QStringLiteral("Position numeric value can not be lower then minimum numeric value.")},
         0},
        {ObjectKind::ProgressBar,
         Nothing,
         "Position",
         "-5",
         Bar,
         "0..100@50",
         "50",
         {QStringLiteral("Can not input negative numeric value.")},
         0},
        // Names: an unused identifier is taken; anything else silently keeps the old name, and
        // marks the project modified all the same, but for the name the object has.
        {ObjectKind::Button, Nothing, "Name", "Start", NameOf, "Start", "Start", {}, 1},
        {ObjectKind::Button, Nothing, "Name", "1st", NameOf, "Obj", "Obj", {}, 0, true},
        {ObjectKind::Button, Nothing, "Name", "SCREEN1", NameOf, "Obj", "Obj", {}, 0, true},
        {ObjectKind::Button, Nothing, "Name", "Obj", NameOf, "Obj", "Obj", {}, 0},
        // The accepted values of rows no other test commits: each reaches its own property.
        {ObjectKind::ProgressBar, Nothing, "Position", "70", Bar, "0..100@70", "70", {}, 1},
        {ObjectKind::Label, Nothing, "End Char", "200", CharRange, "32-200", "200", {}, 1},
        {ObjectKind::Button, Nothing, "Active", "False", ActiveOf, "off", "False", {}, 1},
        {ObjectKind::Button, Nothing, "Press Color", "Disabled", PressColorOf, "off", "Disabled", {}, 1},
        {ObjectKind::Button, Nothing, "Text Align", "_taLeft", AlignOf, "_taLeft", "_taLeft", {}, 1},
        {ObjectKind::Label, Nothing, "Font Color", "Clear", FontColorOf, "0", "Clear", {}, 1},
        {ObjectKind::ProgressBar, Nothing, "Show Percentage", "False", BarShows, "off/on/on", "False", {}, 1},
        {ObjectKind::ProgressBar, Nothing, "Show Position", "False", BarShows, "on/off/on", "False", {}, 1},
        {ObjectKind::ProgressBar, Nothing, "Rounded", "False", BarShows, "on/on/off", "False", {}, 1},
    };
    // Each case gets a fresh project and inspector, so no state carries over from one case to the
    // next. Setup runs before Select, so the rows are built from the prepared object.
    for (const RuleCase& c : cases) {
        Inspect s;
        DiagramControl* object = s.Add(c.kind, QStringLiteral("Obj"));
        c.setup(*object);
        s.Select({object});
        const QString label = QStringLiteral("%1 <- %2").arg(QLatin1String(c.row), QLatin1String(c.input));
        // Commits the row through the model as if the user had typed the input, then checks the
        // object, the row text, the messages and the undo steps.
        s.model.CommitRow(QLatin1String(c.row), QLatin1String(c.input));
        EXPECT_EQ(c.state(*object), QLatin1String(c.expectedState)) << label.toStdString();
        EXPECT_EQ(s.model.RowText(QLatin1String(c.row)), QLatin1String(c.expectedRow)) << label.toStdString();
        EXPECT_EQ(s.Messages(), c.messages) << label.toStdString();
        EXPECT_EQ(s.UndoSteps(), c.undoSteps) << label.toStdString();
        // The project counts as modified exactly when the commit added an undo step, or when the
        // case expects a mark without one. A refused name such as "1st" marks the project;
        // re-entering the current name does not.
        EXPECT_EQ(s.project.IsModified(), c.undoSteps > 0 || c.marksWithoutUndo) << label.toStdString();
    }
}

// Every row the grid lets the user edit, of every kind, of a group and of a selection of one
// object, has a rule in the table or is an event row (committed as a routine name); and the table
// holds each row once, and no row that the inspector never shows.
TEST(InspectorRules, TheRuleTableCoversEveryEditableRow)
{
    // One object of each kind on a single screen. Their rows, their rows as a selection of one,
    // and a group's rows make up every row the grid can show.
    Inspect s;
    std::vector<DiagramControl*> objects;
    for (int kind = 0; kind < kObjectKindCount; ++kind)
        objects.push_back(s.Add(ObjectKind(kind), QStringLiteral("Obj%1").arg(kind)));
    // Only the fonts are taken from the model; the other settings of the environment stay at their
    // defaults.
    RowEnvironment env;
    env.ScreenFonts = s.model.ScreenFonts();
    std::vector<InspectorRows> shown;
    for (DiagramControl* object : objects) {
        shown.push_back(BuildObjectRows(*object, env));
        shown.push_back(BuildSelectionRows({object}, env));
    }
    s.diagram().UnselectAll();
    s.diagram().Select(objects[0]);
    s.diagram().Select(objects[1]);
    // Selects the first two objects so that GroupSelection has a group whose rows can be built.
    shown.push_back(BuildObjectRows(*s.diagram().GroupSelection(), env));

    // Keyed by id. emplace keeps the first caption seen for an id, so a reused id is listed once.
    std::map<int, std::string> editable; // id -> caption
    // Only rows the user can type into or pick from count: text, combo and font-name rows that are
    // not read-only. Buttons, font style and group rows are left out.
    for (const InspectorRows& rows : shown)
        for (const InspectorRow* row : FlattenRows(rows))
            if (!row->ReadOnly &&
                (row->Kind == RowKind::Text || row->Kind == RowKind::Combo || row->Kind == RowKind::FontName))
                editable.emplace(row->Id, row->Caption.toStdString());
    // Each editable row needs a rule, or must be an event row. The test names any row that has
    // neither by its caption.
    std::vector<std::string> withoutRule;
    for (const auto& [id, caption] : editable)
        if (!RuleOfRow(id) && !IsEventRow(id))
            withoutRule.push_back(caption);
    EXPECT_EQ(withoutRule, std::vector<std::string>());

    // The rule table may not hold an id twice, nor an id that no built row offers for editing.
    const std::vector<int> ruled = RuleRowIds();
    EXPECT_EQ(std::set<int>(ruled.begin(), ruled.end()).size(), ruled.size()) << "a row with two rules";
    std::vector<int> neverEdited;
    for (int id : ruled)
        if (!editable.count(id))
            neverEdited.push_back(id);
    EXPECT_EQ(neverEdited, std::vector<int>());
}

TEST(InspectorRules, ChoicesSetTheirPropertyOnCommit)
{
    Inspect s;
    DiagramControl* box = s.Add(ObjectKind::Box, QStringLiteral("Box1"));
    s.Select({box});
    s.model.CommitRow(QStringLiteral("Visible"), QStringLiteral("False"));
    s.model.CommitRow(QStringLiteral("Transparent"), QStringLiteral("True"));
    s.model.CommitRow(QStringLiteral("Static"), QStringLiteral("True"));
    EXPECT_FALSE(AsDisplayObject(box)->IsVisible());
    EXPECT_TRUE(B(box).Transparent);
    EXPECT_TRUE(AsDisplayObject(box)->Static_);
    // One undo step per commit.
    EXPECT_EQ(s.UndoSteps(), 3);

    DiagramControl* check = s.Add(ObjectKind::CheckBox, QStringLiteral("Check1"));
    s.Select({check});
    s.model.CommitRow(QStringLiteral("Checked"), QStringLiteral("False"));
    s.model.CommitRow(QStringLiteral("Text Align"), QStringLiteral("_taRight"));
    s.model.CommitRow(QStringLiteral("Font Size"), QStringLiteral("12"));
    s.model.CommitRow(QStringLiteral("Font Name"), QStringLiteral("Verdana"));
    EXPECT_FALSE(static_cast<TDgrCheckBox*>(check)->Checked);
    EXPECT_EQ(static_cast<TDgrCheckBox*>(check)->TextAlign(), _taRight);
    EXPECT_EQ(check->TextCells[0].Font.Size, 12);
    EXPECT_EQ(check->TextCells[0].Font.Name, QStringLiteral("Verdana"));
    // Choices and font rows accepted without a message.
    EXPECT_TRUE(s.Messages().isEmpty());

    // While the resource collection is open the font rows leave the objects alone.
    s.project.SetResourceCollectionShown(true);
    s.model.CommitRow(QStringLiteral("Font Name"), QStringLiteral("Tahoma"));
    EXPECT_EQ(check->TextCells[0].Font.Name, QStringLiteral("Verdana"));
}

TEST(InspectorRules, LinePointsUpTo65535OnAWideDisplayAndPenWidthOfASelection)
{
    // On a 320 x 240 display a line point may go past 255; the upper limit becomes 65535.
    Inspect s(320, 240);
    DiagramControl* a = s.Add(ObjectKind::Line, QStringLiteral("Line1"));
    DiagramControl* b = s.Add(ObjectKind::Line, QStringLiteral("Line2"));
    s.Select({a});
    s.model.CommitRow(QStringLiteral("First Left"), QStringLiteral("300"));
    EXPECT_EQ(static_cast<DiagramLine*>(a)->X0, 300);
    s.model.CommitRow(QStringLiteral("First Left"), QStringLiteral("70000"));
    EXPECT_EQ(s.Messages(), QStringList{QStringLiteral("Value can not be greater than 65535.")});

    s.Select({a, b});
    s.model.CommitRow(QStringLiteral("Pen Width"), QStringLiteral("0"));
    // The refusal is shown once per line, twice here, and adds no undo step. That is why the
    // accepted width below leaves exactly one step.
    EXPECT_EQ(s.Messages(), (QStringList(2, QStringLiteral("Line width can not be zero or negative value."))));
    s.model.CommitRow(QStringLiteral("Pen Width"), QStringLiteral("3"));
    EXPECT_EQ(static_cast<DiagramLine*>(a)->Pen.Width, 3);
    EXPECT_EQ(static_cast<DiagramLine*>(b)->Pen.Width, 3);
    // A single step covers the new pen width of both lines.
    EXPECT_EQ(s.UndoSteps(), 1);
}

// ----- several objects ------------------------------------------------------------------------------------------

TEST(InspectorRules, ACorrectedValueReachesEveryObjectOnceInOneUndoStep)
{
    Inspect s;
    DiagramControl* a = s.Add(ObjectKind::Button, QStringLiteral("A"));
    DiagramControl* b = s.Add(ObjectKind::Box, QStringLiteral("B"));
    s.Select({a, b});
    // 500 is past the 128-pixel display for both objects, so each is corrected by its own rule.
    s.model.CommitRow(QStringLiteral("Left"), QStringLiteral("500"));
    // Each stops where what the target draws of it meets the display's right edge; the row
    // shows where the last one stopped.
    EXPECT_EQ(B(a).Left(), 97);
    // A 30-wide box stops at 128 - 30 = 98; the button stops one pixel earlier, at 97.
    EXPECT_EQ(B(b).Left(), 98);
    EXPECT_EQ(s.model.RowText(QStringLiteral("Left")), QStringLiteral("98"));
    EXPECT_TRUE(s.Messages().isEmpty());
    EXPECT_EQ(s.UndoSteps(), 1);
    // A multi-object commit is recorded under this name.
    EXPECT_EQ(s.diagram().UndoActionName(), QStringLiteral("Inspector change"));
}

TEST(InspectorRules, ARefusedValueIsToldOncePerObjectAndChangesNothing)
{
    Inspect s;
    DiagramControl* a = s.Add(ObjectKind::Box, QStringLiteral("A"));
    DiagramControl* b = s.Add(ObjectKind::Box, QStringLiteral("B"));
    B(b).SetWidth(50);
    s.Select({a, b});
    // Widths of 30 and 50 differ, so the row starts empty.
    ASSERT_EQ(s.model.RowText(QStringLiteral("Width")), QString()); // widths differ
    s.model.CommitRow(QStringLiteral("Width"), QStringLiteral("wide"));
    // Both objects refuse the text, one message each.
    EXPECT_EQ(s.Messages(), QStringList(2, kNumeric));
    EXPECT_EQ(s.model.RowText(QStringLiteral("Width")), QStringLiteral("wide")); // nothing kept to put back
    EXPECT_EQ(B(a).Width(), 30);
    EXPECT_EQ(B(b).Width(), 50);
    EXPECT_EQ(s.UndoSteps(), 0);
}

TEST(InspectorRules, AStoppingRuleLeavesTheFollowingObjectsAlone)
{
    Inspect s;
    DiagramControl* a = s.Add(ObjectKind::Button, QStringLiteral("A"));
    DiagramControl* b = s.Add(ObjectKind::Button, QStringLiteral("B"));
    // Only B has an End Char above 200. A keeps 127, so A refuses Start Char 200.
    static_cast<TDgrTextBlock*>(b)->EndChar = 250;
    s.Select({a, b});
    s.model.CommitRow(QStringLiteral("Start Char"), QStringLiteral("200"));
    // A single message: once A refuses, the commit stops and B is never tried, even though B would
    // take 200.
    EXPECT_EQ(s.Messages(), QStringList{QStringLiteral("Start Char value can not be greater than End Char value.")});
    EXPECT_EQ(static_cast<TDgrTextBlock*>(b)->StartChar, 32);
}

TEST(InspectorRules, NoChangeReachesAnObjectAfterOneOnALockedLayer)
{
    Inspect s;
    s.diagram().AddLayer(QStringLiteral("Locked"));
    // Layer 1 is locked. B goes on it; A and C stay on the default layer.
    s.diagram().Layers[1].Editable = false;
    DiagramControl* a = s.Add(ObjectKind::Box, QStringLiteral("A"));
    DiagramControl* b = s.Add(ObjectKind::Box, QStringLiteral("B"));
    DiagramControl* c = s.Add(ObjectKind::Box, QStringLiteral("C"));
    b->Layer = 1;
    s.Select({a, b, c});
    s.model.CommitRow(QStringLiteral("Top"), QStringLiteral("20"));
    EXPECT_EQ(B(a).Top(), 20);
    // B is on the locked layer. C comes after B in the selection and also keeps its Top, so the
    // commit stops at the first locked object without a message.
    EXPECT_EQ(B(b).Top(), 10);
    EXPECT_EQ(B(c).Top(), 10);
    s.model.CommitRow(QStringLiteral("Static"), QStringLiteral("True"));
    EXPECT_TRUE(AsDisplayObject(a)->Static_);
    EXPECT_FALSE(AsDisplayObject(c)->Static_);
    // Part of the selection refused the choice, so the row shows False again.
    EXPECT_EQ(s.model.RowText(QStringLiteral("Static")), QStringLiteral("False")); // the choice was not taken
    EXPECT_TRUE(s.Messages().isEmpty());
}

TEST(InspectorRules, FontSizeForThreeLabelsAndFontStyleForAll)
{
    Inspect s;
    std::vector<DiagramControl*> labels;
    for (const char* name : {"L1", "L2", "L3"})
        labels.push_back(s.Add(ObjectKind::Label, QLatin1String(name)));
    s.Select(labels);
    s.model.CommitRow(QStringLiteral("Font Size"), QStringLiteral("120"));
    for (DiagramControl* l : labels)
        EXPECT_EQ(l->TextCells[0].Font.Size, 120);
    // RestoreTexts keeps the committed text, 120, for the row.
    EXPECT_EQ(s.model.RestoreTexts.value(QStringLiteral("Font Size")), QStringLiteral("120"));
    s.model.FontStyleClicked(fsBold | fsItalic);
    s.model.FontStyleClicked(fsBold | fsItalic); // the same set again changes nothing
    for (DiagramControl* l : labels)
        EXPECT_EQ(l->TextCells[0].Font.Style, fsBold | fsItalic);
    // One step for the font size and one for the first style click. The repeated click with the
    // same set adds none.
    EXPECT_EQ(s.UndoSteps(), 2);
}

// ----- events and fonts -------------------------------------------------------------------------------------------

TEST(InspectorRules, EventRowsStoreCheckedRoutineNames)
{
    Inspect s;
    DiagramControl* button = s.Add(ObjectKind::Button, QStringLiteral("Button1"));
    s.Select({button});
    // A new valid routine name is stored on the object and added to the project's handler list.
    s.model.CommitRow(QStringLiteral("OnClick"), QStringLiteral("StartClick"));
    EXPECT_EQ(AsDisplayObject(button)->OnClick, QStringLiteral("StartClick"));
    EXPECT_TRUE(s.project.HandlerNames().contains(QStringLiteral("StartClick")));
    // Every event row offers the updated handler list.
    EXPECT_EQ(s.model.Row(QStringLiteral("OnUp"))->Items, s.project.HandlerNames());
    // An event commit is recorded under the event's name.
    EXPECT_EQ(s.diagram().UndoActionName(), QStringLiteral("OnClick"));

    // Not an identifier, or a name in use: silently back to the previous name.
    for (const char* refused : {"1st", "button1", "screen1"}) {
        // "1st" is not an identifier, "button1" matches the object's own name in another case, and
        // "screen1" matches the screen's name. Each leaves the previous routine with no message.
        s.model.CommitRow(QStringLiteral("OnClick"), QLatin1String(refused));
        EXPECT_EQ(AsDisplayObject(button)->OnClick, QStringLiteral("StartClick")) << refused;
        EXPECT_EQ(s.model.RowText(QStringLiteral("OnClick")), QStringLiteral("StartClick")) << refused;
    }
    EXPECT_TRUE(s.Messages().isEmpty());

    // A double-click on an empty event row names the object's routine after it.
    s.model.RowDoubleClicked(QStringLiteral("OnPress"));
    // The name is the object's name followed by the event's name.
    EXPECT_EQ(AsDisplayObject(button)->OnPress, QStringLiteral("Button1OnPress"));
    EXPECT_EQ(s.model.RowText(QStringLiteral("OnPress")), QStringLiteral("Button1OnPress"));

    // Clearing a row clears the object's event; the routine's name stays listed.
    s.model.CommitRow(QStringLiteral("OnClick"), QString());
    EXPECT_EQ(AsDisplayObject(button)->OnClick, QString());
    EXPECT_TRUE(s.project.HandlerNames().contains(QStringLiteral("StartClick")));
}

TEST(InspectorRules, AMissingFontFallsBackToTahomaOnceWithOneMessage)
{
    Inspect s;
    DiagramControl* button = s.Add(ObjectKind::Button, QStringLiteral("Button1"));
    button->TextCells[0].Font.Name = QStringLiteral("NoSuchFace");
    // Selects and fills directly, without Select, so the fallback message raised by filling is not
    // cleared.
    s.diagram().Select(button);
    s.model.FillObjectInspector(button);
    EXPECT_EQ(s.Messages(), QStringList{QStringLiteral("NoSuchFace Font does not exist among system fonts.\n\r"
                                                       "Reverting to default font (Tahoma)")});
    EXPECT_EQ(s.model.RowText(QStringLiteral("Font Name")), QStringLiteral("Tahoma"));
    EXPECT_EQ(button->TextCells[0].Font.Name, QStringLiteral("Tahoma"));
    // The fallback writes Tahoma into the object, and the project counts as modified.
    EXPECT_TRUE(s.project.IsModified());

    // On a locked layer the object keeps its face, and selecting it again stays quiet.
    s.diagram().AddLayer(QStringLiteral("Locked"));
    s.diagram().Layers[1].Editable = false;
    DiagramControl* locked = s.Add(ObjectKind::Label, QStringLiteral("Label1"));
    locked->Layer = 1;
    locked->TextCells[0].Font.Name = QStringLiteral("Gone");
    s.diagram().UnselectAll();
    s.diagram().Select(locked);
    s.dialogs.fake.clear();
    // The object is filled twice on a locked layer. The count of 1 shows that only the first fill
    // gives the message, and the object keeps its missing face.
    s.model.FillObjectInspector(locked);
    s.model.FillObjectInspector(locked);
    EXPECT_EQ(s.Messages().size(), 1);
    EXPECT_EQ(locked->TextCells[0].Font.Name, QStringLiteral("Gone"));
}

// ----- screens ------------------------------------------------------------------------------------------------------

struct Screens {
    // The project starts with no screens, so count screens are added. All start flags are cleared,
    // then the first screen becomes the start screen, so the flags begin as "S" followed by
    // dashes.
    Screens(int count)
    {
        for (int i = 0; i < count; ++i)
            project.AddScreen();
        for (const auto& screen : project.Screens())
            screen->StartScreen = false;
        project.Screens().front()->StartScreen = true;
    }
    // Writes one character per screen, in project order: 'S' for the start screen, '-' for any
    // other.
    QString Flags() const
    {
        QString out;
        for (const auto& screen : project.Screens())
            out += screen->StartScreen ? u'S' : u'-';
        return out;
    }
    // Members are built in the same order as in Inspect. The screen model takes no routine
    // service.
    ScopedFakeDialogs dialogs;
    ProgramSettings settings;
    SettingsController controller{settings};
    Project project{controller.settings()};
    const bool attached_ = (controller.SetProject(&project), true);
    InspectorHost host;
    ScreenInspectorModel model{project, host};
};

TEST(ScreenInspectorRules, ExactlyOneStartScreen)
{
    Screens s(3);
    s.project.SetCurrentScreen(s.project.Screens()[1].get());
    s.model.FillScreenInspector(s.project.CurrentScreen());
    // Making the second screen the start screen clears the flag on every other screen.
    s.model.CommitRow(QStringLiteral("StartScreen"), QStringLiteral("True"));
    EXPECT_EQ(s.Flags(), QStringLiteral("-S-"));
    s.model.CommitRow(QStringLiteral("StartScreen"), QStringLiteral("False"));
    // Clearing the only start screen moves the flag to the first screen, so exactly one start
    // screen remains.
    EXPECT_EQ(s.Flags(), QStringLiteral("S--"));
    EXPECT_EQ(s.project.CurrentScreen()->Diagram->UndoActionName(), QStringLiteral("StartScreen"));

    Screens one(1);
    one.model.FillScreenInspector(one.project.CurrentScreen());
    one.model.CommitRow(QStringLiteral("StartScreen"), QStringLiteral("False"));
    // A lone screen cannot stop being the start screen.
    EXPECT_EQ(one.Flags(), QStringLiteral("S"));
}

TEST(ScreenInspectorRules, NamesAreCheckedAndUndoneWithTheScreen)
{
    Screens s(2);
    // The current screen is the second one added, "Screen2". The button named "OkButton" sits on
    // the first screen.
    TMyScreen* screen = s.project.CurrentScreen();
    auto button = CreateDisplayObject(ObjectKind::Button, *s.project.displayContext());
    button->Name = QStringLiteral("OkButton");
    s.project.Screens()[0]->Diagram->AddControl(std::move(button));
    s.model.FillScreenInspector(screen);
    const QString name = screen->Name;
    // A name refused puts the old one back, and is an edit with its own undo step all the same;
    // one too long changes nothing.
    for (const QString& refused :
         {QStringLiteral("okbutton"), QStringLiteral("SCREEN1"), QStringLiteral("9lives"), QString(41, u'a')}) {
        SCOPED_TRACE(refused.toStdString());
        s.project.MarkSaved();
        const int before = screen->Diagram->undoStack().Count();
        s.model.CommitRow(QStringLiteral("Name"), refused);
        EXPECT_EQ(screen->Name, name);
        EXPECT_EQ(s.model.RowText(QStringLiteral("Name")), name);
        // Names over kMaxScreenNameLength neither mark the project nor add an undo step. Every
        // other refused name does both.
        const bool tooLong = refused.size() > kMaxScreenNameLength;
        EXPECT_EQ(screen->Diagram->undoStack().Count(), before + (tooLong ? 0 : 1));
        EXPECT_EQ(s.project.IsModified(), !tooLong);
        if (!tooLong) {
            EXPECT_EQ(screen->Diagram->UndoActionName(), QStringLiteral("Obj name"));
        }
    }
    const int steps = screen->Diagram->undoStack().Count();
    // A 40-character name is taken, so 40 is within kMaxScreenNameLength.
    s.model.CommitRow(QStringLiteral("Name"), QString(40, u'b'));
    EXPECT_EQ(screen->Name, QString(40, u'b'));
    EXPECT_EQ(screen->Diagram->UndoActionName(), QStringLiteral("Obj name"));
    EXPECT_EQ(screen->Diagram->undoStack().Count(), steps + 1);

    s.model.CommitRow(QStringLiteral("Static"), QStringLiteral("True"));
    s.model.CommitRow(QStringLiteral("ShowGrid"), QStringLiteral("True"));
    EXPECT_TRUE(screen->Diagram->Grid.Visible);
    // Undoes ShowGrid, then Static; the third Undo restores the first name.
    ASSERT_TRUE(screen->Diagram->Undo());
    ASSERT_TRUE(screen->Diagram->Undo());
    EXPECT_FALSE(screen->StaticScreen);
    ASSERT_TRUE(screen->Diagram->Undo());
    EXPECT_EQ(screen->Name, name);
    // Refused screen names show no message.
    EXPECT_TRUE(s.dialogs.fake.shown.isEmpty());
}

// A name changed in the inspectors is free for new objects and screens at once, and the new
// name is taken.
TEST(ScreenInspectorRules, RenamesReachTheNamesOfNewObjectsAndScreens)
{
    Inspect s;
    DiagramControl* first = s.Add(ObjectKind::Button, QStringLiteral("Button1"));
    s.Add(ObjectKind::Button, QStringLiteral("Button2"));
    // With Button1 and Button2 taken, the next button name is Button3.
    EXPECT_EQ(s.project.UniqueName(QStringLiteral("TDgrButton")), QStringLiteral("Button3"));
    s.Select({first});
    s.model.CommitRow(QStringLiteral("Name"), QStringLiteral("Start"));
    ASSERT_EQ(first->Name, QStringLiteral("Start"));
    // Once renamed, Button1 is free again, and the check with "START" shows the new name is taken
    // in another case.
    EXPECT_EQ(s.project.UniqueName(QStringLiteral("TDgrButton")), QStringLiteral("Button1"));
    EXPECT_TRUE(s.project.IsNameUsed(QStringLiteral("START")));

    Screens screens(2);
    TMyScreen* screen = screens.project.CurrentScreen();
    ASSERT_EQ(screen->Name, QStringLiteral("Screen2"));
    // Two screens exist, so the next screen name is Screen3.
    EXPECT_EQ(screens.project.UniqueName(QStringLiteral("TMyScreen")), QStringLiteral("Screen3"));
    screens.model.FillScreenInspector(screen);
    screens.model.CommitRow(QStringLiteral("Name"), QStringLiteral("Main"));
    ASSERT_EQ(screen->Name, QStringLiteral("Main"));
    // Renaming Screen2 frees its name at once, and the check with "main" shows the new name is
    // taken in another case.
    EXPECT_EQ(screens.project.UniqueName(QStringLiteral("TMyScreen")), QStringLiteral("Screen2"));
    EXPECT_TRUE(screens.project.IsNameUsed(QStringLiteral("main")));
}

TEST(ScreenInspectorRules, OrientationAndColours)
{
    Screens s(1);
    TMyScreen* screen = s.project.CurrentScreen();
    s.model.FillScreenInspector(screen);
    s.model.CommitRow(QStringLiteral("Orientation"), QStringLiteral("Portrait"));
    // "Portrait" is stored as orientation 1.
    EXPECT_EQ(screen->Orientation, 1);
    s.model.CommitRow(QStringLiteral("GridColor"), QStringLiteral("clRed"));
    EXPECT_EQ(screen->GridColor, clRed);
    s.model.CommitRow(QStringLiteral("Color"), QStringLiteral("no colour"));
    // An unknown colour name leaves the screen colour at silver (0xC0C0C0), and the row shows
    // "clSilver" again.
    EXPECT_EQ(screen->ScreenColor, TColor(0xC0C0C0));
    EXPECT_EQ(s.model.RowText(QStringLiteral("Color")), QStringLiteral("clSilver"));
}

} // namespace
} // namespace pw
