// Older projects through the main window offscreen: an older version opened from the command line
// goes through the backup question and folder to the project shown; an XML project is backed up,
// converted, saved and generated without a warning; cancelling any dialog of these flows leaves
// the file byte-identical; the "Import Project" dialog converts a project into a destination
// folder (with a screenshot of the dialog).
#include "PixelChecks.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "model/files/ProjectFileFormat.h"
#include "dialogs/ImportProjectDialog.h"
#include "platform/TextFile.h"
#include "platform/FakeDialogs.h"
#include "shell/MainWindow.h"
#include "shell/WindowActions.h"

#include <QAction>
#include <QTimer>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// Reads the whole file; a missing or unreadable file gives an empty array rather than a failure,
// so the byte comparisons below rest on the file being readable.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parent folder is created first, and any file already at the target is removed because
// QFile::copy does not overwrite. Owner write permission is added so the copy can be rewritten.
// The ASSERT_TRUE returns only from this helper, not from the calling test.
void CopyInto(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).path());
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
}

QString Fixture(const QString& relative)
{
    // The relative path is appended after "model/", so it takes no leading slash.
    return QStringLiteral(PW_FIXTURES_DIR "/model/") + relative;
}

using ScriptedFolders = test::ScriptedFileDialogs;

class ImportProjectWindowTest : public ::testing::Test, protected test::ShellTestFolder {
protected:
    void SetUp() override
    {
        // Each test gets a fresh window, so state does not carry over between tests.
        window = std::make_unique<test::WindowUnderTest>();
        window->resize(1180, 780);
        // Folder and file pickers of the project answer from folders.answers in order instead of
        // showing a dialog.
        window->project().SetFileDialogs(&folders);
    }
    void TearDown() override
    {
        // Unhooked before the window is destroyed, so nothing during the window's teardown reaches
        // the scripted pickers.
        window->project().SetFileDialogs(nullptr);
        window.reset();
    }
    // The XML fixture with its events-code file in the work folder, without its unknown element,
    // on a board whose definition declares every connection the generator checks.
    QString CleanXmlProject()
    {
        const QString path = work.filePath(QStringLiteral("Old.pnwrt"));
        CopyInto(Fixture(QStringLiteral("xmlimport/Old.pnwrt")), path);
        QByteArray bytes = Bytes(path);
        // The cut runs from the indented opening tag to two bytes past "</STAR>" (7 characters +
        // 2). With the tag at 100 and "</STAR>" at 150, it removes 150 + 9 - 100 = 59 bytes,
        // positions 100 to 158.
        const qsizetype star = bytes.indexOf("      <STAR>");
        bytes.remove(star, bytes.indexOf("</STAR>") + 9 - star);
        // QByteArray::replace rewrites every occurrence, so the compiler, board, chip and clock
        // change wherever the file names them.
        bytes.replace("quillC PRO for 8051", "quillC PRO for PIC32").replace("Tessel_Wren8051", "Tessel_Wren_PIC32");
        bytes.replace("AT89S8253", "P32MX460F512L").replace("<CLOCK>24000000", "<CLOCK>80000000");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        file.close();
        // The events-code file goes under the folder named for the new compiler, to match the
        // rewritten project.
        CopyInto(Fixture(QStringLiteral("xmlimport/Old_Code/quillC PRO for 8051/Old_events_code.c")),
                 work.filePath(QStringLiteral("Old_Code/quillC PRO for PIC32/Old_events_code.c")));
        return path;
    }
    QStringList Shown() const
    {
        // The instruction text of every faked message, in the order shown.
        QStringList out;
        for (const auto& s : dialogs.fake.shown)
            out << s.instruction;
        return out;
    }

    ScopedFakeDialogs dialogs;
    ScriptedFolders folders;
    std::unique_ptr<MainWindow> window;
};

