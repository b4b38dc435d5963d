// The main window's commands as a user reaches them, offscreen: the title, the Edit and Screen
// menus with Undo, Redo and Select All, the design surface's pop-up menu and F12, the focus after
// opening, the enabled states without a project, the page edges of the design surface, the board
// split at start-up, the events code carried over on a change of language, the compiler upgrade
// page, the settings dialog's placement and the warning about objects outside a smaller display.
#include "ShellTestSupport.h"
#include "UrlCatcher.h"
#include "WindowUnderTest.h"

#include "codegen/GenerationHelpers.h"
#include "designer/DesignerPanel.h"
#include "designer/InspectorPanel.h"
#include "designer/LayerSelector.h"
#include "model/Constants.h"
#include "dialogs/OptionsDialog.h"
#include "platform/FakeDialogs.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "editor/CodeView.h"
#include "shell/CodePanels.h"
#include "shell/MainWindow.h"
#include "shell/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QFile>
#include <QMenu>
#include <QMap>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace pw;
using pw::test::UrlCatcher;

namespace {

QStringList MenuTextsAndSeparators(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text().remove(u'&'));
    return texts;
}

// Changes the settings as the dialog's controls would, then presses its OK button.
template <typename Change>
void ClickOk(OptionsDialog& dialog, Change change)
{
    change();
    dialog.RefreshFromSettings();
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == QLatin1String("OK"))
            button->click();
}

class CommandsTest : public ::testing::Test, protected test::ShellTestFolder {
protected:
    void SetUp() override { ASSERT_TRUE(work.isValid()); }
    void TearDown() override { window.reset(); }
    void Start()
    {
        window = std::make_unique<test::WindowUnderTest>();
        window->resize(1180, 780);
    }
    void Open(const QString& path = {})
    {
        if (!window)
            Start();
        window->FirstShow({path.isEmpty() ? project : path});
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        ASSERT_TRUE(window->project().IsProjectOpen());
    }
    QAction* Action(const char* name) const { return window->windowActions().Action(QLatin1String(name)); }
    TatDiagram& Diagram() const { return *window->project().CurrentScreen()->Diagram; }
    QWidget* Surface() const { return window->Designer()->view()->viewport(); }
    QPoint At(double x, double y) const { return window->Designer()->view()->ToWindow(QPointF(x, y)).toPoint(); }

    ScopedFakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

// Import Screen with the name typed without ".scr", as Export Screen allows: the open dialog's Open
// takes it, and the screen file of that name comes in as a new screen.
TEST_F(CommandsTest, ImportScreenTakesANameTypedWithoutItsExtension)
{
    Open();
    window->project().screenFiles().ExportScreenToFile(*window->project().CurrentScreen(),
                                                       work.filePath(QStringLiteral("Typed.scr")));
    const size_t screens = window->project().Screens().size();
    bool shown = false, openEnabled = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        dialog->setDirectory(work.path());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (name && buttons) {
            QTest::keyClicks(name, QStringLiteral("Typed"));
            openEnabled = buttons->button(QDialogButtonBox::Open)->isEnabled();
            QTest::keyClick(name, Qt::Key_Return);
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    window->windowActions().UpdateActions();
    Action("actImportScreen")->trigger();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(openEnabled);
    ASSERT_EQ(window->project().Screens().size(), screens + 1);
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
}

TEST_F(CommandsTest, TitleCarriesTheFourPartVersionOnce)
{
    Start();
    const QString version = MainWindow::BuildVersion();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch())
        << version.toStdString();
    EXPECT_EQ(ProgramVersion, version);
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Tessellon Panelwright v.") + version);
    Open();
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral(" Tessellon Panelwright v.") + version + QStringLiteral(" - Demo.pnwrt"));
    EXPECT_TRUE(QApplication::applicationDisplayName().isEmpty() ||
                !window->windowTitle().endsWith(QApplication::applicationDisplayName()));
    EXPECT_EQ(ApplicationTitle, QStringLiteral("Tessellon Panelwright"));
}

