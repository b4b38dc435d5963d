// Event routines end to end in the main window, offscreen: a double-click on a button's empty
// "OnClick" row writes the routine into the user-code editor and puts the caret in its body; the
// body typed there survives Generate Code, and the generated C program, built and run on the host
// emulation of the target, calls it when the button is pressed. In a Pascal project whose unit
// ends with "End." and a comment, the routine goes inside the unit, and Generate Code writes no
// second one.
#include "InspectorClicks.h"
#include "PixelChecks.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "designer/DesignerPanel.h"
#include "designer/InspectorPanel.h"
#include "designer/PropertyGrid.h"
#include "editor/CodeView.h"
#include "codegen/GenerationHelpers.h"
#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"
#include "shell/AppFonts.h"
#include "shell/CodePanels.h"
#include "shell/CompileCommands.h"
#include "shell/MainWindow.h"
#include "shell/ShellGeneration.h"
#include "target/TargetRun.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// The project in the window, the display panel in front.
void Show(test::WindowUnderTest& window, const QString& projectFile)
{
    window.resize(1180, 780);
    window.FirstShow({projectFile});
    window.ActivateDisplayPanel();
    QApplication::processEvents();
}

// A click on the object on the design surface.
void ClickOn(test::WindowUnderTest& window, const Block& object)
{
    DiagramView* view = window.Designer()->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->ToWindow(object.Bounds().center()).toPoint());
    QApplication::processEvents();
}

TEST(EventRoutineWindow, DoubleClickWritesTheRoutineAndThePressRunsIt)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    RegisterBundledFonts();
    const QString user = work.filePath(QStringLiteral("user"));
    QDir().mkpath(user);
    qputenv("PANELWRIGHT_USER_DIR", user.toLocal8Bit());
    const QString projectFile = work.filePath(QStringLiteral("Demo.pnwrt"));
    test::WriteProject(projectFile, {QStringLiteral("quillC PRO for AVR"), QStringLiteral("KS0108"),
                                     QStringLiteral("128x64"), QStringLiteral("lumenpad_for_ATmega")});
    ScopedFakeDialogs dialogs;
    test::WindowUnderTest window;
    Show(window, projectFile);
    TatDiagram& diagram = *window.project().CurrentScreen()->Diagram;

    // Select the button on the surface. (Its "OnUp" routine of the fixture has no code here.)
    auto* button = static_cast<TDgrButton*>(diagram.FindControl(QStringLiteral("Button1")));
    button->OnUp.clear();
    ClickOn(window, *button);
    ASSERT_EQ(diagram.SelectedCount(), 1);

    // Double-click the empty "OnClick" row.
    QTreeWidgetItem* row = test::DoubleClickRow(*window.Inspector()->ObjInspector(), QStringLiteral("OnClick"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(button->OnClick, QStringLiteral("Button1OnClick"));
    EXPECT_EQ(row->text(1), QStringLiteral("Button1OnClick"));
    EXPECT_TRUE(window.project().HandlerNames().contains(QStringLiteral("Button1OnClick")));

    // The user-code panel is in front, the routine at the end of its text, the caret in its body.
    CodeView* editor = window.codePanels().SrcEditorView();
    EXPECT_TRUE(editor->isVisible());
    const QStringList shown = editor->toPlainText().split(u'\n');
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown.mid(shown.size() - 4), (QStringList{"", "void Button1OnClick() {", "", "}"}));
    EXPECT_EQ(editor->textCursor().blockNumber(), shown.size() - 2);
    EXPECT_EQ(window.project().SrcEditor().Lines, shown);
    EXPECT_TRUE(QDir().mkpath(QStringLiteral(PW_TEST_BINARY_DIR)));
    const test::Shot shot(window.frame().Dock(QStringLiteral("USER_CODE")));
    EXPECT_TRUE(shot.Save(QStringLiteral("event_routine_user_code.png")));
    // The routine's first and last lines are drawn; below the last line the page is empty (left
    // of the right margin's line).
    const auto lineOf = [&](int line) {
        const QRect caret = editor->cursorRect(QTextCursor(editor->document()->findBlockByNumber(line)));
        return QRect(0, caret.top(), editor->fontMetrics().horizontalAdvance(QString(30, u'x')), caret.height());
    };
    for (int line : {int(shown.size()) - 3, int(shown.size()) - 1})
        EXPECT_TRUE(test::IsPainted(shot.image, shot.Region(editor->viewport(), lineOf(line)))) << line;
    const QRect below = lineOf(int(shown.size()) - 1).translated(0, 2 * lineOf(0).height());
    EXPECT_TRUE(test::IsFlat(shot.image, shot.Region(editor->viewport(), below)));

    // The user writes the body where the caret stands.
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("  pw_target_note(\"pressed\");"));
    QApplication::processEvents();
    ASSERT_TRUE(window.project().SrcEditor().Lines.contains(QStringLiteral("  pw_target_note(\"pressed\");")))
        << editor->toPlainText().toStdString();

    // Generate Code keeps the body in the events-code file.
    dialogs.fake.answers = {mrOk, mrNo};
    window.compile().GenerateCode();
    const QString folder = window.project().OutputFolderOf(window.project().ProjectFileName());
    const QStringList events = ReadTextLines(folder + QStringLiteral("Demo_events_code.c"));
    const qsizetype header = events.indexOf(QStringLiteral("void Button1OnClick() {"));
    ASSERT_GE(header, 0) << events.join(u'\n').toStdString();
    EXPECT_EQ(events.mid(header, 3), (QStringList{"void Button1OnClick() {", "  pw_target_note(\"pressed\");", "}"}));
    EXPECT_EQ(events.count(QStringLiteral("void Button1OnClick() {")), 1);
    EXPECT_EQ(window.codePanels().SrcEditorView()->toPlainText().count(QStringLiteral("void Button1OnClick() {")), 1);

    // The program on the host: two presses calibrate the panel, the third presses the button.
    const int x = int(button->Left() + button->Width() / 2);
    const int y = int(button->Top() + button->Height() / 2);
    TargetRunOptions options;
    options.penScript =
        QStringLiteral("press 0 63\nrelease\npress 127 0\nrelease\npress %1 %2 2\nrelease 2\n").arg(x).arg(y);
    const TargetRunResult run = RunTargetProgram(folder, options);
    ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
    EXPECT_TRUE(run.calls.contains(QStringLiteral("NOTE pressed"))) << run.calls.join(u'\n').toStdString();
}

