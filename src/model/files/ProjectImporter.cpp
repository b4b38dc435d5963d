#include "model/files/ProjectImporter.h"
#include "diagram/DiagramText.h"
#include "model/Screen.h"

#include "model/settings/Boards.h"
#include "model/Constants.h"
#include "model/files/CopyFolder.h"
#include "model/NameHelpers.h"
#include "model/Project.h"
#include "model/files/ProjectFileFormat.h"
#include "model/files/ProjectMigration.h"
#include "model/files/XmlProjectImport.h"
#include "platform/Dialogs.h"
#include "platform/FakeDialogs.h"
#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace pw {

namespace {

const QString kProductName = QStringLiteral("Panelwright");

QString NativeName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Why a migration stopped, for the message that ends the opening.
QString MigrationFailure(int result)
{
    switch (result) {
    case kMigrationNoScreenSection: return QStringLiteral("it has no screen section");
    case kMigrationNoProjectInfo: return QStringLiteral("it has no project information");
    default: return QStringLiteral("the diagrams of its screens could not be read");
    }
}

// The project information of a converted project: the settings of a new project on the board the
// document names, then everything the document gives. The keys the old format lacks (display and
// touch-panel connections, code blocks, resource options) thus come from the board, never from
// the project that happened to be open, and the file holds every key of the current format.
void CompleteProjectInformation(QStringList& lines, const ProgramSettings& program)
{
    // The boards as the program has them (their files failing to load were reported at start-up).
    const BoardList boards = LoadBoardFiles().boards;
    bool externalResources = false;
    const TargetConfig target =
        ReadProjectTarget(lines, TargetCatalogue{boards, program.Controllers, program.DeviceLists}, externalResources);

    QStringList info = ProjectInfoLines(target, externalResources);
    // A board the program does not know keeps its name, so that opening the project offers to
    // import it.
    const QString board = ProjectBoardName(lines);
    if (!board.isEmpty() && board.compare(target.Board, Qt::CaseInsensitive) != 0)
        for (QString& line : info)
            if (line.section(u'=', 0, 0).trimmed() == QLatin1String("BOARD")) {
                line = ProjectInfoLine(QStringLiteral("BOARD"), board);
                break;
            }
    const int start = FindSectionLine(lines, QStringLiteral("PROJECT_INFO_START"));
    lines = lines.mid(0, start < 0 ? lines.size() : start) + info;
}

} // namespace

int ProjectImporter::BackupProject(Project& project, const QString& fileName, const QString& folder,
                                   QStringList* skippedLinks)
{
    const QString source = QFileInfo(fileName).absoluteFilePath();
    const QString target = QDir(folder).absoluteFilePath(QFileInfo(fileName).fileName());
    // A copy over the project itself would be no backup at all.
    if (QFileInfo(target).absoluteFilePath() == source ||
        (QFileInfo::exists(target) && QFileInfo(target).canonicalFilePath() == QFileInfo(source).canonicalFilePath()))
        return 1;
    try {
        if (project.files().CopyProjectToFolder(fileName, folder, skippedLinks) != 0)
            return 1;
        // The backup counts only when the project file arrived whole.
        return ReadFileBytes(target) == ReadFileBytes(source) ? 0 : 1;
    } catch (const FileError&) {
        return 1;
    }
}

QString ProjectImporter::NewBackupFolder()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    const QString name = SanitizeName(locale.toString(now.date(), QLocale::ShortFormat)) + QStringLiteral("__") +
                         SanitizeName(locale.toString(now.time(), QLocale::LongFormat));
    const QString folder = UserDir() + QStringLiteral("/Backup/") + name;
    QDir().mkpath(folder);
    return folder;
}

bool ProjectImporter::AskBackupFolder(Project& project, const QString& fileName)
{
    for (;;) {
        const QString folder = project.fileDialogs().GetFolder(QFileInfo(fileName).absolutePath());
        if (folder.isEmpty()) {
            dmDialogs().ShowInfoDialog(
                QStringLiteral("Backup canceled."),
                QStringLiteral("You have chosen to cancel backup. Importing project will be also canceled. "),
                QStringLiteral("Try to open project again."));
            return false;
        }
        QStringList skippedLinks;
        if (BackupProject(project, fileName, folder, &skippedLinks) == 0) {
            dmDialogs().MessageBox(QStringLiteral("Backup complete successfully.") +
                                       SkippedLinksParagraph(skippedLinks),
                                   MsgIcon::Question, MsgButtons::Ok);
            return true;
        }
        dmDialogs().MessageBox(QStringLiteral("Can not backup over existing project. Choose another folder."),
                               MsgIcon::Warning, MsgButtons::Ok);
    }
}