TEST_F(CommandsTest, MenusHoldTheEditingAndScreenCommandsInTheirPlaces)
{
    Start();
    const auto* edit = window->menuBar()->findChild<QMenu*>(QStringLiteral("EditMenu"));
    ASSERT_NE(edit, nullptr);
    const QStringList editing{"Undo (Ctrl + Z)",
                              "Redo (Ctrl + Y)",
                              "-",
                              "Cut (Ctrl + X)",
                              "Copy (Ctrl + C)",
                              "Paste (Ctrl + V)",
                              "-",
                              "Load Image",
                              "-",
                              "Delete Selected (Del)",
                              "Select All (Ctrl + A)",
                              "-",
                              "Align and Distribute",
                              "-",
                              "Bring to Front",
                              "Send To Back"};
    const QStringList grouping{"Group Selected", "Ungroup Selected"};
    EXPECT_EQ(MenuTextsAndSeparators(edit), editing + grouping);
    // The pop-up menu sets the group commands apart.
    EXPECT_EQ(MenuTextsAndSeparators(window->windowActions().PopupMenu()), editing + QStringList{"-"} + grouping);
    const QStringList aligning{"Align Left",
                               "Align Right",
                               "Align Vertical Centers",
                               "-",
                               "Align Top",
                               "Align Bottom",
                               "Align Horizontal Centers",
                               "-",
                               "Make Same Width",
                               "Make Same Height",
                               "Make Same Size",
                               "Space Equally Horizontal",
                               "Space Equally Vertical",
                               "Stick Horizontal",
                               "Stick Vertical"};
    for (const QMenu* menu : {edit, static_cast<const QMenu*>(window->windowActions().PopupMenu())})
        EXPECT_EQ(MenuTextsAndSeparators(menu->actions().value(editing.indexOf("Align and Distribute"))->menu()),
                  aligning);
    const auto* screen = window->menuBar()->findChild<QMenu*>(QStringLiteral("ScreenMenu"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(MenuTextsAndSeparators(screen),
              (QStringList{"Add", "Delete", "-", "Save Screen To BMP", "-", "Next Screen", "Previous Screen", "-",
                           "Import Screen", "Export Screen", "-", "Print Preview", "Print"}));
    // Tool-bar buttons name the command only.
    EXPECT_EQ(Action("actUndo")->iconText(), QStringLiteral("Undo"));
    EXPECT_EQ(Action("actNewScreen")->iconText(), QStringLiteral("New Screen"));
    const auto* editBar = window->findChild<QToolBar*>(QStringLiteral("ToolbarEdit"));
    ASSERT_NE(editBar, nullptr);
    EXPECT_EQ(editBar->actions().size(), 5);

    // Without a project nothing of a screen can be done.
    window->windowActions().UpdateActions();
    for (const char* name : {"actNewScreen", "actDeleteScreen", "actNextScreen", "actPreviousScreen",
                             "actSaveScreenToBMP", "actUndo", "actRedo", "actSelectAll"})
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    Open();
    window->windowActions().UpdateActions();
    for (const char* name : {"actNewScreen", "actDeleteScreen", "actNextScreen", "actPreviousScreen",
                             "actSaveScreenToBMP", "actSelectAll"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
}

// Alt and a letter opens each menu of the bar, and a letter picks each command of an open menu:
// every menu and command has a letter of its own among its neighbours, and Alt+P opens the
// Project menu.
TEST_F(CommandsTest, EveryMenuAndCommandHasALetterOfItsOwn)
{
    Open();
    std::function<void(const QList<QAction*>&, const QString&)> check = [&](const QList<QAction*>& actions,
                                                                            const QString& where) {
        QMap<QChar, QString> taken;
        for (const QAction* action : actions) {
            if (action->isSeparator())
                continue;
            const QChar letter = MnemonicOf(action->text());
            EXPECT_FALSE(letter.isNull()) << where.toStdString() << ": " << action->text().toStdString();
            if (!letter.isNull() && taken.contains(letter))
                ADD_FAILURE() << where.toStdString() << ": " << action->text().toStdString() << " and "
                              << taken[letter].toStdString();
            taken[letter] = action->text();
            if (action->menu())
                check(action->menu()->actions(), where + u'>' + action->text());
        }
    };
    check(window->menuBar()->actions(), QStringLiteral("menu bar"));

    window->activateWindow();
    QApplication::processEvents();
    QTest::keyClick(window.get(), Qt::Key_P, Qt::AltModifier);
    QApplication::processEvents();
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open, window->menuBar()->actions().value(0)->menu());
    open->close();
}

// The other menus, the tool bars in their rows and the View menu's panel and tool-bar switches.
TEST_F(CommandsTest, MenuBarViewMenuAndToolBarsKeepTheirOrder)
{
    Open();
    QStringList titles;
    for (const QAction* menu : window->menuBar()->actions())
        titles << menu->text().remove(u'&');
    EXPECT_EQ(titles, (QStringList{"Project", "Edit", "View", "Screen", "Zoom", "Options", "Help"}));
    const auto menu = [this](int index) { return window->menuBar()->actions().value(index)->menu(); };
    EXPECT_EQ(MenuTextsAndSeparators(menu(0)),
              (QStringList{"New Project", "Open Project", "Recent Projects", "Save Project", "Save Project As",
                           "Close Project", "Export Project", "Open Examples", "-", "Exit"}));
    EXPECT_EQ(MenuTextsAndSeparators(menu(2)),
              (QStringList{"Inspector", "Display", "Components Palette", "User Code", "Generated Code", "Layers",
                           "Welcome Page", "Toolbars", "View Resource Panel"}));
    EXPECT_EQ(MenuTextsAndSeparators(menu(2)->actions().value(7)->menu()),
              (QStringList{"View Project Toolbar", "View Edit Toolbar", "View Options Toolbar", "View Screen Toolbar",
                           "View Align Toolbar", "View Layouts Toolbar", "View Themes Toolbar", "View Zoom Toolbar",
                           "View Help Toolbar"}));
    EXPECT_EQ(MenuTextsAndSeparators(menu(4)), (QStringList{"Zoom In (+)", "Zoom Out (-)"}));
    EXPECT_EQ(MenuTextsAndSeparators(menu(5)), (QStringList{"Generate Code", "Start Compiler", "Extern Memory",
                                                            "Resource Collection", "Project Settings"}));
    EXPECT_EQ(MenuTextsAndSeparators(menu(6)),
              (QStringList{"Help", "-", "Check For Updates", "Roll back to previous version", "Show Tip of the Day",
                           "Tessellon Support Forums", "Tessellon Web Page", "-", "About"}));

    // Three rows of bars, each row left to right.
    QList<std::pair<int, QString>> rows;
    for (const QToolBar* bar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        rows.append({bar->y() * 10000 + bar->x(), bar->objectName()});
    std::sort(rows.begin(), rows.end());
    QStringList order;
    for (const auto& row : rows)
        order << row.second;
    EXPECT_EQ(order, (QStringList{"ToolbarProject", "ToolbarEdit", "ToolbarOptions", "ToolBarHelp", "ToolbarScreen",
                                  "ToolbarZoom", "ToolbarLayouts", "ToolBarAlign", "ToolbarThemes"}));

    // A panel's switch is checked while the panel shows, and brings it back.
    QDockWidget* layers = window->frame().Dock(QStringLiteral("LAYERS"));
    layers->hide();
    window->windowActions().UpdateActions();
    EXPECT_FALSE(Action("actViewLayers")->isChecked());
    Action("actViewLayers")->trigger();
    window->windowActions().UpdateActions();
    EXPECT_TRUE(layers->isVisible());
    EXPECT_TRUE(Action("actViewLayers")->isChecked());
}

TEST_F(CommandsTest, UndoRedoAndSelectAllWorkFromTheMenu)
{
    Open();
    EXPECT_EQ(window->status().StatusText(3), QStringLiteral("Total objects on screen: 3"));
    window->windowActions().UpdateActions();
    Action("actSelectAll")->trigger();
    EXPECT_EQ(Diagram().SelectedCount(), 3);

    // One step down with the keyboard, then back and forth through the menu.
    const QPointF before = Diagram().Control(0)->Bounds().topLeft();
    QTest::keyClick(window->Designer()->view(), Qt::Key_Down);
    ASSERT_EQ(Diagram().Control(0)->Bounds().topLeft(), before + QPointF(0, 1));
    window->windowActions().UpdateActions();
    ASSERT_TRUE(Action("actUndo")->isEnabled());
    Action("actUndo")->trigger();
    EXPECT_EQ(Diagram().Control(0)->Bounds().topLeft(), before);
    // The restored objects are counted, and the last of them is selected.
    EXPECT_EQ(window->status().StatusText(3), QStringLiteral("Total objects on screen: 3"));
    EXPECT_EQ(Diagram().SelectedCount(), 1);
    EXPECT_TRUE(Diagram().IsSelected(Diagram().Control(2)));
    EXPECT_TRUE(Action("actRedo")->isEnabled());
    Action("actRedo")->trigger();
    EXPECT_EQ(Diagram().Control(0)->Bounds().topLeft(), before + QPointF(0, 1));
    EXPECT_EQ(window->status().StatusText(3), QStringLiteral("Total objects on screen: 3"));

    // Closing leaves no count behind.
    window->project().MarkSaved();
    Action("actCloseProject")->trigger();
    EXPECT_EQ(window->status().StatusText(3), QString());
}

// An undo or redo step reads the screen's objects back, which takes the selection away, and selects
// the last of them: the panels hear of it once, as of any other command, and the layer list, which
// had the layers of every object marked, is refilled once with the last object's layer alone.
TEST_F(CommandsTest, UndoAndRedoAreOneSelectionChangeEach)
{
    Open();
    auto* layers = window->findChild<LayerSelector*>();
    ASSERT_TRUE(layers);
    int layerRefills = 0;
    const auto refill = layers->layers().Host.RowsChanged;
    layers->layers().Host.RowsChanged = [&] {
        ++layerRefills;
        refill();
    };
    const char* const steps[] = {"actUndo", "actRedo"};
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        window->windowActions().UpdateActions();
        Action("actSelectAll")->trigger();
        if (step == steps[0]) // a step to undo: every object one pixel down
            QTest::keyClick(window->Designer()->view(), Qt::Key_Down);
        window->windowActions().UpdateActions();
        ASSERT_TRUE(Action(step)->isEnabled());
        QSignalSpy selectionChanges(window->Designer(), &DesignerPanel::selectionChanged);
        layerRefills = 0;
        Action(step)->trigger();
        EXPECT_EQ(selectionChanges.count(), 1);
        EXPECT_EQ(layerRefills, 1);
        TatDiagram& d = Diagram();
        ASSERT_EQ(d.SelectedCount(), 1);
        EXPECT_TRUE(d.IsSelected(d.Control(d.ControlCount() - 1)));
        EXPECT_EQ(layers->layers().SelectedRows(), std::vector<int>{d.Control(d.ControlCount() - 1)->Layer});
    }
}

// What the panels show of the selection: the status bar, the components box, the object inspector,
// the layer list and the screen's own current layer and selected name.
struct SelectionShown {
    QStringList status;
    QString box;
    InspectorRows inspector;
    std::vector<int> layerRows;
    int layerRow = -1;
    quint64 activeLayers = 0;
    int currentLayer = -1;
    QString selectedName;
    bool operator==(const SelectionShown&) const = default;
};

// Select All on a screen of objects on three layers is one selection change: the panels hear of it
// once, the layer list and the components box are refilled once, and they show what selecting the
// objects one by one shows.
TEST_F(CommandsTest, SelectAllIsOneSelectionChange)
{
    Open();
    window->show();
    TatDiagram& d = Diagram();
    d.AddLayer(QStringLiteral("Layer1"));
    d.AddLayer(QStringLiteral("Layer2"));
    ASSERT_GE(d.ControlCount(), 3);
    for (int i = 0; i < d.ControlCount(); ++i)
        d.Control(i)->Layer = (i + 1) % 3;
    d.ActiveLayers = 1;
    // The layers made here, past the commands, are saved: the project is as its file again.
    window->project().files().SaveProject(window->project().ProjectFileName(), false, false);
    auto* layers = window->findChild<LayerSelector*>();
    auto* inspector = window->findChild<InspectorPanel*>();
    ASSERT_TRUE(layers && inspector);
    const auto shown = [&] {
        QApplication::processEvents();
        SelectionShown s{{},
                         inspector->ComponentsCB()->currentText(),
                         inspector->objects().Rows(),
                         layers->layers().SelectedRows(),
                         layers->layers().SelectedRow(),
                         d.ActiveLayers,
                         window->project().CurrentScreen()->CurrentLayer,
                         window->project().CurrentScreen()->SelectedName};
        for (int panel = 0; panel < 4; ++panel)
            s.status << window->status().StatusText(panel);
        return s;
    };
    for (DiagramControl* c : d.Controls())
        d.Select(c);
    const SelectionShown oneByOne = shown();
    EXPECT_EQ(oneByOne.box, QString::number(d.ControlCount()) + QStringLiteral(" objects selected"));
    EXPECT_EQ(oneByOne.layerRows, (std::vector<int>{0, 1, 2}));
    d.UnselectAll();
    d.ActiveLayers = 1;
    QApplication::processEvents();

    int layerRefills = 0;
    const auto refill = layers->layers().Host.RowsChanged;
    layers->layers().Host.RowsChanged = [&] {
        ++layerRefills;
        refill();
    };
    QSignalSpy selectionChanges(window->Designer(), &DesignerPanel::selectionChanged);
    QSignalSpy boxChanges(window->Designer(), &DesignerPanel::componentsChanged);
    window->windowActions().UpdateActions();
    Action("actSelectAll")->trigger();
    EXPECT_EQ(d.SelectedCount(), d.ControlCount());
    EXPECT_EQ(selectionChanges.count(), 1);
    EXPECT_EQ(boxChanges.count(), 1);
    EXPECT_EQ(layerRefills, 1);
    EXPECT_EQ(shown(), oneByOne);
}

// Every command that takes objects out of the selection, after Select All: a click on the grey area
// beside the display, Group Selected, Ungroup Selected, Delete, Cut, hiding the objects' layer and
// switching to another screen each change the selection once, so the panels refill once (the
// components box too, where no object leaves it).
TEST_F(CommandsTest, UnselectingCommandsAreOneSelectionChangeEach)
{
    struct Case {
        const char* command;
        std::function<void()> run;
        int boxChanges;                     // -1: not counted (a removed object leaves the box as well)
        std::function<void()> prepare = {}; // before Select All
    };
    const auto beside = [&] {
        const QPoint corner = Surface()->rect().bottomRight() - QPoint(8, 8);
        const QPointF at = window->Designer()->view()->ToDiagram(corner);
        EXPECT_TRUE(at.x() > Diagram().Page.PaperWidth || at.y() > Diagram().Page.PaperHeight);
        QTest::mouseClick(Surface(), Qt::LeftButton, {}, corner);
    };
    const auto group = [&] {
        window->windowActions().UpdateActions();
        Action("actSelectAll")->trigger();
        window->windowActions().UpdateActions();
        Action("actGroupSelecteds")->trigger();
    };
    const auto secondScreen = [&] {
        Action("actNewScreen")->trigger();
        window->Designer()->SelectScreenAt(0);
    };
    const auto clickSecondTab = [&] {
        QTabBar* tabs = window->Designer()->screenTabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        EXPECT_EQ(window->project().IndexOfScreen(window->project().CurrentScreen()), 1);
    };
    const std::vector<Case> cases = {
        {"click beside the display", beside, 1},
        {"Group Selected", [&] { Action("actGroupSelecteds")->trigger(); }, -1},
        {"Ungroup Selected", [&] { Action("actUngroupSelecteds")->trigger(); }, -1, group},
        {"Delete",
         [&] {
             dialogs.fake.answers = {mrYes};
             Action("actDeleteSelected")->trigger();
         },
         -1},
        {"Cut", [&] { Action("actCut")->trigger(); }, -1},
        {"hide the layer", [&] { window->findChild<LayerSelector*>()->layers().ToggleSelectedVisibility(); }, 1},
        {"switch screens", clickSecondTab, 1, secondScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        window.reset();
        Open();
        window->show();
        QApplication::processEvents();
        if (c.prepare)
            c.prepare();
        TatDiagram& d = Diagram();
        ASSERT_GE(d.ControlCount(), 3);
        for (DiagramControl* control : d.Controls())
            control->Layer = 0;
        window->windowActions().UpdateActions();
        Action("actSelectAll")->trigger();
        ASSERT_GT(d.SelectedCount(), 0);
        QApplication::processEvents();
        window->windowActions().UpdateActions();

        QSignalSpy selectionChanges(window->Designer(), &DesignerPanel::selectionChanged);
        QSignalSpy boxChanges(window->Designer(), &DesignerPanel::componentsChanged);
        c.run();
        EXPECT_EQ(Diagram().SelectedCount(), 0);
        EXPECT_EQ(selectionChanges.count(), 1);
        if (c.boxChanges >= 0) {
            EXPECT_EQ(boxChanges.count(), c.boxChanges);
        }
    }
}

TEST_F(CommandsTest, OpeningFocusesTheSurfaceAndF12TheUserCode)
{
    Start();
    window->show();
    QApplication::setActiveWindow(window.get());
    window->frame().LayoutCombo()->setFocus();
    QApplication::processEvents();
    Open();
    EXPECT_EQ(QApplication::focusWidget(), window->Designer()->view());

    QTest::keyClick(window->Designer()->view(), Qt::Key_F12);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), window->codePanels().SrcEditorView());
    EXPECT_TRUE(window->frame().Dock(QStringLiteral("USER_CODE"))->isVisible());
    // F12 in the editor goes back to the design surface.
    QTest::keyClick(window->codePanels().SrcEditorView(), Qt::Key_F12);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), window->Designer()->view());
}

