// Generate Code says "successfully generated" only over a program that builds. A copy of the
// shipped Thermostat example whose text names an object after a name the generated program
// declares itself (the caption array of the label TargetLabel, a library routine the program
// calls), opened in the main window and generated with Ctrl+F9, ends in an error that names the
// object and asks for a rename, with no success message and no file written; or, where opening
// renamed the object (the library routine), in a program that builds and runs on the host
// emulation of the target.
#include "ShellTestSupport.h"

#include "model/files/CopyFolder.h"
#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"
#include "shell/AppFonts.h"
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
        const QString folder = folders.work.filePath(name);
        ASSERT_TRUE(CopyFolder(QStringLiteral(PW_DATA_DIR "/Examples/Thermostat"), folder, QStringLiteral("*.*")));
        const QString projectFile = folder + QStringLiteral("/Thermostat.pnwrt");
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
