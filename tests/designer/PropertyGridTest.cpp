// The property grid as a keyboard user meets it: typing starts editing, Enter and Tab commit (Tab
// goes on to the next row), Escape puts the old value back, leaving the grid commits; pick-only
// lists commit the chosen item, and keys typed there pick an entry that Enter commits once; Enter on an empty event row names its routine; the font-style
// buttons report their set. And the inspector panel following the surface: a resize writes the
// size rows.
#include "DesignerTestSupport.h"

#include "designer/InspectorPanel.h"
#include "designer/PropertyGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace pw::test {
namespace {

InspectorRow Row(const QString& caption, RowKind kind, bool pickOnly = false, const QStringList& items = {},
                 const QString& value = {})
{
    InspectorRow row;
    row.Caption = caption;
    row.Kind = kind;
    row.PickOnly = pickOnly;
    row.Items = items;
    row.Value = value;
    return row;
}

InspectorRows SampleRows()
{
    InspectorRow name = Row(QStringLiteral("Name"), RowKind::Text, false, {}, QStringLiteral("Button1"));
    InspectorRow left = Row(QStringLiteral("Left"), RowKind::Text, false, {}, QStringLiteral("4"));
    InspectorRow visible = Row(QStringLiteral("Visible"), RowKind::Combo, true,
                               {QStringLiteral("True"), QStringLiteral("False")}, QStringLiteral("True"));
    InspectorRow font = Row(QStringLiteral("Font"), RowKind::Group);
    font.Children = {FontStyleRow(fsItalic)};
    InspectorRow onClick = Row(QStringLiteral("OnClick"), RowKind::Combo, false, {QStringLiteral("DoIt")});
    onClick.Id = opOnClick;
    return {name, left, visible, font, onClick};
}

struct Grid {
    Grid()
    {
        grid.SetRows(SampleRows());
        grid.resize(320, 300);
        grid.show();
        QApplication::processEvents();
    }
    QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    PropertyGrid grid;
    QSignalSpy commits{&grid, &PropertyGrid::rowCommitted};
};

QStringList Committed(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy)
        out << args[0].toString() + u'=' + args[1].toString();
    return out;
}

TEST(PropertyGrid, TypingEnterTabAndEscape)
{
    Grid g;
    g.grid.setFocus();
    g.grid.setCurrentItem(g.grid.ItemOf(QStringLiteral("Name")), 1);
    QTest::keyClick(&g.grid, 'O'); // typing opens the editor over the old text
    ASSERT_NE(g.Editor(), nullptr);
    QTest::keyClick(g.Editor(), Qt::Key_K);
    EXPECT_EQ(g.Editor()->text(), QStringLiteral("Ok"));
    QTest::keyClick(g.Editor(), Qt::Key_Tab); // commits and goes on to "Left"
    QApplication::processEvents();
    EXPECT_EQ(Committed(g.commits), QStringList{QStringLiteral("Name=Ok")});
    ASSERT_NE(g.Editor(), nullptr);
    EXPECT_EQ(g.grid.CaptionOf(g.grid.currentItem()), QStringLiteral("Left"));
    EXPECT_EQ(g.Editor()->text(), QStringLiteral("4"));

    QTest::keyClicks(g.Editor(), QStringLiteral("12"));
    QTest::keyClick(g.Editor(), Qt::Key_Return); // the line edit's commit comes once the key is done
    QApplication::processEvents();
    EXPECT_EQ(Committed(g.commits).last(), QStringLiteral("Left=12"));

    ASSERT_EQ(QApplication::focusWidget(), &g.grid);
    QTest::keyClick(&g.grid, Qt::Key_Return); // Enter opens the editor again
    QApplication::processEvents();
    ASSERT_NE(g.Editor(), nullptr);
    QTest::keyClicks(g.Editor(), QStringLiteral("99"));
    QTest::keyClick(g.Editor(), Qt::Key_Escape); // the old value stays, nothing committed
    QApplication::processEvents();
    EXPECT_EQ(g.commits.size(), 2);
    EXPECT_EQ(g.grid.ItemOf(QStringLiteral("Left"))->text(1), QStringLiteral("4"));

    // Leaving the row commits what was typed; an untouched value commits nothing.
    g.grid.EditRow(QStringLiteral("Left"));
    g.Editor()->setText(QStringLiteral("7"));
    g.grid.setCurrentItem(g.grid.ItemOf(QStringLiteral("Name")), 1);
    QApplication::processEvents();
    EXPECT_EQ(Committed(g.commits).last(), QStringLiteral("Left=7"));
    const int before = g.commits.size();
    g.grid.EditRow(QStringLiteral("Name"));
    g.grid.setCurrentItem(g.grid.ItemOf(QStringLiteral("Left")), 1);
    QApplication::processEvents();
    EXPECT_EQ(g.commits.size(), before);
}

