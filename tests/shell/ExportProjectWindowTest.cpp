// The "Export Project" command of the main window: its dialog, Cancel leaving everything as it
// was, and an export of the shipped example with unsaved changes and an outside picture, whose
// copy opens and generates the same code as the original.
#include "PixelChecks.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"
#include "model/BmpBuilder.h"

#include "model/files/Bitmaps.h"
#include "dialogs/ExportProjectDialog.h"
#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"
#include "shell/CompileCommands.h"
#include "shell/ProjectCommands.h"
#include "shell/MainWindow.h"
#include "model/ProjectEdit.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pw;

namespace {

void CopyFolder(const QString& from, const QString& to)
{
    // Only files are listed, recursing into subfolders, so empty folders are not recreated; e.g.
    // from "/a" the file "/a/x/y.txt" becomes "<to>/x/y.txt", with "<to>/x" made first because
    // QFile::copy does not create missing folders.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

// Each test gets a fresh window over its own test folder, with message boxes faked so they are
// recorded in dialogs.fake.shown instead of blocking.
class ExportProjectWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<test::WindowUnderTest>();
        // The output folder exists and is empty before any export, so an empty folder after Cancel
        // shows that nothing was written.
        out = folders.work.filePath(QStringLiteral("Out"));
        QDir().mkpath(out);
    }
    // The window goes first, while the fake dialogs and the test folder it may still use are
    // alive.
    void TearDown() override { window.reset(); }
    // Runs the command; while the dialog is up, act does its clicks.
    void RunCommand(const std::function<void(ExportProjectDialog&)>& act)
    {
        // The dialog is fetched before the command runs, so the timer below can be tied to it and
        // its visibility checked afterwards.
        ExportProjectDialog& dialog = *window->projectCommands().exportProjectDialog();
        bool shown = false;
        // A zero timer fires inside the modal loop that trigger starts, so act works on the dialog
        // while it is open; the reject keeps trigger from waiting forever if act leaves it up.
        QTimer::singleShot(0, &dialog, [&] {
            shown = dialog.isVisible();
            act(dialog);
            if (dialog.isVisible())
                dialog.reject();
        });
        // The enabled state is refreshed first; triggering a disabled action would do nothing and
        // the dialog would never show.
        window->windowActions().UpdateActions();
        ASSERT_TRUE(window->windowActions().Action(QStringLiteral("actExportProject"))->isEnabled());
        window->windowActions().Action(QStringLiteral("actExportProject"))->trigger();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(dialog.isVisible());
    }

    // folders supplies the work folder and the project file that the tests open and export.
    test::ShellTestFolder folders;
    ScopedFakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    QString out;
};

TEST_F(ExportProjectWindowTest, TheProjectMenuOpensTheDialogAndCancelChangesNothing)
{
    window->FirstShow({});
    QAction* command = window->windowActions().Action(QStringLiteral("actExportProject"));
    ASSERT_NE(command, nullptr);
    const QList<QAction*> menus = window->menuBar()->actions();
    ASSERT_FALSE(menus.isEmpty());
    // The menu text carries a mnemonic marker, so "&Project" is compared as "Project".
    EXPECT_EQ(menus[0]->text().remove(u'&'), QStringLiteral("Project"));
    EXPECT_TRUE(menus[0]->menu()->actions().contains(command));
    window->windowActions().UpdateActions();
    EXPECT_FALSE(command->isEnabled()); // no project open

    ASSERT_TRUE(window->project().files().OpenProject(folders.project));
    // The project file's bytes are kept to prove Cancel writes nothing to it.
    const QByteArray before = test::ReadBytes(folders.project);
    RunCommand([&](ExportProjectDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export Project"));
        EXPECT_EQ(dialog.InputPrjEdit()->text(), folders.project);
        // Export stays disabled until there is an output folder and the input path names an
        // existing project; the extra "x" makes it invalid again.
        EXPECT_FALSE(dialog.ExportProjectBtn()->isEnabled());
        dialog.OutputFolderEditBtn()->setText(out);
        EXPECT_TRUE(dialog.ExportProjectBtn()->isEnabled());
        dialog.InputPrjEdit()->setText(folders.project + QStringLiteral("x"));
        EXPECT_FALSE(dialog.ExportProjectBtn()->isEnabled());
        // This picture, taken with the button disabled, is compared with the enabled one below to
        // show the button is redrawn.
        const test::Shot disabled(&dialog);
        dialog.InputPrjEdit()->setText(folders.project);
        const test::Shot enabled(&dialog);
        EXPECT_TRUE(enabled.Save(QStringLiteral("export_project.png")));
        // Both paths are drawn in their edits, and the button is drawn enabled again.
        for (QLineEdit* edit : {dialog.InputPrjEdit(), dialog.OutputFolderEditBtn()})
            EXPECT_TRUE(
                test::Shows(enabled.image, enabled.Region(edit), edit->palette().color(QPalette::Text), 0.0, 40));
        EXPECT_TRUE(test::Differs(disabled.image, enabled.image, enabled.Region(dialog.ExportProjectBtn()), 20));
        dialog.CancelBtn()->click();
    });
    // After Cancel: no files exported, the project file unchanged, the project unmodified and no
    // message shown.
    EXPECT_TRUE(QDir(out).isEmpty());
    EXPECT_EQ(test::ReadBytes(folders.project), before);
    EXPECT_FALSE(window->project().IsModified());
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
}