TEST(EventRoutineWindow, APascalUnitEndingInEndDotGetsTheRoutineInsideItAndGeneratesItOnce)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    RegisterBundledFonts();
    test::PrepareUserFolder(work.filePath(QStringLiteral("user")));
    const QString compiler = QStringLiteral("quillPascal PRO for AVR");
    const QString projectFile = work.filePath(QStringLiteral("Demo.pnwrt"));
    test::WriteProject(projectFile, {compiler, QStringLiteral("KS0108"), QStringLiteral("128x64"),
                                     QStringLiteral("lumenpad_for_ATmega")});
    // The user's events code: the unit closed by "End." with a comment after it.
    const QString eventsFile = EventsCodeFilePath(projectFile, compiler, LanguagePascal);
    QDir().mkpath(QFileInfo(eventsFile).absolutePath());
    WriteTextLines(eventsFile, {"unit Demo_events_code;", "", "uses Demo_objects;", "",
                                "//-------------- User code declarations ---------------//",
                                "//-------------- End of User code declarations --------//", "", "implementation", "",
                                "//--------------------- User code ---------------------//", "",
                                "//----------------- End of User code ------------------//", "", "// Event Handlers",
                                "procedure Button1Up();", "  begin", "  end;", "", "End. // the unit ends here"});
    ScopedFakeDialogs dialogs;
    test::WindowUnderTest window;
    Show(window, projectFile);
    TatDiagram& diagram = *window.project().CurrentScreen()->Diagram;
    auto* button = static_cast<TDgrButton*>(diagram.FindControl(QStringLiteral("Button1")));
    ClickOn(window, *button);
    ASSERT_EQ(diagram.SelectedCount(), 1);

    ASSERT_NE(test::DoubleClickRow(*window.Inspector()->ObjInspector(), QStringLiteral("OnClick")), nullptr);
    EXPECT_EQ(button->OnClick, QStringLiteral("Button1OnClick"));
    CodeView* editor = window.codePanels().SrcEditorView();
    const QStringList shown = editor->toPlainText().split(u'\n');
    const qsizetype header = shown.indexOf(QStringLiteral("procedure Button1OnClick();"));
    const qsizetype end = shown.indexOf(QStringLiteral("End. // the unit ends here"));
    ASSERT_GE(header, 0) << shown.join(u'\n').toStdString();
    EXPECT_LT(header, end) << shown.join(u'\n').toStdString();
    EXPECT_EQ(shown.mid(header, 5), (QStringList{"procedure Button1OnClick();", "begin", "", "end;", ""}));
    EXPECT_EQ(editor->textCursor().blockNumber(), header + 1); // on "begin"
    EXPECT_TRUE(QDir().mkpath(QStringLiteral(PW_TEST_BINARY_DIR)));
    const test::Shot shot(window.frame().Dock(QStringLiteral("USER_CODE")));
    EXPECT_TRUE(shot.Save(QStringLiteral("event_routine_pascal_end.png")));

    // Generate Code: the routine stands once in the unit, before its end; nothing is added.
    dialogs.fake.clear();
    dialogs.fake.answers = {mrNo};
    QTest::keyClick(&window, Qt::Key_F9, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_FALSE(window.generation().GenerationStopped);
    EXPECT_TRUE(window.generation().messages().Notices.isEmpty())
        << window.generation().messages().Notices.join(u'\n').toStdString();
    const QStringList events = ReadTextLines(eventsFile);
    const qsizetype implementation = events.indexOf(QStringLiteral("implementation"));
    const QStringList unit = events.mid(implementation);
    EXPECT_EQ(unit.count(QStringLiteral("procedure Button1OnClick();")), 1) << events.join(u'\n').toStdString();
    EXPECT_LT(unit.indexOf(QStringLiteral("procedure Button1OnClick();")),
              unit.indexOf(QStringLiteral("End. // the unit ends here")));
}

} // namespace