TEST(PropertyGrid, ListsEventRowsAndFontStyleButtons)
{
    Grid g;
    g.grid.EditRow(QStringLiteral("Visible"));
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(Committed(g.commits), QStringList{QStringLiteral("Visible=False")});

    QSignalSpy named(&g.grid, &PropertyGrid::rowDoubleClicked);
    g.grid.setFocus();
    g.grid.setCurrentItem(g.grid.ItemOf(QStringLiteral("OnClick")), 1);
    QTest::keyClick(&g.grid, Qt::Key_Return);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0][0].toString(), QStringLiteral("OnClick"));

    QSignalSpy styles(&g.grid, &PropertyGrid::fontStyleClicked);
    const QList<QToolButton*> buttons = g.grid.FontStyleButtons();
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_TRUE(buttons[1]->isChecked()); // italic, as the row says
    buttons[0]->click();
    ASSERT_EQ(styles.size(), 1);
    EXPECT_EQ(styles[0][0].value<TFontStyles>(), TFontStyles(fsBold | fsItalic));
}

// Keys typed into a pick-only list pick the entry that begins with all that was typed (letter case
// ignored) and commit nothing until Enter; then the row commits that entry once. Keys that no entry
// begins with pick nothing and commit nothing; Backspace takes the last key back; the arrow keys
// move through the entries, again committing only on Enter.
TEST(PropertyGrid, KeysPickAnEntryThatEnterCommitsOnce)
{
    // "\b" stands for Backspace, "v" for the down arrow. The entry picked is committed when it is
    // another value than the row showed; an empty one (nothing picked) commits nothing.
    struct Case {
        const char* caption;
        const char* shown;
        const char* keys;
        const char* picked;
    };
    const Case cases[] = {
        {"Font Size", "7", "12", "12"},   // not "10" and then "20"
        {"Font Size", "20", "14", "14"},  // not "100"
        {"Font Size", "7", "100", "100"}, // "10" on the way
        {"Font Size", "7", "120", "120"},
        {"Font Size", "7", "9", ""},
        {"Font Size", "7", "13", ""}, // "10" is not taken for it
        {"Font Size", "7", "13\b4", "14"},
        {"Font Size", "7", "1vv", "14"},
        {"Visible", "True", "f", "False"},
        {"Visible", "False", "TR", "True"},
        {"Visible", "True", "t", "True"},
        {"Font Name", "Tahoma", "liberation s", "Liberation Sans"},
        {"Font Name", "Tahoma", "d", "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + c.shown + " typed " + c.keys);
        InspectorRow size = Row(QStringLiteral("Font Size"), RowKind::Combo, true, FontSizeItems(), c.shown);
        InspectorRow visible = Row(QStringLiteral("Visible"), RowKind::Combo, true,
                                   {QStringLiteral("True"), QStringLiteral("False")}, c.shown);
        InspectorRow font =
            Row(QStringLiteral("Font Name"), RowKind::FontName, true,
                {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Mono"),
                 QStringLiteral("Liberation Sans"), QStringLiteral("Tahoma")},
                c.shown);
        PropertyGrid grid;
        grid.SetRows({size, visible, font});
        grid.resize(320, 200);
        grid.show();
        grid.setFocus();
        QApplication::processEvents();
        QSignalSpy commits(&grid, &PropertyGrid::rowCommitted);
        grid.setCurrentItem(grid.ItemOf(QLatin1String(c.caption)), 1);
        // The first key opens the editor; the others go to it.
        for (const char* key = c.keys; *key; ++key) {
            QWidget* to = QApplication::focusWidget();
            ASSERT_NE(to, nullptr);
            if (*key == '\b')
                QTest::keyClick(to, Qt::Key_Backspace);
            else if (*key == 'v')
                QTest::keyClick(to, Qt::Key_Down);
            else
                QTest::keyClick(to, *key);
            QApplication::processEvents();
            EXPECT_TRUE(commits.isEmpty()) << "committed at key " << *key;
        }
        auto* editor = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        const QString picked = QLatin1String(c.picked);
        EXPECT_EQ(editor->currentText(), picked);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        const bool changed = !picked.isEmpty() && picked != QLatin1String(c.shown);
        EXPECT_EQ(Committed(commits), changed ? QStringList{QLatin1String(c.caption) + u'=' + picked} : QStringList());
        EXPECT_EQ(QApplication::focusWidget(), &grid) << "the editor closed";
    }
}

// Emptied, as an object is unselected, the grid shows no rows; rows of the same shape shown next
// (another object of the kind) take the items back with their own values, at once or after the
// empty grid was laid out, and rows that come back at once leave the scroll bar as it was. Rows
// whose items differ (a row that no longer takes a value) get items of their own.
TEST(PropertyGrid, RowsOfTheSameShapeTakeTheItemsBack)
{
    Grid g;
    g.grid.resize(320, 80); // the rows need a scroll bar
    QApplication::processEvents();
    const int builds = g.grid.ItemBuilds();
    QSignalSpy range(g.grid.verticalScrollBar(), &QScrollBar::rangeChanged);
    InspectorRows next = SampleRows();
    next[0].Value = QStringLiteral("Button2");
    next[3].Children = {FontStyleRow(fsBold)};

    g.grid.SetRows({});
    EXPECT_EQ(g.grid.topLevelItemCount(), 0);
    EXPECT_EQ(g.grid.ItemOf(QStringLiteral("Name")), nullptr);
    EXPECT_TRUE(g.grid.FontStyleButtons().isEmpty());
    g.grid.SetRows(next);
    EXPECT_EQ(range.size(), 0);
    EXPECT_EQ(g.grid.ItemBuilds(), builds);
    EXPECT_EQ(g.grid.ItemOf(QStringLiteral("Name"))->text(1), QStringLiteral("Button2"));
    EXPECT_TRUE(g.grid.ItemOf(QStringLiteral("Font"))->isExpanded());
    const QList<QToolButton*> buttons = g.grid.FontStyleButtons();
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked());

    g.grid.SetRows({});
    QApplication::processEvents();
    EXPECT_EQ(g.grid.topLevelItemCount(), 0);
    g.grid.SetRows(SampleRows());
    QApplication::processEvents();
    EXPECT_EQ(g.grid.ItemBuilds(), builds);
    EXPECT_EQ(g.grid.ItemOf(QStringLiteral("Name"))->text(1), QStringLiteral("Button1"));
    EXPECT_TRUE(g.grid.FontStyleButtons().at(1)->isVisibleTo(&g.grid));

    InspectorRows readOnly = SampleRows();
    readOnly[1].ReadOnly = true;
    g.grid.SetRows({});
    g.grid.SetRows(readOnly);
    EXPECT_EQ(g.grid.ItemBuilds(), builds + 1);
    EXPECT_FALSE(g.grid.ItemOf(QStringLiteral("Left"))->flags() & Qt::ItemIsEditable);
    g.grid.SetRows(SampleRows());
    EXPECT_EQ(g.grid.ItemBuilds(), builds + 2);
    EXPECT_TRUE(g.grid.ItemOf(QStringLiteral("Left"))->flags() & Qt::ItemIsEditable);
}

