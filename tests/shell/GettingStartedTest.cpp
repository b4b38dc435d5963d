// The README's "Getting started" followed in the main window, offscreen, as a newcomer does it:
// New Project with a project file, the board and compiler in Project Settings, a button placed from
// the Components Palette, its OnClick routine from the Inspector with a line of code, and Generate
// Code. The generated program stands in <project>_Code/<compiler>/ and calls the routine when the
// button is pressed on the host emulation of the target.
#include "InspectorClicks.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "designer/DesignerPanel.h"
#include "designer/InspectorPanel.h"
#include "designer/ObjectPalette.h"
#include "designer/PropertyGrid.h"
#include "editor/CodeView.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/NewProjectDialog.h"
#include "dialogs/OptionsDialog.h"
#include "platform/FakeDialogs.h"
#include "shell/AppFonts.h"
#include "shell/CodePanels.h"
#include "shell/MainWindow.h"
#include "target/TargetRun.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace pw;

namespace {

TEST(GettingStarted, TheReadmeStepsLeadToAGeneratedProgram)
{
    test::ShellTestFolder folder;
    RegisterBundledFonts();
    ScopedFakeDialogs dialogs;
    test::WindowUnderTest window;
    window.FirstShow({});
    QApplication::processEvents();

    // 2. Project > New Project: the project file, then board and compiler in Project Settings.
    const QString projectFile = folder.work.filePath(QStringLiteral("Blinky.pnwrt"));
    bool settingsShown = false;
    test::whenModal<NewProjectDialog>([&](NewProjectDialog* dialog) {
        // What the "..." button's file dialog leaves in the name field.
        dialog->findChild<QLineEdit*>(QStringLiteral("FileNameEdit"))->setText(projectFile);
        test::whenModal<OptionsDialog>([&](OptionsDialog* options) {
            settingsShown = true;
            EXPECT_TRUE(test::pick(options->findChild<QComboBox*>(QStringLiteral("BoardCB")),
                                   QStringLiteral("lumenpad_for_ATmega")));
            EXPECT_TRUE(test::pick(options->findChild<QComboBox*>(QStringLiteral("CompilerCB")),
                                   QStringLiteral("quillC PRO for AVR")));
            options->findChild<QPushButton*>(QStringLiteral("Ok_btn"))->click();
        });
        dialog->findChild<QPushButton*>(QStringLiteral("Ok_Btn"))->click();
    });
    window.windowActions().Action(QStringLiteral("actNewProject"))->trigger();
    ASSERT_TRUE(settingsShown);
    ASSERT_EQ(window.project().ProjectFileName(), projectFile);
    ASSERT_NE(window.project().CurrentScreen(), nullptr);
    window.ActivateDisplayPanel();
    QApplication::processEvents();

    // 3. A button from the Components Palette, placed with a click on the display.
    ObjectPalette& palette = *window.Designer()->palette();
    const QRect item = palette.ButtonRect(QStringLiteral("Button"));
    ASSERT_FALSE(item.isEmpty());
    QTest::mouseClick(palette.tree()->viewport(), Qt::LeftButton, {}, item.center());
    DiagramView* view = window.Designer()->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->ToWindow(QPointF(20, 20)).toPoint());
    QApplication::processEvents();
    TatDiagram& diagram = *window.project().CurrentScreen()->Diagram;
    ASSERT_EQ(diagram.ControlCount(), 1);
    DiagramControl* button = diagram.Control(0);
    ASSERT_EQ(diagram.SelectedCount(), 1);

    // 4. A double-click on its "OnClick" row writes the routine; a line goes into its body.
    QTreeWidgetItem* row = test::DoubleClickRow(*window.Inspector()->ObjInspector(), QStringLiteral("OnClick"));
    ASSERT_NE(row, nullptr);
    const QString routine = row->text(1);
    ASSERT_FALSE(routine.isEmpty());
    CodeView* editor = window.codePanels().SrcEditorView();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("  pw_target_note(\"pressed\");"));
    QApplication::processEvents();

    // 5. Generate Code: the files go to <project>_Code/<compiler>/.
    dialogs.fake.answers = {mrOk, mrYes, mrYes, mrYes};
    window.windowActions().UpdateActions(); // as at idle time
    ASSERT_TRUE(window.windowActions().Action(QStringLiteral("actGenerateCode"))->isEnabled());
    window.windowActions().Action(QStringLiteral("actGenerateCode"))->trigger();
    ASSERT_FALSE(window.generation().GenerationStopped);
    const QString codeFolder = folder.work.filePath(QStringLiteral("Blinky_Code/quillC PRO for AVR/"));
    for (const char* file : {"Blinky_main.c", "Blinky_driver.c", "Blinky_objects.h", "Blinky_events_code.c"})
        EXPECT_TRUE(QFileInfo(codeFolder + QLatin1String(file)).isFile()) << file;

    // The program runs: after the calibration presses, a press on the button calls the routine.
    const QPointF centre = button->Bounds().center();
    TargetRunOptions options;
    options.penScript = QStringLiteral("press 0 63\nrelease\npress 127 0\nrelease\npress %1 %2 2\nrelease 2\n")
                            .arg(qRound(centre.x()))
                            .arg(qRound(centre.y()));
    const TargetRunResult run = RunTargetProgram(codeFolder, options);
    ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
    EXPECT_TRUE(run.calls.contains(QStringLiteral("NOTE pressed"))) << run.calls.join(u'\n').toStdString();
}

} // namespace
