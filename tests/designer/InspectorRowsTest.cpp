// The inspector rows without widgets: the rows of every object kind against a golden list
// (caption, row kind, items, value), the values that depend on the grid and the controller, the
// rows and common values of a multi-selection, and the screen inspector's rows.
#include "designer/InspectorRows.h"
#include "model/objects/DisplayObjects.h"
#include "model/Screen.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace pw {
namespace {

// Builds the row environment most tests use: both grid steps set to grid, two handler names, two
// screen fonts and a controller library number. The handler list matters: an event set to
// "Button1Up" shows in its row, while one set to any other name shows nothing. With grid 2, a
// width of 40 pixels shows as "20".
RowEnvironment Env(double grid = 1, int library = 1)
{
    RowEnvironment env;
    env.GridX = env.GridY = grid;
    env.HandlerNames = {QStringLiteral("Button1Up"), QStringLiteral("DoIt")};
    env.ScreenFonts = {QStringLiteral("Tahoma"), QStringLiteral("Verdana")};
    env.ControllerLibrary = library;
    return env;
}

// Turns a row kind into the word written into the golden dump. Combo rows split into "pick" or
// "open" by PickOnly, so changing only PickOnly still changes the golden text. A kind the switch
// does not list gives an empty word.
QString KindName(const InspectorRow& row)
{
    switch (row.Kind) {
    case RowKind::Text: return QStringLiteral("text");
    case RowKind::Combo: return row.PickOnly ? QStringLiteral("pick") : QStringLiteral("open");
    case RowKind::FontName: return QStringLiteral("font name");
    case RowKind::FontStyle: return QStringLiteral("font style");
    case RowKind::Button: return QStringLiteral("button");
    case RowKind::Group: return QStringLiteral("group");
    }
    return {};
}

// Writes one line per row as "caption | kind | items | value", with items joined by commas. Each
// level of nesting adds two leading spaces, and a row's children follow it directly. Font style
// rows write the Styles number in place of Value, so their golden value is a number, never text.
void Dump(const InspectorRows& rows, int depth, QStringList& out)
{
    for (const InspectorRow& row : rows) {
        QString value = row.Value;
        if (row.Kind == RowKind::FontStyle)
            value = QString::number(row.Styles);
        out << QString(depth * 2, u' ') + row.Caption + QStringLiteral(" | ") + KindName(row) + QStringLiteral(" | ") +
                   row.Items.join(u',') + QStringLiteral(" | ") + value;
        Dump(row.Children, depth + 1, out);
    }
}

// Starts at depth 1, so even top-level rows carry two leading spaces in the golden file and sit
// below the unindented object name that the caller writes first.
QStringList Dump(const InspectorRows& rows)
{
    QStringList out;
    Dump(rows, 1, out);
    return out;
}

// Lists captions in the order FlattenRows yields them, children included. The selection tests
// compare whole lists, so both the order and the nesting of rows count.
QStringList Captions(const InspectorRows& rows)
{
    QStringList out;
    for (const InspectorRow* row : FlattenRows(rows))
        out << row->Caption;
    return out;
}

// Creates an object of the given kind in the default display context and names it. The name shows
// in the Name row and in the golden dump.
std::unique_ptr<DiagramControl> Make(ObjectKind kind, const QString& name)
{
    auto object = CreateDisplayObject(kind, DisplayContext::Default());
    object->Name = name;
    return object;
}

// An unchecked static_cast: the caller must name the type that matches the kind it created, or the
// result is undefined.
template <class T>
T& As(std::unique_ptr<DiagramControl>& p)
{
    return static_cast<T&>(*p);
}

// Every kind's rows as a new object shows them, on a grid of 1 x 1.
TEST(ObjectRows, EveryKindMatchesTheGoldenList)
{
    // Each kind paired with the name written into the dump above its rows. A new kind needs an
    // entry here and a regenerated golden file.
    static const std::pair<ObjectKind, const char*> kinds[] = {{ObjectKind::Button, "Button1"},
                                                               {ObjectKind::ButtonRound, "ButtonRound1"},
                                                               {ObjectKind::CircleButton, "CircleButton1"},
                                                               {ObjectKind::Circle, "Circle1"},
                                                               {ObjectKind::Box, "Box1"},
                                                               {ObjectKind::BoxRound, "BoxRound1"},
                                                               {ObjectKind::Line, "Line1"},
                                                               {ObjectKind::Image, "Image1"},
                                                               {ObjectKind::Label, "Label1"},
                                                               {ObjectKind::CheckBox, "CheckBox1"},
                                                               {ObjectKind::RadioButton, "RadioButton1"},
                                                               {ObjectKind::ProgressBar, "ProgressBar1"}};
    QStringList actual;
    for (const auto& [kind, name] : kinds) {
        auto object = Make(kind, QLatin1String(name));
        // The events are set only when AsDisplayObject returns an object. OnUp gets a handler name
        // the environment lists, OnDown one it does not, so the dump shows both a shown and a
        // blanked event value.
        if (auto* o = AsDisplayObject(object.get()))
            o->OnUp = QStringLiteral("Button1Up"); // listed: shown; "Missing" below is not
        if (auto* o = AsDisplayObject(object.get()))
            o->OnDown = QStringLiteral("Missing");
        actual << QLatin1String(name);
        actual << Dump(BuildObjectRows(*object, Env()));
    }
    // When the golden file is missing, the test writes the current output and fails on purpose.
    // After an intended change to the rows, delete the file, run once, and check what was written.
    const QString golden = QStringLiteral(PW_FIXTURES_DIR "/designer/object_rows.txt");
    if (!QFile::exists(golden)) {
        WriteTextLines(golden, actual);
        FAIL() << "golden written: " << golden.toStdString();
    }
    // Compares the two joined texts as single strings, so a mismatch prints both dumps in full.
    EXPECT_EQ(actual.join(u'\n').toStdString(), ReadTextLines(golden).join(u'\n').toStdString());
}

TEST(ObjectRows, SizesFollowTheGridAndAreNormalised)
{
    auto button = Make(ObjectKind::Button, QStringLiteral("Button1"));
    auto& b = As<Block>(button);
    b.SetWidth(40);
    // The Width row shows grid steps, not pixels: 40 pixels shows "40" on a 1 x 1 grid and "20" on
    // a 2 x 2 grid.
    EXPECT_EQ(FindRow(BuildObjectRows(b, Env(1)), QStringLiteral("Width"))->Value, QStringLiteral("40"));
    EXPECT_EQ(FindRow(BuildObjectRows(b, Env(2)), QStringLiteral("Width"))->Value, QStringLiteral("20"));
    b.SetWidth(5); // 2.5 steps: to the even neighbour, and the object follows
    EXPECT_EQ(FindRow(BuildObjectRows(b, Env(2)), QStringLiteral("Width"))->Value, QStringLiteral("2"));
    // Building the rows writes the snapped width back to the object: 5 pixels becomes 2 steps,
    // that is 4 pixels. Building rows is therefore not read-only.
    EXPECT_EQ(b.Width(), 4);

    auto circle = Make(ObjectKind::Circle, QStringLiteral("Circle1"));
    auto& c = As<Block>(circle);
    // A circle 21 across has radius 10, since 21 = 2 x 10 + 1. A width of 20 also shows radius 10,
    // and the circle is then resized to 21 x 21.
    for (double width : {21.0, 20.0}) {
        c.SetWidth(width);
        c.SetHeight(width);
        EXPECT_EQ(FindRow(BuildObjectRows(c, Env(1)), QStringLiteral("Radius"))->Value, QStringLiteral("10"));
        EXPECT_EQ(c.Width(), 21);
        EXPECT_EQ(c.Height(), 21);
    }
}

TEST(ObjectRows, FontSizeTextAlignFontColorAndEventsShowOnlyListedValues)
{
    auto label = Make(ObjectKind::Label, QStringLiteral("Label1"));
    label->TextCells[0].Font.Size = 16;
    // Font sizes are shown in grid steps too: 16 on a 2 x 2 grid shows "8", but only when that
    // number is in the row's list.
    EXPECT_EQ(FindRow(BuildObjectRows(*label, Env(2)), QStringLiteral("Font Size"))->Value, QStringLiteral("8"));
    label->TextCells[0].Font.Size = 18; // 9 is not offered
    EXPECT_EQ(FindRow(BuildObjectRows(*label, Env(2)), QStringLiteral("Font Size"))->Value, QString());

    // Colour code 2 shows "Invert" under library 1. Under library 2 the row shows "Draw", and the
    // object's code becomes 1, so building the rows also normalises the stored colour.
    As<TDgrLabel>(label).SetFontColorCode(2);
    const InspectorRows ks = BuildObjectRows(*label, Env(1, 1));
    EXPECT_EQ(FindRow(ks, QStringLiteral("Font Color"))->Items, (QStringList{"Draw", "Clear", "Invert"}));
    EXPECT_EQ(FindRow(ks, QStringLiteral("Font Color"))->Value, QStringLiteral("Invert"));
    const InspectorRows t6963 = BuildObjectRows(*label, Env(1, 2));
    EXPECT_EQ(FindRow(t6963, QStringLiteral("Font Color"))->Value, QStringLiteral("Draw"));
    EXPECT_EQ(As<TDgrLabel>(label).FontColorCode(), 1);

    auto check = Make(ObjectKind::CheckBox, QStringLiteral("CheckBox1"));
    As<TDgrCheckBox>(check).SetTextAlign(_taCenter);
    const InspectorRows rows = BuildObjectRows(*check, Env());
    // Centre is not in the check box's list of alignments, so the row is left empty and keeps the
    // object's value unchanged.
    EXPECT_EQ(FindRow(rows, QStringLiteral("Text Align"))->Value, QString());
    EXPECT_EQ(FindRow(rows, QStringLiteral("Text Align"))->Items, (QStringList{"_taLeft", "_taRight"}));
    // No routine: empty rows whose lists hold every routine of the project.
    EXPECT_EQ(FindRow(rows, QStringLiteral("OnClick"))->Value, QString());
    // An event row offers every handler name in the environment, whatever the object's event
    // holds.
    EXPECT_EQ(FindRow(rows, QStringLiteral("OnClick"))->Items, Env().HandlerNames);

    // A font not installed shows nothing; the inspector applies the fallback face.
    auto button = Make(ObjectKind::Button, QStringLiteral("Button1"));
    button->TextCells[0].Font.Name = QStringLiteral("NoSuchFace");
    EXPECT_EQ(FindRow(BuildObjectRows(*button, Env()), QStringLiteral("Font Name"))->Value, QString());
}

// ----- several objects ---------------------------------------------------------------------------------------

struct Selection {
    // owned keeps the objects alive; list holds the same pointers, in the order added, for
    // BuildSelectionRows.
    std::vector<std::unique_ptr<DiagramControl>> owned;
    std::vector<DiagramControl*> list;
    DiagramControl* Add(ObjectKind kind)
    {
        // Objects are named o0, o1 and so on, by how many are owned. Objects pushed straight into
        // owned shift the numbering.
        owned.push_back(Make(kind, QStringLiteral("o%1").arg(owned.size())));
        list.push_back(owned.back().get());
        return list.back();
    }
    // Always uses the default environment: grid 1 x 1 and library 1.
    InspectorRows Rows() const { return BuildSelectionRows(list, Env()); }
};

// Every row says what it stands for by its id, and its caption is the one the row table gives that
// id: the inspector's rules key on the ids, so a caption is only what the grid shows.
TEST(InspectorRowIds, EveryRowCarriesTheIdItsCaptionComesFrom)
{
    // For one set of rows, checks that every flattened row carries an id other than rowNone, that
    // its caption is exactly InspectorRowCaption of that id, and that no id appears twice in the
    // set.
    const auto check = [](const InspectorRows& rows, const QString& what) {
        QSet<int> ids;
        for (const InspectorRow* row : FlattenRows(rows)) {
            EXPECT_NE(row->Id, rowNone) << what.toStdString() << ": " << row->Caption.toStdString();
            EXPECT_EQ(InspectorRowCaption(row->Id), row->Caption) << what.toStdString();
            EXPECT_FALSE(ids.contains(row->Id)) << what.toStdString() << ": " << row->Caption.toStdString();
            ids.insert(row->Id);
        }
    };
    Selection all;
    // Covers every kind from 0 to kObjectKindCount - 1, both alone and as a selection of two
    // objects of the same kind.
    for (int k = 0; k < kObjectKindCount; ++k) {
        auto object = Make(ObjectKind(k), QStringLiteral("Object1"));
        check(BuildObjectRows(*object, Env()), ObjectKindClassName(ObjectKind(k)));
        Selection pair;
        pair.Add(ObjectKind(k));
        pair.Add(ObjectKind(k));
        check(pair.Rows(), QStringLiteral("two of ") + ObjectKindClassName(ObjectKind(k)));
    }
    GroupBlock group;
    check(BuildObjectRows(group, Env()), QStringLiteral("group"));
    check(BuildScreenRows(TMyScreen()), QStringLiteral("screen"));
    // The event rows stand for the events the routines are named after.
    EXPECT_EQ(EventOfRow(opOnUp), QStringLiteral("OnUp"));
    EXPECT_EQ(EventOfRow(opOnPress), QStringLiteral("OnPress"));
    EXPECT_EQ(EventOfRow(opCaption), QString());
}

TEST(SelectionRows, OnlyTheRowsEveryObjectHasInPropertyOrder)
{
    Selection buttonLabel;
    buttonLabel.Add(ObjectKind::Button);
    buttonLabel.Add(ObjectKind::Label);
    // Only the rows that both a button and a label have appear, in property order. Width and
    // Height are not in this list.
    EXPECT_EQ(
        Captions(buttonLabel.Rows()),
        (QStringList{"Left", "Top", "Visible", "Active", "Caption", "Max Length", "Font", "Font Name", "Font Size",
                     "Start Char", "End Char", "Font Style", "OnUp", "OnDown", "OnClick", "OnPress", "Static"}));

    Selection lineBox;
    lineBox.Add(ObjectKind::Line);
    lineBox.Add(ObjectKind::Box);
    // A line and a box share only Visible and Static.
    EXPECT_EQ(Captions(lineBox.Rows()), (QStringList{"Visible", "Static"}));

    Selection lines;
    lines.Add(ObjectKind::Line);
    lines.Add(ObjectKind::Line);
    // Two objects of the same kind keep every row of that kind, nested point rows included.
    EXPECT_EQ(Captions(lines.Rows()), (QStringList{"Pen Width", "Visible", "First Point", "First Left", "First Top",
                                                   "Second Point", "Second Left", "Second Top", "Static"}));
}

TEST(SelectionRows, CommonValuesTakeTheFirstNonEmptyTextAndEmptyWhereTheyDiffer)
{
    const auto caption = [](const QString& first, const QString& second) {
        Selection s;
        s.Add(ObjectKind::Button)->TextCells[0].Text = first;
        s.Add(ObjectKind::Button)->TextCells[0].Text = second;
        return FindRow(s.Rows(), QStringLiteral("Caption"))->Value;
    };
    // Different texts give an empty value.
    EXPECT_EQ(caption(QStringLiteral("A"), QStringLiteral("B")), QString());
    // An empty first text is skipped, so the next text, "B", becomes the common value.
    EXPECT_EQ(caption(QString(), QStringLiteral("B")), QStringLiteral("B"));
    // An empty text after the first non-empty one counts as a difference, so the value is empty.
    EXPECT_EQ(caption(QStringLiteral("A"), QString()), QString());
    EXPECT_EQ(caption(QStringLiteral("A"), QStringLiteral("A")), QStringLiteral("A"));

    Selection checks;
    for (int i = 0; i < 3; ++i) {
        DiagramControl* c = checks.Add(ObjectKind::CheckBox);
        c->TextCells[0].Font.Style = fsBold;
        // Checked is true for the first two check boxes and false for the third. The next check
        // expects the row to be left out altogether, not shown empty.
        static_cast<TDgrCheckBox*>(c)->Checked = i < 2;
    }
    const InspectorRows rows = checks.Rows();
    EXPECT_EQ(FindRow(rows, QStringLiteral("Checked")), nullptr);
    // The style is shared by all three, so the common style row carries it in Styles.
    EXPECT_EQ(FindRow(rows, QStringLiteral("Font Style"))->Styles, fsBold);

    Selection events;
    AsDisplayObject(events.Add(ObjectKind::Box))->OnClick = QStringLiteral("DoIt");
    events.Add(ObjectKind::Box);
    EXPECT_EQ(FindRow(events.Rows(), QStringLiteral("OnClick"))->Value, QString());
    // Where the row shows empty, the lower-level lookup (property "onclick", grid 1 x 1) returns
    // the kNoCommonValue marker rather than an empty string.
    EXPECT_EQ(GetCommonPropertyText(events.list, QStringLiteral("onclick"), 1, 1), kNoCommonValue);

    Selection circles;
    for (int i = 0; i < 2; ++i)
        static_cast<Block*>(circles.Add(ObjectKind::Circle))->SetWidth(21);
    EXPECT_EQ(FindRow(circles.Rows(), QStringLiteral("Radius"))->Value, QStringLiteral("10"));
}

TEST(SelectionRows, AGroupDoesNotNarrowTheRowsButTakesPartInTheValues)
{
    Selection s;
    s.Add(ObjectKind::Box);
    // The group goes into the selection directly, not through Add, so it has no name and does not
    // come from Make.
    s.owned.push_back(std::make_unique<GroupBlock>());
    s.list.push_back(s.owned.back().get());
    s.Add(ObjectKind::Box);
    const InspectorRows rows = s.Rows();
    // The rows are exactly a box's rows; the group in the middle removes none of them.
    EXPECT_EQ(Captions(rows), (QStringList{"Left", "Top", "Width", "Height", "Visible", "Active", "Transparent", "OnUp",
                                           "OnDown", "OnClick", "OnPress", "Static"}));
    // Every value is empty, so the group's values count when the common values are worked out.
    for (const InspectorRow* row : FlattenRows(rows))
        EXPECT_EQ(row->Value, QString()) << row->Caption.toStdString();
}

TEST(ScreenRows, NameFlagsOrientationAndColours)
{
    TMyScreen screen;
    screen.Name = QStringLiteral("Main");
    screen.StartScreen = true;
    screen.SetOrientation(1);
    QStringList out;
    for (const InspectorRow& row : BuildScreenRows(screen))
        out << row.Caption + u'=' + row.Value;
    // Booleans show as "True" or "False", orientation 1 shows as "Portrait", and the colours show
    // by name. A new screen has silver as its colour and black as its grid colour.
    EXPECT_EQ(out, (QStringList{"Name=Main", "StartScreen=True", "ShowGrid=False", "Static=False",
                                "Orientation=Portrait", "Color=clSilver", "GridColor=clBlack"}));
}

} // namespace
} // namespace pw