TEST_F(ExportProjectWindowTest, TheExampleExportsWithItsChangesAndAnOutsidePictureAndGeneratesTheSameCode)
{
    const QString source = folders.work.filePath(QStringLiteral("Thermostat"));
    // The example is copied into the work folder so that saving and generating touch only the
    // copy, never the shipped data.
    CopyFolder(QStringLiteral(PW_DATA_DIR "/Examples/Thermostat"), source);
    const QString projectFile = source + QStringLiteral("/Thermostat.pnwrt");
    window->FirstShow({projectFile});
    ASSERT_EQ(window->project().ProjectFileName(), projectFile);

    // An unsaved change: an image object whose picture lies outside the project.
    const QString logo = folders.work.filePath(QStringLiteral("Pictures/logo.bmp"));
    QDir().mkpath(QFileInfo(logo).absolutePath());
    test::BmpSpec spec;
    spec.width = 16;
    spec.height = 8;
    // Only pixels with x equal to y are lit, so the 16 by 8 picture has a diagonal of 8 lit
    // pixels, from (0,0) to (7,7).
    spec.lit = [](int x, int y) { return x == y; };
    {
        // The file is closed at the end of this block, before LoadImagePixels reads it.
        QFile file(logo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test::BuildBmp(spec));
    }
    Project& project = window->project();
    auto image = std::make_unique<TDgrImage>(*project.displayContext());
    image->Name = QStringLiteral("Logo1");
    image->PicturePath = logo;
    image->SetBounds(100, 2, 16, 8);
    image->SizePixelMatrix(16, 8, *project.displayContext());
    ASSERT_TRUE(LoadImagePixels(*image, *project.displayContext(), source));
    project.CurrentScreen()->Diagram->AddControl(std::move(image));
    // Committing marks the project modified, so the later check that it is unmodified shows the
    // export saved the change first.
    ProjectEdit(project).Commit();

    RunCommand([&](ExportProjectDialog& dialog) {
        dialog.OutputFolderEditBtn()->setText(out);
        ASSERT_TRUE(dialog.ExportProjectBtn()->isEnabled());
        dialog.ExportProjectBtn()->click();
    });
    // The last dialog shown is the closing message; its instruction and detail are printed if it
    // is not the expected Info.
    ASSERT_FALSE(dialogs.fake.shown.isEmpty());
    const auto& done = dialogs.fake.shown.last();
    EXPECT_EQ(done.kind, FakeDialogs::Kind::Info) << done.instruction.toStdString() << done.detail.toStdString();
    EXPECT_EQ(done.instruction, QStringLiteral("Project successfully exported!"));
    EXPECT_EQ(done.content, QStringLiteral("You have successfully exported the project. All files from the project are "
                                           "now copied to \"") +
                                out + u'"');
    EXPECT_FALSE(project.IsModified());

    // The change was saved and generated first; the copy holds it with the picture beside it.
    const QString code = QStringLiteral("/Thermostat_Code/quillC PRO for AVR");
    EXPECT_EQ(test::GeneratedFiles(out + code), test::GeneratedFiles(source + code));
    EXPECT_TRUE(test::ReadBytes(source + code + QStringLiteral("/Thermostat_resources.c")).contains("logo_bmp"));
    // The outside picture is copied into the export's Images folder, and the exported project file
    // points at it by a relative path.
    EXPECT_EQ(test::ReadBytes(out + QStringLiteral("/Thermostat_Code/Images/logo.bmp")), test::ReadBytes(logo));
    EXPECT_TRUE(ReadTextLines(out + QStringLiteral("/Thermostat.pnwrt"))
                    .contains(QStringLiteral("    PicturePath = '.\\Thermostat_Code\\Images\\logo.bmp'")));

    // The original and the copy, each opened from its file and generated, write the same code,
    // though the outside picture is gone.
    const auto openAndGenerate = [&](const QString& file) {
        dialogs.fake.clear();
        EXPECT_TRUE(project.files().OpenProject(file));
        window->compile().GenerateCode();
        EXPECT_FALSE(window->generation().GenerationStopped);
        return test::GeneratedFiles(QFileInfo(file).absolutePath() + code);
    };
    const QMap<QString, QString> original = openAndGenerate(projectFile);
    // Removing the picture before opening the copy shows that the copy generates from its own
    // Images folder and no longer needs the outside file.
    QFile::remove(logo);
    const QMap<QString, QString> again = openAndGenerate(out + QStringLiteral("/Thermostat.pnwrt"));
    ASSERT_TRUE(original.contains(QStringLiteral("Thermostat_resources.c")));
    // The file names are compared first, so a missing or extra file is reported before any content
    // differences.
    EXPECT_EQ(again.keys(), original.keys());
    for (const QString& name : original.keys())
        EXPECT_EQ(again.value(name).toStdString(), original.value(name).toStdString()) << name.toStdString();
}

} // namespace
