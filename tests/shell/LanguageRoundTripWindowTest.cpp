// A Basic project on an AVR board taken to C and back in the main window, offscreen, with a routine
// written in Basic between the trips: the C files already on disk get that routine (no statement,
// the Basic lines as comments), so the C program builds with avr-gcc and on the host emulation and
// Generate Code says nothing but success; back in Basic the routine holds the lines as typed.
#include "DemoWindowTest.h"
#include "InspectorClicks.h"

#include "codegen/runtime/PascalBasicChecks.h"
#include "designer/InspectorPanel.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/OptionsDialog.h"
#include "editor/CodeView.h"
#include "shell/CodePanels.h"
#include "target/TargetRun.h"

#include <QAction>
#include <QDirIterator>
#include <QPushButton>

using namespace pw;

namespace {

class LanguageRoundTripWindow : public test::DemoWindowTest {
protected:
    // A Basic project on the Custom board: an ATmega with a 240 x 128 T6963C display, the touch
    // panel's channels and calibration filled in; one empty screen.
    QString WriteBasicProject()
    {
        const QString path = work.filePath(QStringLiteral("Panel.pnwrt"));
        test::ProjectOnTarget made(
            path, {QStringLiteral("quillBasic PRO for AVR"), QStringLiteral("T6963C"), QStringLiteral("240x128")});
        TargetConfig target = made.controller.target();
        TouchPanelConfig& touch = target.TouchPanel;
        touch.ReadXChannel = QStringLiteral("0");
        touch.ReadYChannel = QStringLiteral("1");
        touch.Threshold = QStringLiteral("900");
        touch.Calibration.XMin = touch.Calibration.YMin = QStringLiteral("100");
        touch.Calibration.XMax = touch.Calibration.YMax = QStringLiteral("3900");
        made.controller.SetTarget(target);
        made.controller.SetChecked(SettingsField::PresetCalibration, true);
        made.project.AddScreen();
        made.project.files().SaveProject(path, false, false);
        return path;
    }

    // Options > Project Settings, another compiler, OK.
    void ChangeCompiler(const QString& compiler)
    {
        bool shown = false;
        test::whenModal<OptionsDialog>([&](OptionsDialog* dialog) {
            shown = true;
            EXPECT_TRUE(test::pick(dialog->findChild<QComboBox*>(QStringLiteral("CompilerCB")), compiler));
            dialog->findChild<QPushButton*>(QStringLiteral("Ok_btn"))->click();
        });
        Action("actProjectSettings")->trigger();
        ASSERT_TRUE(shown);
        ASSERT_EQ(window->project().target().Compiler, compiler);
        ShowActive();
    }

    // Ctrl+F9; the dialogs it showed (the closing question answered No).
    QList<FakeDialogs::Shown> GenerateCode()
    {
        dialogs.fake.clear();
        dialogs.fake.answers = {mrNo};
        ShowActive();
        QTest::keyClick(window.get(), Qt::Key_F9, Qt::ControlModifier);
        QApplication::processEvents();
        return dialogs.fake.shown;
    }

