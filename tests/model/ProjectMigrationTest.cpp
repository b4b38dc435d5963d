// Older project versions brought to the current one when they are opened: golden migrations of
// version 0, 1 and 2 files, the backup questions, and files that are left byte-identical when a
// backup is cancelled or a step fails.
#include "ProjectTestSupport.h"

#include "model/files/ProjectImporter.h"
#include "model/files/ProjectMigration.h"

#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace {

QString CopyFixture(ProjectHarness& h, const QString& name)
{
    const QString path = h.Path(name);
    QFile::remove(path);
    QFile::copy(Fixture(QStringLiteral("migration/")) + name, path);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return path;
}

const QString kBackupQuestion = QStringLiteral(
    "Panelwright has detected old project file below 2.7 version. Would you like to backup the old project before "
    "converting to new version?");

} // namespace

// Each fixture opened with No to the backup question becomes its expected version-3 text, and the
// migrated project is read whole.
TEST(ProjectMigration, OlderVersionsBecomeTheCurrentText)
{
    ProjectHarness h;
    const struct {
        const char* name;
        int screens;
    } cases[] = {
        // Grid and orientation lines under both screen names, Preset calibration, the routine
        // heads, the medium's code of the board, the scale step (zoom doubled, sizes halved,
        // font 7 becomes 3).
        {"v0_c.pnwrt", 2},
        // No board definition: the skeletons, the read routine with the PIC32 types of the
        // file's own compiler.
        {"v0_pascal.pnwrt", 1},
        // No COMPILER line: empty blocks and the "//" comment.
        {"v0_nocompiler.pnwrt", 1},
        // The scale step only: a missing picture becomes 37 x 31, line ends halved.
        {"v1.pnwrt", 1},
        // Two screens; a rounded box with no pen gets pen width 1.
        {"v2.pnwrt", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.dialogs.fake.clear();
        const QString path = CopyFixture(h, QLatin1String(c.name));
        auto session = h.NewSession();
        ASSERT_TRUE(session->p().files().OpenProject(path));
        EXPECT_EQ(ShownInstructions(h.dialogs.fake), QStringList{kBackupQuestion});
        EXPECT_EQ(int(session->p().Screens().size()), c.screens);
        ExpectGolden(ReadFile(path), QStringLiteral("migration/") + QLatin1String(c.name));
    }
}

TEST(ProjectMigration, CancelledBackupLeavesTheFileAlone)
{
    ProjectHarness h;
    const QString path = CopyFixture(h, QStringLiteral("v2.pnwrt"));
    const QByteArray before = ReadFile(path);
    auto session = h.NewSession();
    h.dialogs.fake.answers = {mrYes}; // the folder dialog is cancelled
    EXPECT_FALSE(session->p().files().OpenProject(path));
    EXPECT_EQ(ShownInstructions(h.dialogs.fake), (QStringList{kBackupQuestion, QStringLiteral("Backup canceled.")}));
    EXPECT_EQ(h.dialogs.fake.shown[1].content,
              QStringLiteral("You have chosen to cancel backup. Importing project will be also canceled. "));
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_FALSE(session->p().IsProjectOpen());
}

TEST(ProjectMigration, BackupGoesToTheChosenFolderBeforeTheFileChanges)
{
    ProjectHarness h;
    const QString path = CopyFixture(h, QStringLiteral("v1.pnwrt"));
    const QByteArray before = ReadFile(path);
    WriteFile(h.Path(QStringLiteral("v1_Code/quillBasic PRO for AVR/v1_events_code.qbas")), "main:\r\n");
    const QString backup = h.Path(QStringLiteral("backup"));
    QDir().mkpath(backup);
    auto session = h.NewSession();
    h.dialogs.fake.answers = {mrYes};
    // The project's own folder is no backup: the folder is asked for again.
    session->files.answers = {h.Path(QString()), backup};
    ASSERT_TRUE(session->p().files().OpenProject(path));
    EXPECT_EQ(
        ShownInstructions(h.dialogs.fake),
        (QStringList{kBackupQuestion, QStringLiteral("Can not backup over existing project. Choose another folder."),
                     QStringLiteral("Backup complete successfully.")}));
    EXPECT_EQ(ReadFile(backup + QStringLiteral("/v1.pnwrt")), before);
    EXPECT_EQ(ReadFile(backup + QStringLiteral("/v1_Code/quillBasic PRO for AVR/v1_events_code.qbas")), "main:\r\n");
    ExpectGolden(ReadFile(path), QStringLiteral("migration/v1.pnwrt"));
}

// The backup copies no link out of the code folder (here to the project's own folder, which would
// nest the backup in itself) and names what it left out.
TEST(ProjectMigration, BackupNamesTheLinksItLeftOut)
{
    ProjectHarness h;
    const QString path = CopyFixture(h, QStringLiteral("v1.pnwrt"));
    WriteFile(h.Path(QStringLiteral("v1_Code/main.c")), "main");
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), h.Path(QStringLiteral("v1_Code/loop"))));
    const QString backup = h.Path(QStringLiteral("backup"));
    QDir().mkpath(backup);
    auto session = h.NewSession();
    h.dialogs.fake.answers = {mrYes};
    session->files.answers = {backup};
    ASSERT_TRUE(session->p().files().OpenProject(path));
    ASSERT_EQ(h.dialogs.fake.shown.size(), 2);
    EXPECT_EQ(h.dialogs.fake.shown[1].instruction,
              QStringLiteral("Backup complete successfully.\n\nThese links lead out of the folder being copied or to "
                             "nothing, and were not copied:\n") +
                  h.Path(QStringLiteral("v1_Code/loop")));
    EXPECT_EQ(ReadFile(backup + QStringLiteral("/v1_Code/main.c")), "main");
    EXPECT_FALSE(QFileInfo(backup + QStringLiteral("/v1_Code/loop")).isSymLink());
}