TEST_F(CommandsTest, RightButtonOnTheSurfaceOpensThePopupMenu)
{
    Open();
    window->show();
    QApplication::processEvents();
    QTest::mouseClick(Surface(), Qt::RightButton, {}, At(20, 20));
    QApplication::processEvents();
    EXPECT_TRUE(window->windowActions().PopupMenu()->isVisible());
    window->windowActions().PopupMenu()->hide();
}

TEST_F(CommandsTest, DraggingAndNudgingStopAtThePageEdges)
{
    Open();
    window->show();
    QApplication::processEvents();
    TatDiagram& d = Diagram();
    DiagramControl* box = d.Control(2);
    const QRectF start = box->Bounds();
    QTest::mousePress(Surface(), Qt::LeftButton, {}, At(start.center().x(), start.center().y()));
    QTest::mouseMove(Surface(), At(start.center().x() + 40, start.center().y() + 40));
    QTest::mouseMove(Surface(), At(start.center().x() + 400, start.center().y() + 300));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, At(start.center().x() + 400, start.center().y() + 300));
    EXPECT_EQ(box->Bounds().right(), 128);
    EXPECT_EQ(box->Bounds().bottom(), 64);
    EXPECT_EQ(box->Bounds().size(), start.size());

    // At the edge, a nudge further out does nothing; one back in moves.
    QTest::keyClick(window->Designer()->view(), Qt::Key_Right);
    EXPECT_EQ(box->Bounds().right(), 128);
    QTest::keyClick(window->Designer()->view(), Qt::Key_Left);
    EXPECT_EQ(box->Bounds().right(), 127);

    // The bottom-right handle is not dragged off the page either.
    const QRectF b = box->Bounds();
    QTest::mousePress(Surface(), Qt::LeftButton, {}, At(b.right(), b.bottom()));
    QTest::mouseMove(Surface(), At(b.right() + 1, b.bottom() + 1));
    QTest::mouseMove(Surface(), At(b.right() + 60, b.bottom() + 60));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, At(b.right() + 60, b.bottom() + 60));
    EXPECT_LE(box->Bounds().right(), 128);
    EXPECT_LE(box->Bounds().bottom(), 64);
}