TEST_F(ImportProjectWindowTest, OlderVersionIsBackedUpMigratedAndShown)
{
    const QString path = work.filePath(QStringLiteral("v2.pnwrt"));
    CopyInto(Fixture(QStringLiteral("migration/v2.pnwrt")), path);
    const QByteArray before = Bytes(path);
    const QString backup = work.filePath(QStringLiteral("backup"));
    QDir().mkpath(backup);
    // Yes answers the backup question, and the scripted folder answers the folder picker that
    // follows.
    dialogs.fake.answers = {mrYes};
    folders.answers = {backup};
    window->FirstShow({path});
    ASSERT_EQ(window->project().ProjectFileName(), QFileInfo(path).absoluteFilePath());
    // Two messages are expected: the backup question and the confirmation.
    EXPECT_EQ(Shown().size(), 2);
    EXPECT_EQ(Shown().value(1), QStringLiteral("Backup complete successfully."));
    // The backup holds the bytes from before the migration, while the file itself is rewritten to
    // the expected migrated content.
    EXPECT_EQ(Bytes(backup + QStringLiteral("/v2.pnwrt")), before);
    EXPECT_EQ(Bytes(path), Bytes(Fixture(QStringLiteral("expected/migration/v2.pnwrt"))));
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - v2.pnwrt")));
    EXPECT_EQ(window->status().StatusText(1), QStringLiteral("Screen2"));
}

// Cancel in every dialog of the flows: the backup folder of a migration, the backup folder of an
// XML conversion, the import dialog itself. Nothing is opened and no file changes.
TEST_F(ImportProjectWindowTest, CancelAnywhereLeavesTheFileByteIdentical)
{
    const QString older = work.filePath(QStringLiteral("v0_c.pnwrt"));
    CopyInto(Fixture(QStringLiteral("migration/v0_c.pnwrt")), older);
    const QString xml = CleanXmlProject();
    const QByteArray olderBefore = Bytes(older);
    const QByteArray xmlBefore = Bytes(xml);
    // No project is opened at start, so each OpenProject below begins from an empty window.
    window->FirstShow({});
    for (const QString& path : {older, xml}) {
        SCOPED_TRACE(path.toStdString());
        dialogs.fake.clear();
        dialogs.fake.answers = {mrYes}; // back up: the folder dialog is cancelled
        EXPECT_FALSE(window->project().files().OpenProject(path));
        // QList::value gives an empty string when fewer than two messages were shown, so a missing
        // confirmation fails here instead of reading out of range.
        EXPECT_EQ(Shown().value(1), QStringLiteral("Backup canceled."));
        EXPECT_FALSE(window->project().IsProjectOpen());
    }
    EXPECT_EQ(Bytes(older), olderBefore);
    EXPECT_EQ(Bytes(xml), xmlBefore);

    // The dialog is filled but closed with reject without running, and the source must stay
    // untouched.
    ImportProjectDialog dialog(window->project(), window.get());
    dialog.InputPrjEdit()->setText(xml);
    dialog.OutputFolderEdit()->setText(work.path());
    dialog.reject();
    EXPECT_EQ(Bytes(xml), xmlBefore);
}

TEST_F(ImportProjectWindowTest, XmlProjectOpensConvertedSavedAndGeneratedWithoutWarnings)
{
    const QString path = CleanXmlProject();
    window->FirstShow({});
    dialogs.fake.answers = {mrNo, mrNo}; // backup into the program's folder; no look at the code
    ASSERT_TRUE(window->project().files().OpenProject(path));
    // A message passes if it is neither an error nor a warning by kind or icon, or if its
    // instruction contains "below 2.0".
    for (const auto& s : dialogs.fake.shown)
        EXPECT_TRUE((s.kind != FakeDialogs::Kind::Error && s.kind != FakeDialogs::Kind::Warning &&
                     s.icon != MsgIcon::Warning && s.icon != MsgIcon::Error) ||
                    s.instruction.contains(QStringLiteral("below 2.0")))
            << s.instruction.toStdString() << " / " << s.content.toStdString() << " / " << s.detail.toStdString();
    const QStringList lines = ReadTextLines(path);
    // The file on disk carries the current format version, so the conversion was written back.
    EXPECT_EQ(ProjectFileVersion(lines), kProjectFileVersion);
    const QString code = window->project().OutputFolderOf(path);
    // The code folder is joined to a bare file name, so OutputFolderOf must end with a separator.
    EXPECT_TRUE(QFileInfo::exists(code + QStringLiteral("Old_driver.c"))) << code.toStdString();
    EXPECT_EQ(window->project().Screens().size(), 2u);
    // Saved after the conversion, so nothing is pending.
    EXPECT_FALSE(window->project().IsModified());
}