int ProjectImporter::UpgradeProjectFile(Project& project, const QString& fileName, bool& cancelled, bool offerBackup,
                                        bool neverAsk)
{
    cancelled = false;
    QStringList lines = ReadTextLines(fileName);
    const int version = ProjectFileVersion(lines);
    if (version == kProjectFileVersion)
        return kMigrationDone;
    if (version > kProjectFileVersion) {
        dmDialogs().MessageBox(QStringLiteral("Project ") + NativeName(fileName) +
                                   QStringLiteral(" was saved by a newer version of ") + kProductName +
                                   QStringLiteral(" (project version %1). It is opened as it is; what this version "
                                                  "does not know of it is left out when it is saved.")
                                       .arg(version),
                               MsgIcon::Warning, MsgButtons::Ok);
        return kMigrationNewerVersion;
    }

    // The new text is built first: a step that fails stops here, before any question, with the
    // file as it was.
    MigrationInputs inputs;
    inputs.context = project.displayContext();
    inputs.settings = &project.settings();
    inputs.projectFolder = QFileInfo(fileName).absolutePath();
    const int result = MigrateProjectLines(lines, inputs);
    if (result != kMigrationDone) {
        dmDialogs().ShowErrorDialog(QStringLiteral("Cannot open project"),
                                    QStringLiteral("The project file cannot be brought to the current version: ") +
                                        MigrationFailure(result) + u'.',
                                    QStringLiteral("Project file ") + u'"' + NativeName(fileName) + u'"' +
                                        QStringLiteral(" has not been changed."));
        cancelled = true;
        return result;
    }

    if (offerBackup && !neverAsk) {
        const int answer = dmDialogs().MessageBox(
            kProductName + QStringLiteral(" has detected old project file below 2.7 version. Would you like to backup "
                                          "the old project before converting to new version?"),
            MsgIcon::Warning, MsgButtons::YesNo);
        if (answer == mrYes && !AskBackupFolder(project, fileName)) {
            cancelled = true;
            return kMigrationDone;
        }
    }
    WriteTextLines(fileName, lines);
    return kMigrationDone;
}

bool ProjectImporter::ConvertXmlProject(Project& project, const QString& fileName)
{
    const int answer = dmDialogs().MessageBox(
        kProductName + QStringLiteral(" has detected old project file below 2.0 version. Would you like to backup the "
                                      "old project before converting to new version?"),
        MsgIcon::Warning, MsgButtons::YesNo);
    QString folder;
    if (answer == mrYes) {
        folder = project.fileDialogs().GetFolder(QFileInfo(fileName).absolutePath());
        // Without a backup the old project would be lost: a cancelled folder dialog stops the
        // conversion.
        if (folder.isEmpty()) {
            dmDialogs().ShowInfoDialog(
                QStringLiteral("Backup canceled."),
                QStringLiteral("You have chosen to cancel backup. Importing project will be also canceled. "),
                QStringLiteral("Try to open project again."));
            return false;
        }
    } else {
        folder = NewBackupFolder();
    }
    QStringList skippedLinks;
    if (BackupProject(project, fileName, folder, &skippedLinks) != 0) {
        dmDialogs().MessageBox(QStringLiteral("Error backing up project."), MsgIcon::Error, MsgButtons::Ok);
        return false;
    }
    // This backup has no closing message of its own: what it left out is told here.
    if (!skippedLinks.isEmpty())
        dmDialogs().MessageBox(QStringLiteral("The backup of the project in ") + NativeName(folder) +
                                   QStringLiteral(" is made.") + SkippedLinksParagraph(skippedLinks),
                               MsgIcon::Warning, MsgButtons::Ok);
    return ConvertXmlProjectFile(project, fileName) == 0;
}

int ProjectImporter::ConvertXmlProjectFile(Project& project, const QString& fileName)
{
    std::vector<ImportRename> renames;
    try {
        // The converted text runs to several times the document: it goes to the file screen by
        // screen, and replaces the document once it is whole.
        TextFileBuffer out(fileName);
        QStringList tail = pw::ConvertXmlProject(
            ReadFileBytes(fileName), fileName, project.displayContext(),
            [&out](const TMyScreen& screen) { WriteDiagramText(*screen.Diagram, out); }, &renames);
        CompleteProjectInformation(tail, project.settings());
        out.AppendLines(tail);
        out.Commit();
    } catch (const FileError&) {
        dmDialogs().MessageBox(QStringLiteral("XML loading error."), MsgIcon::Error, MsgButtons::Ok);
        return 1;
    }
    project.SetProjectWasImported(true);
    if (!renames.empty())
        dmDialogs().MessageBox(ImportRenamesMessage(renames), MsgIcon::Information, MsgButtons::Ok);
    return 0;
}

} // namespace pw