    QString Folder() const { return window->project().OutputFolderOf(window->project().ProjectFileName()); }
    QStringList EventsLines() const
    {
        return ReadTextLines(window->project().EventsFileName(window->project().ProjectFileName()));
    }
};

const QString kBasicLine = QStringLiteral("  Corner.Visible = 0");

TEST_F(LanguageRoundTripWindow, ARoutineWrittenInBasicSinceTheLastTripComesToTheCFileAsComments)
{
    const QString basic = QStringLiteral("quillBasic PRO for AVR");
    const QString c = QStringLiteral("quillC PRO for AVR");
    ASSERT_TRUE(window->project().files().OpenProject(WriteBasicProject()));
    window->ActivateDisplayPanel();
    ASSERT_EQ(window->project().target().Language, LanguageBasic);
    GenerateCode();
    ASSERT_FALSE(window->generation().GenerationStopped);

    // To C and Generate Code (the first C files), back to Basic.
    ChangeCompiler(c);
    GenerateCode();
    ASSERT_FALSE(window->generation().GenerationStopped);
    ChangeCompiler(basic);

    // A button "Corner" and its OnClick routine, with a line typed in its body.
    window->ActivateDisplayPanel();
    PlaceFromPalette(QStringLiteral("Button"), QPointF(100, 50));
    ASSERT_EQ(diagram().SelectedCount(), 1);
    TypeInto(window->Inspector()->ObjInspector(), QStringLiteral("Name"), QStringLiteral("Corner"));
    auto* corner = dynamic_cast<TDgrButton*>(diagram().FindControl(QStringLiteral("Corner")));
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(test::DoubleClickRow(*window->Inspector()->ObjInspector(), QStringLiteral("OnClick")), nullptr);
    ASSERT_EQ(corner->OnClick, QStringLiteral("CornerOnClick"));
    CodeView* editor = window->codePanels().SrcEditorView();
    ASSERT_TRUE(editor->toPlainText().contains(QStringLiteral("sub procedure CornerOnClick()")));
    editor->setFocus();
    QTest::keyClicks(editor, kBasicLine);
    QApplication::processEvents();
    ASSERT_TRUE(window->project().SrcEditor().Lines.contains(kBasicLine));

    // To C again: the routine is in the C file, its Basic line a comment, and the program builds.
    ChangeCompiler(c);
    const QList<FakeDialogs::Shown> shown = GenerateCode();
    ASSERT_FALSE(window->generation().GenerationStopped);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].content,
              QStringLiteral("Your code has been successfully generated. Would you like to see your code?"));
    const QStringList cEvents = EventsLines();
    const qsizetype routine = cEvents.indexOf(QStringLiteral("void CornerOnClick() {"));
    ASSERT_GE(routine, 0) << cEvents.join(u'\n').toStdString();
    EXPECT_EQ(cEvents.mid(routine, 3), (QStringList{"void CornerOnClick() {", "  // Corner.Visible = 0", "}"}));
    EXPECT_EQ(cEvents.count(QStringLiteral("void CornerOnClick() {")), 1);
    EXPECT_TRUE(ReadTextLines(Folder() + QStringLiteral("Panel_objects.h")).contains("void CornerOnClick();"));
    EXPECT_EQ(window->project().SrcEditor().Lines, cEvents) << "the editor shows the file";

    TargetRunOptions options;
    options.displayWidth = 240;
    options.displayHeight = 128;
    const QPointF middle = corner->Bounds().center();
    options.penScript = QStringLiteral("press %1 %2 2\nrelease\n").arg(int(middle.x())).arg(int(middle.y()));
    const TargetRunResult run = RunTargetProgram(Folder(), options);
    EXPECT_TRUE(run.ok()) << run.diagnostics().toStdString();
    if (const QString missing = MissingAvrTools(); missing.isEmpty()) {
        const AvrBuildResult avr = BuildForAvr(Folder());
        EXPECT_TRUE(avr.built) << avr.log.toStdString();
    } else {
        ADD_FAILURE() << "not found: " << missing.toStdString();
    }

    // Back in Basic the routine holds the line as typed, and the Basic files hold together.
    ChangeCompiler(basic);
    GenerateCode();
    ASSERT_FALSE(window->generation().GenerationStopped);
    const QStringList basicEvents = EventsLines();
    // (its first line is the routine's declaration at the top of the file)
    const qsizetype basicRoutine = basicEvents.lastIndexOf(QStringLiteral("sub procedure CornerOnClick()"));
    ASSERT_GE(basicRoutine, 0) << basicEvents.join(u'\n').toStdString();
    EXPECT_EQ(basicEvents.mid(basicRoutine, 3).join(u'|').toStdString(),
              QStringList({"sub procedure CornerOnClick()", kBasicLine, "end sub"}).join(u'|').toStdString());
    std::vector<QStringList> files;
    QDirIterator it(Folder(), {QStringLiteral("*.qbas")});
    while (it.hasNext()) {
        const QString path = it.next();
        files.push_back(ReadTextLines(path));
        const std::string name = QFileInfo(path).fileName().toStdString();
        EXPECT_TRUE(test::BlocksBalanced(files.back(), LanguageBasic)) << name;
        EXPECT_TRUE(test::NoDuplicateDeclarations(files.back(), LanguageBasic)) << name;
        EXPECT_TRUE(test::NoForeignCode(files.back(), LanguageBasic)) << name;
    }
    EXPECT_GE(files.size(), 4u);
    EXPECT_TRUE(test::CalledRoutinesAreKnown(files, LanguageBasic));
}

} // namespace