TEST_F(CommandsTest, ShrinkingTheDisplayNamesTheObjectsOutsideInOneWarning)
{
    test::WriteProject(project,
                       {QStringLiteral("quillC PRO for PIC"), QStringLiteral("T6963C"), QStringLiteral("240x128")});
    Open();
    auto* box = dynamic_cast<Block*>(Diagram().Control(2));
    ASSERT_NE(box, nullptr);
    box->SetBounds(150, 90, 40, 20);
    dialogs.fake.clear();
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ClickOk(*dialog,
                [&] { dialog->controller().SelectComboItem(SettingsField::DisplaySize, QStringLiteral("240x64")); });
    });
    EXPECT_EQ(window->ShowProjectSettingsDialog(), mrOk);
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    const FakeDialogs::Shown& warning = dialogs.fake.shown[0];
    EXPECT_EQ(warning.kind, FakeDialogs::Kind::Message);
    EXPECT_TRUE(warning.instruction.contains(QStringLiteral("240x64"))) << warning.instruction.toStdString();
    EXPECT_TRUE(warning.instruction.contains(QStringLiteral("Screen1: ") + box->Name))
        << warning.instruction.toStdString();
    // Nothing was moved for the user.
    EXPECT_EQ(box->Bounds(), QRectF(150, 90, 40, 20));
}

