// Projects on an AVR board taken to another language and back in the main window, offscreen.
// A Basic project with a routine written in Basic between the trips: the C files already on disk
// get that routine (no statement, the Basic lines as comments), so the C program builds with
// avr-gcc and on the host emulation and Generate Code says nothing but success; back in Basic the
// routine holds the lines as typed. A Pascal project with text typed where the designer leaves
// the caret (the routine's "begin" line): it comes to C and Basic as a comment, and back in Pascal
// the events-code file is as it was.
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
#include <QFile>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

using namespace pw;

namespace {

class LanguageRoundTripWindow : public test::DemoWindowTest {
protected:
    // A project of the compiler on the Custom board: an ATmega with a 240 x 128 T6963C display,
    // the touch panel's channels and calibration filled in; one empty screen.
    QString WriteProject(const QString& compiler)
    {
        const QString path = work.filePath(QStringLiteral("Panel.pnwrt"));
        test::ProjectOnTarget made(path, {compiler, QStringLiteral("T6963C"), QStringLiteral("240x128")});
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
    QString EventsFile() const { return window->project().EventsFileName(window->project().ProjectFileName()); }
    QStringList EventsLines() const { return ReadTextLines(EventsFile()); }
    QByteArray EventsBytes() const
    {
        QFile file(EventsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Generate Code, ending in its success message.
    void GenerateWithSuccess()
    {
        const QList<FakeDialogs::Shown> shown = GenerateCode();
        ASSERT_FALSE(window->generation().GenerationStopped);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last().content,
                  QStringLiteral("Your code has been successfully generated. Would you like to see your code?"));
    }

    // The C program of the code folder built and run on the host emulation, the pen pressed on
    // the object.
    void ExpectCRuns(const DiagramControl& pressed) const
    {
        TargetRunOptions options;
        options.displayWidth = 240;
        options.displayHeight = 128;
        const QPointF middle = static_cast<const Block&>(pressed).Bounds().center();
        options.penScript = QStringLiteral("press %1 %2 2\nrelease\n").arg(int(middle.x())).arg(int(middle.y()));
        const TargetRunResult run = RunTargetProgram(Folder(), options);
        EXPECT_TRUE(run.ok()) << run.diagnostics().toStdString();
    }

    // The Pascal or Basic files of the code folder hold together at the level of names.
    void ExpectNamesHold(int language) const
    {
        std::vector<QStringList> files;
        QDirIterator it(Folder(), {QStringLiteral("*") + SourceExtensionOf(language)});
        while (it.hasNext()) {
            const QString path = it.next();
            files.push_back(ReadTextLines(path));
            const std::string name = QFileInfo(path).fileName().toStdString();
            EXPECT_TRUE(test::BlocksBalanced(files.back(), language)) << name;
            EXPECT_TRUE(test::NoDuplicateDeclarations(files.back(), language)) << name;
            EXPECT_TRUE(test::NoForeignCode(files.back(), language)) << name;
        }
        EXPECT_GE(files.size(), 4u);
        EXPECT_TRUE(test::CalledRoutinesAreKnown(files, language));
    }

    // The routine of the events-code file from its header (the last line holding it: the first
    // may declare it), as many lines as expected.
    std::string Routine(const QString& header, qsizetype count) const
    {
        const QStringList lines = EventsLines();
        const qsizetype at = lines.lastIndexOf(header);
        return (at < 0 ? lines : lines.mid(at, count)).join(u'|').toStdString();
    }
};

const QString kBasicLine = QStringLiteral("  Corner.Visible = 0");

TEST_F(LanguageRoundTripWindow, ARoutineWrittenInBasicSinceTheLastTripComesToTheCFileAsComments)
{
    const QString basic = QStringLiteral("quillBasic PRO for AVR");
    const QString c = QStringLiteral("quillC PRO for AVR");
    ASSERT_TRUE(window->project().files().OpenProject(WriteProject(basic)));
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
    ExpectNamesHold(LanguageBasic);
}

// In Pascal a double click on an event row leaves the caret at the end of the new routine's
// "begin" line; what is typed there reaches C and Basic as a comment of the routine, and back in
// Pascal the file holds it as typed, byte for byte.
TEST_F(LanguageRoundTripWindow, TextTypedOnTheBeginLineComesOverAsAComment)
{
    const QString pascal = QStringLiteral("quillPascal PRO for AVR");
    ASSERT_TRUE(window->project().files().OpenProject(WriteProject(pascal)));
    window->ActivateDisplayPanel();
    GenerateWithSuccess();

    PlaceFromPalette(QStringLiteral("Button"), QPointF(100, 50));
    ASSERT_EQ(diagram().SelectedCount(), 1);
    TypeInto(window->Inspector()->ObjInspector(), QStringLiteral("Name"), QStringLiteral("Pump"));
    const DiagramControl* pump = diagram().FindControl(QStringLiteral("Pump"));
    ASSERT_NE(pump, nullptr);
    ASSERT_NE(test::DoubleClickRow(*window->Inspector()->ObjInspector(), QStringLiteral("OnClick")), nullptr);
    CodeView* editor = window->codePanels().SrcEditorView();
    ASSERT_EQ(editor->textCursor().block().text(), QStringLiteral("begin"));
    ASSERT_TRUE(editor->textCursor().atBlockEnd());
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral(" Delay_ms(10);"));
    QApplication::processEvents();
    GenerateWithSuccess();
    const QByteArray pascalFile = EventsBytes();
    ASSERT_EQ(Routine("procedure PumpOnClick();", 4), "procedure PumpOnClick();|begin Delay_ms(10);||end;");

    ChangeCompiler(QStringLiteral("quillC PRO for AVR"));
    GenerateWithSuccess();
    EXPECT_EQ(Routine("void PumpOnClick() {", 4), "void PumpOnClick() {|// begin Delay_ms(10);||}");
    EXPECT_TRUE(editor->toPlainText().contains(QStringLiteral("// begin Delay_ms(10);")));
    ExpectCRuns(*pump);

    ChangeCompiler(pascal);
    GenerateWithSuccess();
    EXPECT_EQ(EventsBytes().toStdString(), pascalFile.toStdString());
    ExpectNamesHold(LanguagePascal);

    ChangeCompiler(QStringLiteral("quillBasic PRO for AVR"));
    GenerateWithSuccess();
    EXPECT_EQ(Routine("sub procedure PumpOnClick()", 4), "sub procedure PumpOnClick()|' begin Delay_ms(10);||end sub");
    ExpectNamesHold(LanguageBasic);
}

} // namespace