TEST_F(ImportProjectWindowTest, ImportDialogConvertsIntoTheDestinationFolder)
{
    const QString path = CleanXmlProject();
    const QString destination = work.filePath(QStringLiteral("imported"));
    QDir().mkpath(destination);
    window->FirstShow({});
    // The import command is enabled with no project open.
    ASSERT_TRUE(window->windowActions().Action(QStringLiteral("actImportProject"))->isEnabled());

    ImportProjectDialog dialog(window->project(), window.get());
    dialog.show();
    // Both edits start empty, so the button is disabled.
    EXPECT_FALSE(dialog.ImportProjectBtn()->isEnabled());
    folders.answers = {path, destination};
    dialog.ChooseInputProject();
    EXPECT_FALSE(dialog.ImportProjectBtn()->isEnabled());
    dialog.OutputFolderEditBtnClickBtn();
    EXPECT_TRUE(dialog.ImportProjectBtn()->isEnabled());
    // chopped(6) drops ".pnwrt", and the upper-case extension then disables the button.
    dialog.InputPrjEdit()->setText(path.chopped(6) + QStringLiteral(".PNWRT"));
    EXPECT_FALSE(dialog.ImportProjectBtn()->isEnabled()) << "the extension is compared with its letter case";
    // Taken while disabled, to compare the button's pixels with the enabled shot.
    const test::Shot disabled(&dialog);
    // A path with native separators enables the button again.
    dialog.InputPrjEdit()->setText(QDir::toNativeSeparators(path));
    const test::Shot enabled(&dialog);
    EXPECT_TRUE(enabled.Save(QStringLiteral("import_project_dialog.png")));
    // The project's path is drawn in its edit, and the button drawn enabled again.
    EXPECT_TRUE(test::Shows(enabled.image, enabled.Region(dialog.InputPrjEdit()),
                            dialog.InputPrjEdit()->palette().color(QPalette::Text), 0.0, 40));
    EXPECT_TRUE(test::Differs(disabled.image, enabled.image, enabled.Region(dialog.ImportProjectBtn()), 20));

    dialog.RunImport();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Importing converts a file into a folder without opening it in the window.
    EXPECT_FALSE(window->project().ProjectWasImported()) << "the project open in the window was not imported";
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Project successfully imported!")});
    EXPECT_EQ(
        dialogs.fake.shown.value(0).content,
        QStringLiteral("You have successfully imported the project. All files from the project are now copied to \"") +
            QDir::toNativeSeparators(destination) + u'"');
    EXPECT_EQ(ProjectFileVersion(ReadTextLines(path)), kProjectFileVersion);
    // The destination copy equals the converted source byte for byte.
    EXPECT_EQ(Bytes(destination + QStringLiteral("/Old.pnwrt")), Bytes(path));
    EXPECT_TRUE(QFileInfo::exists(destination + QStringLiteral("/Old_Code/quillC PRO for PIC32/Old_events_code.c")));

    // A file that is no XML project: the error dialog, Cancel, the file as it was.
    dialogs.fake.clear();
    // The source is already converted by the first import, so reading it as XML now fails.
    ImportProjectDialog again(window->project(), window.get());
    again.InputPrjEdit()->setText(path);
    again.OutputFolderEdit()->setText(destination);
    const QByteArray before = Bytes(path);
    again.RunImport();
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("XML loading error."), QStringLiteral("Importing project error.")}));
    EXPECT_EQ(dialogs.fake.shown.value(1).detail,
              QStringLiteral("Error occurred while importing the project \"Old.pnwrt\"."));
    // The failing import leaves the file's bytes unchanged.
    EXPECT_EQ(Bytes(path), before);
}

TEST_F(ImportProjectWindowTest, ImportCommandShowsItsDialogInTheExportDialogsPlace)
{
    window->FirstShow({});
    bool shown = false;
    QRect placed;
    // A zero-time timer fires once the modal dialog's event loop is running, because trigger
    // blocks in that loop until the dialog closes.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = dynamic_cast<ImportProjectDialog*>(dialog) != nullptr;
            // Setting a known geometry gives the values the settings must record when the dialog
            // closes.
            dialog->setGeometry(40, 50, 500, 320);
            placed = dialog->geometry();
            dialog->reject();
        }
    });
    window->windowActions().Action(QStringLiteral("actImportProject"))->trigger();
    EXPECT_TRUE(shown) << "the import dialog was not the one shown";
    // The place it was left at is the export dialog's, kept for the next time.
    const IniFile& ini = window->programSettings();
    const QString section = QStringLiteral("frmExportProject");
    // A default of -1 makes a missing key fail the comparison.
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("Left"), -1), placed.left());
    EXPECT_EQ(ini.ReadInteger(section, QStringLiteral("Width"), -1), placed.width());
}

} // namespace
