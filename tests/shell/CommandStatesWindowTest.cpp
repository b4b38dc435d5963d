// What the window shows of the project's state follows each change at once, with no timer of the
// window running: Save's enabling, the window caption and the close question after an edit made
// from each place that edits (the design surface, the inspector, the layer list, Project Settings,
// and Generate Code's save), and the commands on the selection, the undo steps and the clipboard
// as the user selects, undoes, redoes, copies and pastes with the design surface's keys.
#include "DemoWindowTest.h"

#include "designer/InspectorPanel.h"
#include "designer/LayerSelector.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/OptionsDialog.h"
#include "model/ProjectEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace pw;

namespace {

class CommandStatesTest : public test::DemoWindowTest {
protected:
    void SetUp() override
    {
        test::DemoWindowTest::SetUp();
        ShowActive();
        // Nothing polls: what the window shows must follow the change itself.
        for (QTimer* timer : window->findChildren<QTimer*>())
            if (!timer->isSingleShot())
                timer->stop();
        QGuiApplication::clipboard()->clear();
    }
    DiagramView* Surface() const { return window->Designer()->view(); }
    QPoint At(const char* name, QPointF offset = {}) const
    {
        const auto* block = static_cast<const Block*>(diagram().FindControl(QLatin1String(name)));
        return Surface()->ToWindow(block->Bounds().center() + offset).toPoint();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) const
    {
        QTest::keyClick(Surface()->viewport(), key, modifiers);
        QApplication::processEvents();
    }
    // Presses the object's middle, moves the mouse by the offset and lets go.
    void Drag(const char* name, QPointF by) const
    {
        const QPoint press = At(name);
        const QPoint release = At(name, by);
        QTest::mousePress(Surface()->viewport(), Qt::LeftButton, {}, press);
        QTest::mouseMove(Surface()->viewport(), (press + release) / 2);
        QTest::mouseMove(Surface()->viewport(), release);
        QTest::mouseRelease(Surface()->viewport(), Qt::LeftButton, {}, release);
        QApplication::processEvents();
    }
    // The Copy, Cut, Delete Selected, Undo, Redo and Paste commands' enabled states, in that order.
    std::vector<bool> EditStates() const
    {
        std::vector<bool> states;
        for (const char* name : {"actCopy", "actCut", "actDeleteSelected", "actUndo", "actRedo", "actPaste"})
            states.push_back(Action(name)->isEnabled());
        return states;
    }
    // The names of the edit tool bar's buttons that can be clicked.
    QStringList EnabledEditButtons() const
    {
        QStringList names;
        const auto* bar = window->findChild<QToolBar*>(QStringLiteral("ToolbarEdit"));
        for (QAction* action : bar->actions())
            if (QWidget* button = bar->widgetForAction(action); button && button->isEnabled())
                names << action->objectName();
        return names;
    }
};

// After each edit: Save is enabled, the caption stays the program's and the file's name (it shows
// no modified mark), and Close Project asks whether to save (Cancel keeps the project open).
TEST_F(CommandStatesTest, SaveCaptionAndCloseQuestionFollowEachEditAtOnce)
{
    Project& p = window->project();
    QAction* save = Action("actSaveProject");
    const QString caption =
        QStringLiteral(" Tessellon Panelwright v.") + ProgramVersion + QStringLiteral(" - Demo.pnwrt");
    const auto unmodified = [&] {
        p.MarkSaved();
        ASSERT_FALSE(save->isEnabled());
    };
    const auto expectModified = [&](const char* by) {
        EXPECT_TRUE(p.IsModified()) << by;
        EXPECT_TRUE(save->isEnabled()) << by;
        EXPECT_EQ(window->windowTitle(), caption) << by;
        dialogs.fake.clear();
        dialogs.fake.answers = {mrCancel};
        Action("actCloseProject")->trigger();
        ASSERT_EQ(dialogs.fake.shown.size(), 1) << by;
        EXPECT_EQ(dialogs.fake.shown[0].instruction, QStringLiteral("Save Demo ?")) << by;
        EXPECT_EQ(dialogs.fake.shown[0].content,
                  QStringLiteral("Do you want to save changes made to Demo before close?"))
            << by;
        EXPECT_TRUE(p.IsProjectOpen()) << by;
        EXPECT_TRUE(save->isEnabled()) << by;
    };

    EXPECT_EQ(window->windowTitle(), caption);
    unmodified();
    Drag("Box1", QPointF(6, 4));
    expectModified("an object dragged on the design surface");

    unmodified();
    PlaceFromPalette(QStringLiteral("Button"), QPointF(80, 44));
    ASSERT_EQ(diagram().SelectedCount(), 1);
    expectModified("an object placed from the palette");

    unmodified();
    TypeInto(window->Inspector()->ObjInspector(), QStringLiteral("Left"), QStringLiteral("20"));
    expectModified("a value committed in the inspector");

    unmodified();
    QAction* addLayer = window->LayerPanel()->Action(QStringLiteral("actAddLayer"));
    ASSERT_TRUE(addLayer->isEnabled());
    addLayer->trigger();
    expectModified("a layer added");

    unmodified();
    bool shown = false;
    test::whenModal<OptionsDialog>([&](OptionsDialog* dialog) {
        shown = true;
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            if (box->text() == QLatin1String("JPEG as BMP"))
                box->click();
        dialog->findChild<QPushButton*>(QStringLiteral("Ok_btn"))->click();
    });
    ASSERT_TRUE(Action("actProjectSettings")->isEnabled());
    Action("actProjectSettings")->trigger();
    ASSERT_TRUE(shown);
    expectModified("OK in Project Settings");

    // Generate Code saves the project first: Save goes, and Close Project closes without asking.
    window->settings().GenerateCodeOnSave = false;
    dialogs.fake.clear();
    dialogs.fake.answers = {mrOk, mrNo};
    ASSERT_TRUE(Action("actGenerateCode")->isEnabled());
    Action("actGenerateCode")->trigger();
    EXPECT_FALSE(p.IsModified());
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(window->windowTitle(), caption);
    dialogs.fake.clear();
    Action("actCloseProject")->trigger();
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    EXPECT_FALSE(p.IsProjectOpen());
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Tessellon Panelwright v.") + ProgramVersion);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(Action("actCloseProject")->isEnabled());
}

// Save from its key, with "generate on save" off and on: once the file is written, only Save goes;
// Save As and the commands that work on the saved project (Generate Code, Start Compiler, Export)
// are there again at once, as they were before the save.
TEST_F(CommandStatesTest, SavingGivesBackTheProjectsCommandsAtOnce)
{
    const char* const afterwards[] = {"actSaveProjectAs", "actGenerateCode", "actStartComiler", "actExportProject"};
    for (const bool generating : {false, true}) {
        SCOPED_TRACE(generating ? "generating on save" : "saving only");
        window->settings().GenerateCodeOnSave = generating;
        Drag("Box1", QPointF(6, 4));
        ASSERT_TRUE(window->project().IsModified());
        for (const char* name : afterwards)
            ASSERT_TRUE(Action(name)->isEnabled()) << name;
        dialogs.fake.clear();
        dialogs.fake.answers = {mrOk, mrOk, mrOk};
        Key(Qt::Key_S);
        EXPECT_FALSE(window->project().IsModified());
        EXPECT_FALSE(Action("actSaveProject")->isEnabled());
        for (const char* name : afterwards)
            EXPECT_TRUE(Action(name)->isEnabled()) << name;
    }
}

// Copy, Cut, Delete Selected, Undo, Redo and Paste, with the project already modified (so no
// change of the modified flag carries them): each click and key moves them at once.
TEST_F(CommandStatesTest, EditCommandsFollowSelectionUndoStepsAndClipboardAtOnce)
{
    ProjectEdit(window->project()).Commit();
    const std::vector<bool> none{false, false, false, false, false, false};
    ASSERT_EQ(EditStates(), none);

    const struct Step {
        const char* what;
        std::function<void()> act;
        // Copy, Cut, Delete Selected, Undo, Redo, Paste.
        std::vector<bool> states;
    } steps[] = {
        {"a click on an object selects it",
         [&] { QTest::mouseClick(Surface()->viewport(), Qt::LeftButton, {}, At("Box1")); },
         {true, true, true, false, false, false}},
        {"Ctrl+C fills the clipboard", [&] { Key(Qt::Key_C); }, {true, true, true, false, false, true}},
        {"a click beside the objects selects nothing",
         [&] { QTest::mouseClick(Surface()->viewport(), Qt::LeftButton, {}, At("Box1", QPointF(0, 40))); },
         {false, false, false, false, false, true}},
        {"a drag moves the object (an undo step)",
         [&] { Drag("Box1", QPointF(4, 4)); },
         {true, true, true, true, false, true}},
        {"Ctrl+Z undoes the move", [&] { Key(Qt::Key_Z); }, {true, true, true, false, true, true}},
        {"Ctrl+Y redoes it", [&] { Key(Qt::Key_Y); }, {true, true, true, true, false, true}},
        {"Ctrl+Z, then Ctrl+V pastes a copy (what could be redone goes)",
         [&] {
             Key(Qt::Key_Z);
             Key(Qt::Key_V);
         },
         {true, true, true, true, false, true}},
        {"another program puts text on the clipboard",
         [&] { QGuiApplication::clipboard()->setText(QStringLiteral("text")); },
         {true, true, true, true, false, false}},
    };
    for (const Step& step : steps) {
        step.act();
        QApplication::processEvents();
        EXPECT_EQ(EditStates(), step.states) << step.what;
    }
    // Two objects selected: the align commands are there at once too.
    QTest::mouseClick(Surface()->viewport(), Qt::LeftButton, {}, At("Box1", QPointF(0, 40)));
    ASSERT_FALSE(Action("actAlignLeft")->isEnabled());
    QTest::mouseClick(Surface()->viewport(), Qt::LeftButton, {}, At("Button1"));
    QTest::mouseClick(Surface()->viewport(), Qt::LeftButton, Qt::ShiftModifier, At("Label1"));
    ASSERT_EQ(diagram().SelectedCount(), 2);
    EXPECT_TRUE(Action("actAlignLeft")->isEnabled());
}

// With no project open the edit tool bar's buttons (Undo, Redo, Cut, Copy, Paste) cannot be
// clicked, whatever the project left behind (undo steps, a selection, objects on the clipboard);
// opening a project gives them back as its state has them.
TEST_F(CommandStatesTest, EditButtonsWaitForAProject)
{
    Project& p = window->project();
    QTest::mouseClick(Surface()->viewport(), Qt::LeftButton, {}, At("Box1"));
    Key(Qt::Key_C);
    Drag("Box1", QPointF(4, 4));
    Key(Qt::Key_Z);
    ASSERT_EQ(EnabledEditButtons(), QStringList({"actRedo", "actCut", "actCopy", "actPaste"}));

    dialogs.fake.answers = {mrNo};
    Action("actCloseProject")->trigger();
    ASSERT_FALSE(p.IsProjectOpen());
    EXPECT_EQ(EnabledEditButtons(), QStringList());
    EXPECT_EQ(EditStates(), std::vector<bool>(6, false));
    // Showing the Edit menu asks the commands again; they stay as they are.
    auto* edit = window->menuBar()->findChild<QMenu*>(QStringLiteral("EditMenu"));
    emit edit->aboutToShow();
    EXPECT_EQ(EnabledEditButtons(), QStringList());

    ASSERT_TRUE(p.files().OpenProject(project));
    QApplication::processEvents();
    EXPECT_EQ(EnabledEditButtons(), QStringList({"actPaste"}));
    QTest::mouseClick(Surface()->viewport(), Qt::LeftButton, {}, At("Box1"));
    EXPECT_EQ(EnabledEditButtons(), QStringList({"actCut", "actCopy", "actPaste"}));
}

} // namespace