// The surface's resize follow-up writes the size rows of the shown object, kept as accepted texts.
TEST(InspectorPanel, FollowsTheSurfaceAndPicksComponentsByName)
{
    DesignerSession s;
    InspectorPanel inspector(*s.panel);
    inspector.objects().SetScreenFonts({QStringLiteral("Tahoma")});
    DiagramControl* button = s.Add(ObjectKind::Button, 10, 10);
    s.panel->FillComponentsCB();
    s.diagram().Select(button);
    ASSERT_EQ(inspector.objects().RowText(QStringLiteral("Width")), QStringLiteral("30"));
    static_cast<Block*>(button)->SetWidth(44.4);
    s.panel->ControlsResized();
    EXPECT_EQ(inspector.ObjInspector()->ItemOf(QStringLiteral("Width"))->text(1), QStringLiteral("44"));
    EXPECT_EQ(inspector.objects().RestoreTexts.value(QStringLiteral("Width")), QStringLiteral("44"));

    // Picking a name selects that object alone; on a hidden layer it warns and selects nothing.
    DiagramControl* box = s.Add(ObjectKind::Box, 60, 10);
    s.panel->FillComponentsCB();
    inspector.objects().SelectComponent(box->Name.toLower());
    EXPECT_EQ(s.diagram().Selection(), std::vector<DiagramControl*>{box});
    EXPECT_EQ(inspector.objects().TopCaption(), box->Name);
    s.diagram().Layers[0].Visible = false;
    inspector.objects().SelectComponent(button->Name);
    EXPECT_EQ(s.diagram().Selection(), std::vector<DiagramControl*>{box});
    ASSERT_EQ(s.dialogs.fake.shown.size(), 1);
    EXPECT_EQ(s.dialogs.fake.shown[0].instruction,
              QStringLiteral("You can not add objects to layer that is not visible. Please make layer visible first, "
                             "then add component."));
}

} // namespace
} // namespace pw::test

namespace pw::test {
namespace {

// A start-screen change undone on the screen that made it leaves the project one start screen.
TEST(InspectorPanel, UndoingAStartScreenChangeKeepsOneStartScreen)
{
    DesignerSession s;
    InspectorPanel inspector(*s.panel);
    s.panel->AddNewScreen();
    s.panel->AddNewScreen();
    s.panel->SelectScreenAt(1);
    const auto flags = [&] {
        QString out;
        for (const auto& screen : s.project.Screens())
            out += screen->StartScreen ? u'S' : u'-';
        return out;
    };
    ASSERT_EQ(flags(), QStringLiteral("S--"));
    inspector.screens().CommitRow(QStringLiteral("StartScreen"), QStringLiteral("True"));
    EXPECT_EQ(flags(), QStringLiteral("-S-"));
    s.panel->UndoCurrentScreen();
    EXPECT_EQ(flags(), QStringLiteral("S--"));
    s.panel->RedoCurrentScreen();
    EXPECT_EQ(flags(), QStringLiteral("-S-"));
    EXPECT_EQ(inspector.screens().RowText(QStringLiteral("StartScreen")), QStringLiteral("True"));
}

} // namespace
} // namespace pw::test
