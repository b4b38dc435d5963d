// The inspectors in the main window, driven offscreen as a user would: a button selected on the
// surface gets a caption, a left position and an event routine typed into the grid (the surface,
// the saved file and the generated code follow); a multi-selection edit changes every object and
// is undone in one step; a screen renamed in the screen inspector renames its tab. Screenshots of
// the three inspectors are written beside the test binary.
#include "DemoWindowTest.h"
#include "PixelChecks.h"

#include "designer/DesignerPanel.h"
#include "designer/InspectorPanel.h"
#include "designer/InspectorRows.h"
#include "designer/ObjectPalette.h"
#include "designer/PropertyGrid.h"
#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"
#include "shell/AppFonts.h"
#include "shell/CompileCommands.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <algorithm>

using namespace pw;

namespace {

// Where a cell of the grid lies on its viewport.
QRect Cell(const QTreeWidget* grid, QTreeWidgetItem* item, int column)
{
    const QRect row = grid->visualItemRect(item);
    return QRect(grid->header()->sectionViewportPosition(column), row.top(), grid->header()->sectionSize(column),
                 row.height());
}

// What a grid shows of its rows, line by line: caption, value, editable, expanded, and its row
// widget's buttons (checked or not) and label.
QStringList InspectorGridContent(PropertyGrid& grid)
{
    QStringList lines;
    for (QTreeWidgetItemIterator it(&grid); *it; ++it) {
        QTreeWidgetItem* item = *it;
        QString line = item->text(0) + u'=' + item->text(1);
        if (item->flags() & Qt::ItemIsEditable)
            line += QStringLiteral(" editable");
        if (item->isExpanded())
            line += QStringLiteral(" expanded");
        if (QWidget* holder = grid.itemWidget(item, 1)) {
            line += QStringLiteral(" [");
            for (const QToolButton* b : holder->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
                line += b->objectName() + (b->isChecked() ? u'+' : u'-');
            if (const auto* label = holder->findChild<QLabel*>())
                line += label->text();
            line += holder->isVisibleTo(&grid) ? u']' : u'?';
        }
        lines << line;
    }
    return lines;
}

class InspectorWindowTest : public test::DemoWindowTest {
protected:
    PropertyGrid* grid() const { return window->Inspector()->ObjInspector(); }

    // The object inspector shows exactly what a grid filled afresh with the same rows shows, its
    // row widgets shown on their own cells.
    void ExpectFreshFill(const QString& selected) const
    {
        SCOPED_TRACE(selected.toStdString());
        QApplication::processEvents();
        ASSERT_EQ(diagram().SelectedCount(), 1);
        ASSERT_EQ(diagram().Selection().front()->Name, selected);
        PropertyGrid fresh;
        fresh.SetRows(window->Inspector()->objects().Rows());
        const QStringList shown = InspectorGridContent(*grid());
        EXPECT_EQ(shown, InspectorGridContent(fresh));
        EXPECT_EQ(shown.first(), QStringLiteral("Name=") + selected + QStringLiteral(" editable"));
        for (QTreeWidgetItemIterator it(grid()); *it; ++it) {
            if (QWidget* holder = grid()->itemWidget(*it, 1)) {
                EXPECT_EQ(holder->geometry(), grid()->visualItemRect(*it).intersected(Cell(grid(), *it, 1)))
                    << (*it)->text(0).toStdString();
            }
        }
        // Nothing else of the grid's own stands in sight over the rows.
        int shownWidgets = 0;
        for (const QWidget* w : grid()->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            shownWidgets += w->isVisibleTo(grid()) ? 1 : 0;
        EXPECT_EQ(shownWidgets, int(std::count_if(shown.begin(), shown.end(),
                                                  [](const QString& line) { return line.endsWith(u']'); })));
    }

    // A click on the palette's button of the kind, then one on the surface at the diagram point:
    // the name of the object placed.
    QString Place(const char* kind, QPointF at) const
    {
        window->findChild<ObjectPalette*>()->KindButtonClicked(QLatin1String(kind));
        ClickAt(at);
        return diagram().SelectedCount() == 1 ? diagram().Selection().front()->Name : QString();
    }
    void ClickAt(QPointF at) const
    {
        DiagramView* view = window->Designer()->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->ToWindow(at).toPoint());
        QApplication::processEvents();
    }

    // Writes a picture of the inspector, and checks what it shows of the object's rows: every
    // caption drawn, a value drawn exactly where the row holds one.
    void Shot(const QString& name) const
    {
        SCOPED_TRACE(name.toStdString());
        QDockWidget* dock = window->frame().Dock(QStringLiteral("OBJECT_INSPECTOR"));
        dock->raise();
        QApplication::processEvents();
        const test::Shot shot(dock);
        EXPECT_TRUE(shot.Save(name));
        int rows = 0;
        for (int i = 0; i < grid()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = grid()->topLevelItem(i);
            const auto cell = [&](int column) {
                const QRect r = Cell(grid(), item, column).adjusted(4, 3, -4, -3);
                return grid()->viewport()->rect().contains(r) ? shot.Region(grid()->viewport(), r) : QRect();
            };
            if (cell(0).isEmpty())
                continue;
            ++rows;
            EXPECT_TRUE(test::IsPainted(shot.image, cell(0))) << item->text(0).toStdString();
            if (item->text(1).isEmpty())
                EXPECT_TRUE(test::IsFlat(shot.image, cell(1))) << item->text(0).toStdString();
            else
                EXPECT_TRUE(test::IsPainted(shot.image, cell(1))) << item->text(0).toStdString();
        }
        EXPECT_GE(rows, 4);
    }
};

TEST_F(InspectorWindowTest, TypedValuesReachSurfaceFileAndGeneratedCode)
{
    ClickObject(QStringLiteral("Button1"));
    ASSERT_EQ(diagram().SelectedCount(), 1);
    ASSERT_EQ(grid()->ItemOf(QStringLiteral("Caption"))->text(1), QStringLiteral("Text"));
    EXPECT_EQ(window->Inspector()->ComponentsCB()->currentText(), QStringLiteral("Button1"));

    TypeInto(grid(), QStringLiteral("Caption"), QStringLiteral("Start"));
    TypeInto(grid(), QStringLiteral("Left"), QStringLiteral("20"));
    TypeInto(grid(), QStringLiteral("OnClick"), QStringLiteral("StartClick"));
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());

    auto* button = static_cast<TDgrButton*>(diagram().FindControl(QStringLiteral("Button1")));
    EXPECT_EQ(button->Caption(), QStringLiteral("Start"));
    EXPECT_EQ(button->Left(), 20);
    EXPECT_EQ(button->OnClick, QStringLiteral("StartClick"));
    EXPECT_EQ(grid()->ItemOf(QStringLiteral("Left"))->text(1), QStringLiteral("20"));
    EXPECT_EQ(grid()->ItemOf(QStringLiteral("OnClick"))->text(1), QStringLiteral("StartClick"));
    EXPECT_TRUE(window->project().HandlerNames().contains(QStringLiteral("StartClick")));
    EXPECT_TRUE(window->project().IsModified());
    // One undo step per committed edit.
    EXPECT_EQ(diagram().UndoActionName(), QStringLiteral("OnClick"));
    Shot(QStringLiteral("inspector_button.png"));

    dialogs.fake.answers = {mrOk, mrNo};
    window->compile().GenerateCode();
    const QStringList file = ReadTextLines(project);
    EXPECT_TRUE(file.join(u'\n').contains(QStringLiteral("Left = 20.0"))) << file.join(u'\n').toStdString();
    EXPECT_TRUE(file.join(u'\n').contains(QStringLiteral("'Start'")));
    EXPECT_TRUE(file.join(u'\n').contains(QStringLiteral("OnClick = 'StartClick'")));

    const QString folder = window->project().OutputFolderOf(window->project().ProjectFileName());
    QString generated;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.c"), QStringLiteral("*.h")}, QDir::Files))
        generated += ReadTextLines(folder + name).join(u'\n');
    EXPECT_TRUE(generated.contains(QStringLiteral("\"Start\""))) << "caption";
    EXPECT_TRUE(generated.contains(QStringLiteral("StartClick"))) << "routine";
}

TEST_F(InspectorWindowTest, MultiSelectionEditChangesAllAndUndoesInOneStep)
{
    window->Designer()->Commands.SelectAll();
    QApplication::processEvents();
    ASSERT_EQ(diagram().SelectedCount(), 3);
    // A button, a label and a box share position, visibility, activity, events and Static.
    EXPECT_NE(grid()->ItemOf(QStringLiteral("Top")), nullptr);
    EXPECT_EQ(grid()->ItemOf(QStringLiteral("Caption")), nullptr);
    EXPECT_EQ(grid()->ItemOf(QStringLiteral("Top"))->text(1), QString()); // their tops differ
    Shot(QStringLiteral("inspector_selection.png"));

    const QString before = diagram().UndoActionName();
    TypeInto(grid(), QStringLiteral("Top"), QStringLiteral("30"));
    for (DiagramControl* c : diagram().Controls())
        EXPECT_EQ(static_cast<Block*>(c)->Top(), 30) << c->Name.toStdString();
    EXPECT_EQ(diagram().UndoActionName(), QStringLiteral("Inspector change"));

    window->Designer()->UndoCurrentScreen();
    EXPECT_EQ(diagram().UndoActionName(), before);
    EXPECT_EQ(static_cast<Block*>(diagram().FindControl(QStringLiteral("Button1")))->Top(), 4);
    EXPECT_EQ(static_cast<Block*>(diagram().FindControl(QStringLiteral("Label1")))->Top(), 40);
    EXPECT_EQ(static_cast<Block*>(diagram().FindControl(QStringLiteral("Box1")))->Top(), 8);
}

// Keys typed into a pick-list row as the user types them (a click on the row, the keys, Enter)
// pick the entry that begins with them, and Enter applies it once to every selected object with
// one undo step, which gives the old value back. Keys that no entry begins with pick nothing and
// change nothing.
TEST_F(InspectorWindowTest, KeysTypedIntoAPickListRowAreOneChangeOfEverySelectedObject)
{
    ShowActive();
    const QString second = Place("Label", {60, 44});
    ASSERT_FALSE(second.isEmpty());
    ASSERT_EQ(diagram().Grid.SizeY, 1.0); // sizes in the rows are the fonts' own
    struct Case {
        const char* what;
        const char* caption;
        const char* key; // of the value text
        bool both;       // both labels selected, else the one placed last alone
        const char* before;
        const char* keys;
        const char* after;
    };
    const Case cases[] = {
        {"two labels, 12 over 7", "Font Size", "font size", true, "7", "12", "12"},
        {"two labels, 14 over 20", "Font Size", "font size", true, "20", "14", "14"},
        {"one label, 12 over 7", "Font Size", "font size", false, "7", "12", "12"},
        {"two labels, 13: no size begins with it", "Font Size", "font size", true, "7", "13", "7"},
        {"two labels hidden", "Visible", "visible", true, "True", "f", "False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString caption = QLatin1String(c.caption);
        // The label placed last: an undo selects the last object, whose row then shows again.
        diagram().UnselectAll();
        if (c.both)
            ClickObject(QStringLiteral("Label1"));
        ClickObject(second, c.both ? Qt::ShiftModifier : Qt::NoModifier);
        QStringList labels;
        for (const DiagramControl* label : diagram().Selection())
            labels << label->Name;
        ASSERT_EQ(labels.size(), c.both ? 2 : 1);
        // Found by name each time: an undo puts objects of its own in place.
        const auto values = [&] {
            QStringList out;
            for (const QString& label : labels)
                out << GetObjectPropertyText(*diagram().FindControl(label), QLatin1String(c.key), 1, 1);
            return out;
        };
        // What the labels start from, as a value committed in the row.
        emit grid()->rowCommitted(caption, QLatin1String(c.before));
        ASSERT_EQ(values(), QStringList(labels.size(), QLatin1String(c.before)));
        const int steps = diagram().undoStack().Count();

        QTreeWidgetItem* row = grid()->ItemOf(caption);
        ASSERT_NE(row, nullptr);
        grid()->scrollToItem(row);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, Cell(grid(), row, 1).center());
        ASSERT_EQ(QApplication::focusWidget(), grid());
        for (const char* key = c.keys; *key; ++key)
            QTest::keyClick(QApplication::focusWidget(), *key);
        EXPECT_EQ(diagram().undoStack().Count(), steps) << "a key applied";
        EXPECT_EQ(values(), QStringList(labels.size(), QLatin1String(c.before))) << "a key applied";
        if (&c == &cases[0]) {
            const test::Shot typed(window->frame().Dock(QStringLiteral("OBJECT_INSPECTOR")));
            EXPECT_TRUE(typed.Save(QStringLiteral("inspector_font_size_typed.png")));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();

        EXPECT_EQ(grid()->ItemOf(caption)->text(1), QLatin1String(c.after));
        EXPECT_EQ(values(), QStringList(labels.size(), QLatin1String(c.after)));
        EXPECT_TRUE(dialogs.fake.shown.isEmpty());
        const bool changed = qstrcmp(c.before, c.after) != 0;
        EXPECT_EQ(diagram().undoStack().Count(), steps + (changed ? 1 : 0));
        if (&c == &cases[0])
            Shot(QStringLiteral("inspector_font_size.png"));
        if (!changed)
            continue;
        EXPECT_EQ(diagram().UndoActionName(), QStringLiteral("Inspector change"));
        window->Designer()->UndoCurrentScreen();
        EXPECT_EQ(values(), QStringList(labels.size(), QLatin1String(c.before)));
        EXPECT_EQ(grid()->ItemOf(caption)->text(1), QLatin1String(c.before));
    }
}

// A selected group shows where it lies and how large it is. Typing its Left and Top moves every
// member, as the project file read back shows; its size follows the members and is not typed.
TEST_F(InspectorWindowTest, ASelectedGroupIsMovedByNumbers)
{
    window->Designer()->Commands.SelectAll();
    window->windowActions().UpdateActions();
    window->windowActions().Action(QStringLiteral("actGroupSelecteds"))->trigger();
    QApplication::processEvents();
    // A click on a member selects its group.
    diagram().UnselectAll();
    ClickObject(QStringLiteral("Box1"));
    ASSERT_EQ(diagram().SelectedCount(), 1);
    DiagramControl* group = diagram().Selection().front();
    ASSERT_TRUE(group->IsGroup());
    const QRectF bounds = group->Bounds();
    const QStringList captions{"Left", "Top", "Width", "Height"};
    const double values[] = {bounds.left(), bounds.top(), bounds.width(), bounds.height()};
    for (int i = 0; i < captions.size(); ++i) {
        QTreeWidgetItem* item = grid()->ItemOf(captions[i]);
        ASSERT_NE(item, nullptr) << captions[i].toStdString();
        EXPECT_EQ(item->text(1), QString::number(qRound(values[i]))) << captions[i].toStdString();
        EXPECT_EQ(bool(item->flags() & Qt::ItemIsEditable), i < 2) << captions[i].toStdString();
    }
    Shot(QStringLiteral("inspector_group.png"));

    std::map<QString, QPointF> members;
    for (DiagramControl* c : diagram().Controls())
        if (!c->IsGroup())
            members[c->Name] = c->Bounds().topLeft();
    TypeInto(grid(), QStringLiteral("Left"), QString::number(qRound(bounds.left()) + 10));
    TypeInto(grid(), QStringLiteral("Top"), QString::number(qRound(bounds.top()) + 5));
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    EXPECT_EQ(group->Bounds().size(), bounds.size());

    window->windowActions().Action(QStringLiteral("actSaveProject"))->trigger();
    ASSERT_TRUE(window->project().files().OpenProject(project));
    for (const auto& [name, at] : members) {
        DiagramControl* c = diagram().FindControl(name);
        ASSERT_NE(c, nullptr) << name.toStdString();
        EXPECT_EQ(c->Bounds().topLeft(), at + QPointF(10, 5)) << name.toStdString();
    }
}

TEST_F(InspectorWindowTest, ScreenRenamedInTheScreenInspectorRenamesItsTab)
{
    PropertyGrid* screens = window->Inspector()->ScreenInspector();
    ASSERT_EQ(screens->ItemOf(QStringLiteral("Name"))->text(1), QStringLiteral("Screen1"));
    TypeInto(screens, QStringLiteral("Name"), QStringLiteral("MainMenu"));
    EXPECT_EQ(window->project().CurrentScreen()->Name, QStringLiteral("MainMenu"));
    EXPECT_EQ(window->Designer()->screenTabs()->tabText(0), QStringLiteral("MainMenu"));
    EXPECT_EQ(window->Inspector()->ScreensCB()->currentText(), QStringLiteral("MainMenu"));
    EXPECT_EQ(window->frame().Dock(QStringLiteral("DISPLAY"))->windowTitle(), QStringLiteral("Display: MainMenu"));
    EXPECT_EQ(diagram().UndoActionName(), QStringLiteral("Obj name"));

    // A name in use (an object's, in other letter case) puts the old name back; the attempt is an
    // edit all the same, with its own undo step, and marks the saved project modified.
    window->windowActions().Action(QStringLiteral("actSaveProject"))->trigger();
    ASSERT_FALSE(window->project().IsModified());
    const int steps = diagram().undoStack().Count();
    TypeInto(screens, QStringLiteral("Name"), QStringLiteral("button1"));
    EXPECT_EQ(window->project().CurrentScreen()->Name, QStringLiteral("MainMenu"));
    EXPECT_EQ(screens->ItemOf(QStringLiteral("Name"))->text(1), QStringLiteral("MainMenu"));
    EXPECT_EQ(diagram().undoStack().Count(), steps + 1);
    EXPECT_EQ(diagram().UndoActionName(), QStringLiteral("Obj name"));
    EXPECT_TRUE(window->project().IsModified());
    EXPECT_TRUE(window->windowActions().Action(QStringLiteral("actSaveProject"))->isEnabled());

    QDockWidget* dock = window->frame().Dock(QStringLiteral("OBJECT_INSPECTOR"));
    dock->raise();
    QApplication::processEvents();
    const test::Shot renamed(window->Inspector());

    // The refused attempt is undone first, changing nothing; then the rename, with the screen's
    // settings, tab included.
    window->Designer()->UndoCurrentScreen();
    EXPECT_EQ(window->project().CurrentScreen()->Name, QStringLiteral("MainMenu"));
    window->Designer()->UndoCurrentScreen();
    EXPECT_EQ(window->project().CurrentScreen()->Name, QStringLiteral("Screen1"));
    EXPECT_EQ(window->Designer()->screenTabs()->tabText(0), QStringLiteral("Screen1"));
    EXPECT_EQ(screens->ItemOf(QStringLiteral("Name"))->text(1), QStringLiteral("Screen1"));

    QApplication::processEvents();
    const test::Shot shot(window->Inspector());
    EXPECT_TRUE(shot.Save(QStringLiteral("inspector_screen.png")));
    // The name's cell shows the name given back by the undo, no longer the one typed.
    const QRect name = shot.Region(screens->viewport(), Cell(screens, screens->ItemOf(QStringLiteral("Name")), 1));
    EXPECT_TRUE(test::IsPainted(shot.image, name));
    EXPECT_TRUE(test::Differs(renamed.image, shot.image, name, 10));
}

// The screens and components combos follow every change of the lists by changing only the
// entries that differ: after screens added, one deleted in the middle, one renamed, objects
// placed, renamed and deleted and the project closed they hold exactly the names, in order,
// with the current screen shown.
TEST_F(InspectorWindowTest, ScreenAndComponentCombosFollowTheLists)
{
    QComboBox* screensCB = window->Inspector()->ScreensCB();
    QComboBox* componentsCB = window->Inspector()->ComponentsCB();
    const auto texts = [](const QComboBox* combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list;
    };
    const auto expectInStep = [&](const char* when) {
        QApplication::processEvents();
        const Project& p = window->project();
        QStringList screens;
        for (const auto& screen : p.Screens())
            screens << screen->Name;
        EXPECT_EQ(texts(screensCB), screens) << when;
        EXPECT_EQ(screensCB->currentIndex(), p.IndexOfScreen(p.CurrentScreen())) << when;
        EXPECT_EQ(texts(componentsCB), window->Designer()->ComponentNames()) << when;
    };
    window->windowActions().UpdateActions();
    QAction* newScreen = window->windowActions().Action(QStringLiteral("actNewScreen"));
    for (int i = 0; i < 4; ++i)
        newScreen->trigger();
    ASSERT_EQ(window->project().Screens().size(), 5u);
    expectInStep("screens added");
    window->Designer()->SelectScreenAt(2);
    expectInStep("screen selected");
    window->Designer()->DeleteScreen();
    expectInStep("screen in the middle deleted");
    // A value committed in a grid, as its editor does on Enter.
    emit window->Inspector()->ScreenInspector()->rowCommitted(QStringLiteral("Name"), QStringLiteral("Settings"));
    ASSERT_EQ(window->project().CurrentScreen()->Name, QStringLiteral("Settings"));
    expectInStep("screen renamed");

    auto* palette = window->findChild<ObjectPalette*>();
    DiagramView* view = window->Designer()->view();
    for (const char* kind : {"Button", "Label", "Box"}) {
        palette->KindButtonClicked(QLatin1String(kind));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->ToWindow(QPointF(10, 10)).toPoint());
    }
    expectInStep("objects placed");
    emit grid()->rowCommitted(QStringLiteral("Name"), QStringLiteral("Frame")); // the box placed last
    ASSERT_TRUE(window->Designer()->ComponentNames().contains(QStringLiteral("Frame")));
    expectInStep("object renamed");
    diagram().RemoveControl(diagram().FindControl(QStringLiteral("Frame")));
    EXPECT_FALSE(window->Designer()->ComponentNames().contains(QStringLiteral("Frame")));
    expectInStep("object deleted");
    window->Designer()->SelectScreenAt(0);
    expectInStep("first screen selected");

    window->project().MarkSaved();
    window->windowActions().UpdateActions();
    window->windowActions().Action(QStringLiteral("actCloseProject"))->trigger();
    expectInStep("project closed");
    EXPECT_EQ(screensCB->count(), 0);
}

// Objects of different kinds placed and selected in turn: the object inspector then shows exactly
// what a grid filled afresh with the same rows shows, its row widgets (kept from earlier rows of
// the same kind) shown on their own cells and working on the object selected now.
TEST_F(InspectorWindowTest, RowsAfterPlacingAndSelectingEqualAFreshFill)
{
    QStringList placed;
    const QPointF spots[] = {{10, 40}, {60, 40}, {110, 40}, {10, 80}, {60, 80}};
    int spot = 0;
    for (const char* kind : {"Button", "Image", "Label", "Button", "CheckBox"}) {
        placed << Place(kind, spots[spot++]);
        ExpectFreshFill(placed.last());
    }
    for (const QString& name : {placed[1], placed[0], placed[2], placed[4], placed[3], placed[1]}) {
        ClickObject(name);
        ExpectFreshFill(name);
    }

    // The font-style buttons shown now (kept from the first button's rows) style this button.
    ClickObject(placed[3]);
    const QList<QToolButton*> styles = grid()->FontStyleButtons();
    ASSERT_EQ(styles.size(), 4);
    styles[0]->click();
    const auto* button = diagram().FindControl(placed[3]);
    EXPECT_TRUE(button->TextCells.at(0).Font.Style & fsBold);
    EXPECT_FALSE(diagram().FindControl(placed[0])->TextCells.at(0).Font.Style & fsBold);
    ExpectFreshFill(placed[3]);
}

// Objects of one kind shown in turn, one placed while another is selected, one placed after a
// click on an empty spot emptied the inspector, one selected again, show their values on the rows
// built for the first of them; another kind gets rows of its own.
TEST_F(InspectorWindowTest, ObjectsOfOneKindInTurnShowTheRowsBuiltForTheFirst)
{
    const QString first = Place("Button", {50, 4});
    ExpectFreshFill(first);
    const int builds = grid()->ItemBuilds();
    ExpectFreshFill(Place("Button", {90, 4}));
    ClickAt({110, 56});
    ASSERT_EQ(diagram().SelectedCount(), 0);
    EXPECT_EQ(grid()->topLevelItemCount(), 0);
    ExpectFreshFill(Place("Button", {50, 24}));
    ClickObject(first);
    ExpectFreshFill(first);
    EXPECT_EQ(grid()->ItemBuilds(), builds);
    ExpectFreshFill(Place("Label", {90, 24}));
    EXPECT_EQ(grid()->ItemBuilds(), builds + 1);
}

// Rows shown again from the pictures the grid keeps are the rows it paints anew, pixel for pixel,
// as painted in the shown window (a widget's grab paints afresh; the screen's grab of the window
// gives what was painted there): rows of another object and kind, a current row in a focused grid
// (selected or not), the grid scrolled.
TEST_F(InspectorWindowTest, RowsShownFromPicturesEqualRowsPaintedAnew)
{
    QDockWidget* dock = window->frame().Dock(QStringLiteral("OBJECT_INSPECTOR"));
    dock->raise();
    QApplication::processEvents();
    QWidget* port = grid()->viewport();
    const auto painted = [&] {
        port->repaint();
        const QPoint at = port->mapTo(window.get(), QPoint());
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), port->width(), port->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // The first paint shows rows kept from earlier steps and pictures the others, the second
    // shows every row from its picture; both must equal the rows painted anew.
    const auto expectSamePixels = [&](const char* what) {
        SCOPED_TRACE(what);
        // Values repainted alone, as an edit repaints them, leave no row pictured in part.
        for (QTreeWidgetItemIterator it(grid()); *it; ++it)
            port->repaint(Cell(grid(), *it, 1));
        const QImage first = painted();
        const int kept = grid()->KeptRowPictures();
        const QImage again = painted();
        EXPECT_EQ(grid()->KeptRowPictures(), kept);
        grid()->KeepRowPictures(false);
        const QImage anew = painted();
        grid()->KeepRowPictures(true);
        EXPECT_GE(kept, 4);
        EXPECT_TRUE(first == anew);
        EXPECT_TRUE(again == anew);
        EXPECT_TRUE(test::IsPainted(anew, anew.rect()));
    };

    ClickObject(QStringLiteral("Button1"));
    expectSamePixels("a button's rows");
    grid()->setFocus();
    grid()->setCurrentItem(grid()->ItemOf(QStringLiteral("Left")), 1);
    expectSamePixels("a current row in the focused grid");
    grid()->selectionModel()->clearSelection();
    expectSamePixels("the current row, not selected, in the focused grid");
    ClickObject(QStringLiteral("Label1"));
    expectSamePixels("a label's rows after the button's");
    ClickObject(QStringLiteral("Button1"));
    expectSamePixels("the button's rows again after the label's");
    grid()->scrollToBottom();
    expectSamePixels("scrolled to the last rows");
}

} // namespace
