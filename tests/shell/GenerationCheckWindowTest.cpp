// Generate Code says "successfully generated" only over a program that builds. A copy of the
// shipped Thermostat example whose text names an object after a name the generated program
// declares itself (the caption array of the label TargetLabel, a library routine the program
// calls), opened in the main window and generated with Ctrl+F9, ends in an error that names the
// object and asks for a rename, with no success message and no file written; or, where opening
// renamed the object (the library routine), in a program that builds and runs on the host
// emulation of the target. Code of the user's own that the check cannot vouch for (a global
// named like a word of some compilers' dialect) is generated, and Generate Code says what it saw,
// naming file and line, in one message: in its closing question, or alone when there is none.
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"
#include "shell/AppFonts.h"
#include "shell/CompileCommands.h"
#include "shell/MainWindow.h"
#include "shell/ShellGeneration.h"
#include "target/TargetRun.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;

TEST(GenerationCheckWindow, CtrlF9OverAClashingNameNamesItOrGivesAProgramThatRuns)
{
    test::ShellTestFolder folders;
    ScopedFakeDialogs dialogs;
    RegisterBundledFonts();
    MainWindow window;
    window.resize(1180, 780);
    window.FirstShow({});
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();

    for (const QString& name : {QStringLiteral("TargetLabel_Caption"), QStringLiteral("Glcd_Box")}) {
        SCOPED_TRACE(name.toStdString());
        const QString projectFile = folders.CopyOfThermostat(name);
        ASSERT_FALSE(projectFile.isEmpty());
        QStringList lines = ReadTextLines(projectFile);
        lines.replaceInStrings(QStringLiteral("object UpButton: TDgrButtonRound"),
                               QStringLiteral("object %1: TDgrButtonRound").arg(name));
        WriteTextLines(projectFile, lines);
        ASSERT_TRUE(window.project().files().OpenProject(projectFile));
        const QString codeFolder = window.project().OutputFolderOf(projectFile);
        const QString driver = codeFolder + QStringLiteral("Thermostat_driver.c");
        ASSERT_FALSE(QFileInfo::exists(driver));

        dialogs.fake.clear();
        dialogs.fake.answers = {mrOk, mrOk, mrNo};
        QTest::keyClick(&window, Qt::Key_F9, Qt::ControlModifier);
        QApplication::processEvents();

        QStringList shown;
        for (const FakeDialogs::Shown& s : dialogs.fake.shown)
            shown << s.instruction + u' ' + s.content;
        if (window.generation().GenerationStopped) {
            EXPECT_FALSE(shown.join(u'\n').contains(QLatin1String("successfully generated")))
                << shown.join(u'\n').toStdString();
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&name](const QString& text) {
                return text.contains(QStringLiteral("the object \"%1\"").arg(name)) &&
                       text.contains(QLatin1String("Rename"));
            })) << shown.join(u'\n').toStdString();
            EXPECT_FALSE(QFileInfo::exists(driver));
        } else {
            const TargetRunResult run = RunTargetProgram(codeFolder);
            EXPECT_TRUE(run.ok()) << run.diagnostics().toStdString();
        }
        window.project().MarkSaved();
    }
}