TEST_F(CommandsTest, SettingsDialogKeepsItsPlaceInSettingsIni)
{
    Open();
    QRect moved;
    QTimer::singleShot(0, [&moved] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        // Taller, not wider: the pages' width is the least it takes, and a size larger than
        // the screen (this one is 800 x 600) comes back fitted to it.
        dialog->setGeometry(40, 50, dialog->width(), dialog->height() + 10);
        moved = dialog->geometry();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    window->ShowProjectSettingsDialog();
    const IniFile ini(user + QStringLiteral("/Settings.ini"));
    const QRect kept(ini.ReadInteger(QStringLiteral("frmOptions"), QStringLiteral("Left"), -1),
                     ini.ReadInteger(QStringLiteral("frmOptions"), QStringLiteral("Top"), -1),
                     ini.ReadInteger(QStringLiteral("frmOptions"), QStringLiteral("Width"), -1),
                     ini.ReadInteger(QStringLiteral("frmOptions"), QStringLiteral("Height"), -1));
    EXPECT_EQ(kept, moved);
    QRect shown;
    QTimer::singleShot(0, [&shown] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        shown = dialog->geometry();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    window->ShowProjectSettingsDialog();
    EXPECT_EQ(shown.size(), moved.size());
}

TEST_F(CommandsTest, OldCombinedBoardsFileIsSplitAtStartUp)
{
    const QString boards = user + QStringLiteral("/Board Defs");
    QDir().mkpath(boards);
    // An old combined file: a shipped board's definition under another name.
    QStringList board =
        ReadTextLines(QStringLiteral(PW_DATA_DIR) + QStringLiteral("/Board Defs/Tessel_Wren8051.xml")).mid(1);
    board.removeAll(QStringLiteral("  <BOARD_TYPE>SYSTEM</BOARD_TYPE>"));
    board.replaceInStrings(QStringLiteral("Tessel_Wren8051>"), QStringLiteral("OldDemoBoard>"));
    WriteTextLines(boards + QStringLiteral("/Boards.xml"),
                   QStringList{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<BOARDS>"} + board +
                       QStringList{"</BOARDS>"});
    Start();
    EXPECT_TRUE(QFileInfo::exists(boards + QStringLiteral("/OldDemoBoard.xml")));
    EXPECT_FALSE(QFileInfo::exists(boards + QStringLiteral("/Boards.xml")));
    EXPECT_TRUE(QFileInfo::exists(boards + QStringLiteral("/boards.old")));
    EXPECT_TRUE(window->settings().BoardNames.contains(QStringLiteral("OldDemoBoard")));
}

TEST_F(CommandsTest, ChangingFromCToBasicCarriesTheButtonRoutines)
{
    Open();
    MainWindow& w = *window;
    // The C routine has a body; the Basic file of an earlier run holds only an empty one.
    const QString cEvents = w.project().EventsFileName(w.project().ProjectFileName());
    dialogs.fake.answers = {mrOk};
    w.project().files().SaveProject(w.project().ProjectFileName(), false, true);
    // The user writes the routine in the editor (in place of the empty one the run wrote, the
    // button naming it) and does not save.
    CodeView* editor = w.codePanels().SrcEditorView();
    ASSERT_TRUE(test::RemoveTrailingRoutine(*editor, QStringLiteral("void Button1Up() {")));
    for (const QString& line : EventRoutineLines(LanguageC, QStringLiteral("Button1Up"),
                                                 {QStringLiteral("  Button1.Caption = \"Pressed\";")}))
        w.codePanels().SrcEditorView()->appendPlainText(line);

    const QString basic = QStringLiteral("quillBasic PRO for PIC");
    const QString basicEvents = EventsCodeFilePath(w.project().ProjectFileName(), basic, LanguageBasic);
    QDir().mkpath(QFileInfo(basicEvents).path());
    WriteTextLines(basicEvents, QStringList{"module Demo_events_code", "implements", "' Event Handlers"} +
                                    EventRoutineLines(LanguageBasic, QStringLiteral("Button1Up"), {QString()}) +
                                    QStringList{"end."});

    // Project Settings: the Basic compiler, then OK.
    QTimer::singleShot(0, [&basic] {
        auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ClickOk(*dialog, [&] { dialog->controller().SelectComboItem(SettingsField::Compiler, basic); });
    });
    w.windowActions().UpdateActions();
    w.windowActions().Action(QStringLiteral("actProjectSettings"))->trigger();
    ASSERT_EQ(w.project().target().Language, LanguageBasic);
    const QStringList shown = w.codePanels().SrcEditorView()->toPlainText().split(u'\n');
    const auto routine = shown.indexOf(QStringLiteral("sub procedure Button1Up()"));
    ASSERT_GE(routine, 0) << shown.join(u'\n').toStdString();
    // The C line comes as a comment: the Basic routine held nothing of the user's.
    EXPECT_EQ(shown.mid(routine, 3),
              (QStringList{"sub procedure Button1Up()", "  ' Button1.Caption = \"Pressed\";", "end sub"}));
    EXPECT_EQ(shown.count(QStringLiteral("sub procedure Button1Up()")), 1);
    // What was typed in C went into the C file first.
    EXPECT_TRUE(ReadTextLines(cEvents).contains(QStringLiteral("  Button1.Caption = \"Pressed\";")));

    // The next run writes it into the Basic events-code file.
    dialogs.fake.answers = {mrOk};
    w.project().files().SaveProject(w.project().ProjectFileName(), false, true);
    const QStringList written = ReadTextLines(basicEvents);
    const auto at = written.lastIndexOf(QStringLiteral("sub procedure Button1Up()")); // the first declares it
    ASSERT_GE(at, 0) << written.join(u'\n').toStdString();
    EXPECT_EQ(written[at + 1], QStringLiteral("  ' Button1.Caption = \"Pressed\";"));
}

TEST_F(CommandsTest, YesToTheMissingS1D13700LibraryOpensTheUpgradePage)
{
    Open();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    dialogs.fake.answers = {mrYes};
    window->settingsLogic().SelectComboItem(SettingsField::Controller, QStringLiteral("S1D13700"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].host(), QStringLiteral("www.tessellon.com"));
    EXPECT_TRUE(catcher.urls[0].query(QUrl::FullyDecoded).contains(QStringLiteral("compiler=quillC PRO for PIC")))
        << catcher.urls[0].toString().toStdString();

    // No, and nothing opens.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    dialogs.fake.answers = {mrNo};
    window->settingsLogic().SelectComboItem(SettingsField::Controller, QStringLiteral("S1D13700"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(catcher.urls.size(), 1);
}

// The window with the Edit menu open and with the design surface's pop-up menu, painted into one
// picture each so that they can be looked at.
TEST_F(CommandsTest, ScreenshotsOfTheEditAndPopupMenus)
{
    Open();
    window->show();
    window->windowActions().UpdateActions();
    Action("actSelectAll")->trigger();
    QApplication::processEvents();
    const auto picture = [this](QMenu* menu, QPoint globalPos, const QString& name) {
        window->windowActions().UpdateActions();
        menu->popup(globalPos);
        QApplication::processEvents();
        QImage image = window->grab().toImage();
        QPainter painter(&image);
        painter.drawPixmap(window->mapFromGlobal(menu->pos()), menu->grab());
        painter.end();
        menu->hide();
        EXPECT_TRUE(image.save(QStringLiteral(PW_TEST_BINARY_DIR) + u'/' + name));
    };
    auto* edit = window->menuBar()->findChild<QMenu*>(QStringLiteral("EditMenu"));
    const QRect editTitle = window->menuBar()->actionGeometry(edit->menuAction());
    picture(edit, window->menuBar()->mapToGlobal(editTitle.bottomLeft()), QStringLiteral("main_window_edit_menu.png"));
    picture(window->windowActions().PopupMenu(), Surface()->mapToGlobal(At(60, 30)),
            QStringLiteral("main_window_popup_menu.png"));
}

} // namespace