// A step that fails stops the opening with the reason; the file keeps every byte (a version 2
// file is never read at double scale and then saved as version 3).
TEST(ProjectMigration, FailingStepStopsTheOpeningAndLeavesTheFile)
{
    ProjectHarness h;
    const QString path = CopyFixture(h, QStringLiteral("v2.pnwrt"));
    QByteArray bytes = ReadFile(path);
    bytes.replace("    Left = 100.0", "    Left = 'wide'");
    WriteFile(path, bytes);
    auto session = h.NewSession();
    EXPECT_FALSE(session->p().files().OpenProject(path));
    ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
    EXPECT_EQ(h.dialogs.fake.shown[0].instruction, QStringLiteral("Cannot open project"));
    EXPECT_EQ(h.dialogs.fake.shown[0].content,
              QStringLiteral("The project file cannot be brought to the current version: the diagrams of its screens "
                             "could not be read."));
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_FALSE(session->p().IsProjectOpen());
}

TEST(ProjectMigration, StepResultsOnTheLines)
{
    ProjectHarness h;
    auto session = h.NewSession();
    MigrationInputs inputs;
    inputs.context = session->p().displayContext();
    inputs.settings = &session->s();
    const QStringList v2 = ReadTextLines(Fixture(QStringLiteral("migration/v2.pnwrt")));
    const auto without = [&](const QStringList& lines, const char* line) {
        QStringList out = lines;
        out.removeAll(QLatin1String(line));
        return out;
    };
    QStringList moreTexts = ReadTextLines(Fixture(QStringLiteral("migration/v1.pnwrt")));
    moreTexts = moreTexts.mid(0, moreTexts.indexOf(QStringLiteral("SCREEN_SECTION")) - 1) + v2;
    const struct {
        const char* what;
        QStringList lines;
        int result;
    } cases[] = {
        {"no screen section end", without(v2, "SCREEN_SECTION_END"), kMigrationNoScreenSection},
        {"no project information end",
         without(ReadTextLines(Fixture(QStringLiteral("migration/v0_nocompiler.pnwrt"))), "PROJECT_INFO_END"),
         kMigrationNoProjectInfo},
        // More diagram texts than screens: the rewrite would drop one.
        {"three texts, two screens", moreTexts, kMigrationUnreadableDiagrams},
        {"newer",
         QStringList(v2).replaceInStrings(QStringLiteral("VERSION       = 2"), QStringLiteral("VERSION       = 4")),
         kMigrationNewerVersion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines = c.lines;
        EXPECT_EQ(MigrateProjectLines(lines, inputs), c.result);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(ProjectMigration, NewerVersionOpensAsItIsWithAWarning)
{
    ProjectHarness h;
    const QString path = h.Path(QStringLiteral("Newer.pnwrt"));
    QFile::copy(Fixture(QStringLiteral("expected/GoldenProject.pnwrt")), path);
    QByteArray bytes = ReadFile(path);
    bytes.replace("VERSION       = 3", "VERSION       = 4");
    WriteFile(path, bytes);
    auto session = h.NewSession();
    ASSERT_TRUE(session->p().files().OpenProject(path));
    ASSERT_FALSE(h.dialogs.fake.shown.isEmpty());
    EXPECT_EQ(h.dialogs.fake.shown[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(h.dialogs.fake.shown[0].instruction.contains(
        QStringLiteral("newer version of Panelwright (project version 4)")));
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_EQ(session->p().Screens().size(), 1u);
}