TEST(GenerationCheckWindow, CtrlF9OverTheUsersDoubtfulCodeGeneratesAndSaysWhereInOneMessage)
{
    test::ShellTestFolder folders;
    ScopedFakeDialogs dialogs;
    RegisterBundledFonts();
    const QString projectFile = folders.CopyOfThermostat(QStringLiteral("Doubtful"));
    ASSERT_FALSE(projectFile.isEmpty());
    const QString folder = QFileInfo(projectFile).absolutePath();
    // The user's block gets a tagless enum, an old copy of a routine under "#if 0" and a global
    // that some compilers' C reads as a word of its own.
    const QString events = folder + QStringLiteral("/Thermostat_Code/quillC PRO for AVR/Thermostat_events_code.c");
    QStringList lines = ReadTextLines(events);
    const qsizetype at = lines.indexOf(QStringLiteral("char target_temperature = 21;"));
    ASSERT_GE(at, 0);
    lines.insert(at + 1, QStringLiteral("enum { LEVEL_OFF = 0, LEVEL_ON };"));
    lines.insert(at + 2, QStringLiteral("#if 0"));
    lines.insert(at + 3, QStringLiteral("void SelectMode(TRadioButton *mode) { }"));
    lines.insert(at + 4, QStringLiteral("#endif"));
    lines.insert(at + 5, QStringLiteral("unsigned char small = LEVEL_ON;"));
    WriteTextLines(events, lines);
    const QString where = QStringLiteral("\"small\" (Thermostat_events_code.c, line %1)").arg(at + 6);

    test::WindowUnderTest window;
    window.resize(1180, 780);
    window.FirstShow({projectFile});
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();

    // The closing question says what the check saw, in place of the success.
    dialogs.fake.clear();
    dialogs.fake.answers = {mrNo};
    QTest::keyClick(&window, Qt::Key_F9, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_FALSE(window.generation().GenerationStopped);
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    const QString closing = dialogs.fake.shown.front().content;
    EXPECT_TRUE(closing.contains(where)) << closing.toStdString();
    EXPECT_FALSE(closing.contains(QLatin1String("successfully"))) << closing.toStdString();
    const QString codeFolder = window.project().OutputFolderOf(projectFile);
    const TargetRunResult run = RunTargetProgram(codeFolder);
    EXPECT_TRUE(run.ok()) << run.diagnostics().toStdString();

    // Without the closing question the same text comes alone, as a warning.
    window.settings().QuietCodeGeneration = true;
    dialogs.fake.clear();
    QTest::keyClick(&window, Qt::Key_F9, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown.front().icon, MsgIcon::Warning);
    EXPECT_TRUE(dialogs.fake.shown.front().instruction.contains(where))
        << dialogs.fake.shown.front().instruction.toStdString();
}

TEST(GenerationCheckWindow, CtrlF9WithBoardFieldsUnsetStillSaysWhatTheCheckDoubts)
{
    test::ShellTestFolder folders;
    ScopedFakeDialogs dialogs;
    RegisterBundledFonts();
    const QString projectFile = folders.CopyOfThermostat(QStringLiteral("Unset"));
    ASSERT_FALSE(projectFile.isEmpty());
    // The touch panel's threshold is left to fill in, and the user's block gets a routine that
    // stands only under a condition on a macro the file never defines.
    QStringList project = ReadTextLines(projectFile);
    const qsizetype threshold = project.indexOf(QStringLiteral("THRESHOLD     = 900"));
    ASSERT_GE(threshold, 0);
    project[threshold] = QStringLiteral("THRESHOLD     = Todo");
    WriteTextLines(projectFile, project);
    const QString folder = QFileInfo(projectFile).absolutePath();
    const QString events = folder + QStringLiteral("/Thermostat_Code/quillC PRO for AVR/Thermostat_events_code.c");
    QStringList lines = ReadTextLines(events);
    const qsizetype at = lines.indexOf(QStringLiteral("char target_temperature = 21;"));
    ASSERT_GE(at, 0);
    lines.insert(at + 1, QStringLiteral("#ifdef BENCH_BOARD"));
    lines.insert(at + 2, QStringLiteral("void BenchSelfTest() { }"));
    lines.insert(at + 3, QStringLiteral("int BenchSelfTest;"));
    lines.insert(at + 4, QStringLiteral("#endif"));
    lines.insert(at + 5, QStringLiteral("unsigned char small = 1;"));
    WriteTextLines(events, lines);
    const QString where = QStringLiteral("\"small\" (Thermostat_events_code.c, line %1)").arg(at + 6);

    test::WindowUnderTest window;
    window.resize(1180, 780);
    window.FirstShow({projectFile});
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();

    // The board fields' warning first, then the one question: it names the unset field and what
    // the check saw.
    dialogs.fake.clear();
    dialogs.fake.answers = {mrOk, mrNo};
    QTest::keyClick(&window, Qt::Key_F9, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_FALSE(window.generation().GenerationStopped);
    ASSERT_EQ(dialogs.fake.shown.size(), 2);
    EXPECT_TRUE(
        dialogs.fake.shown[0].instruction.startsWith(QLatin1String("Some of the board fields are not declared.")));
    const QString closing = dialogs.fake.shown[1].content;
    EXPECT_TRUE(closing.contains(QLatin1String("ADC Threshold Value"))) << closing.toStdString();
    EXPECT_TRUE(closing.contains(where)) << closing.toStdString();
    EXPECT_FALSE(closing.contains(QLatin1String("successfully"))) << closing.toStdString();
}
