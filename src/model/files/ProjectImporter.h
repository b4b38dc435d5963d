#pragma once
// The project's converter of older files (the core of ImportProjectDialog): the migration of the
// older text versions and the conversion of pre-2.0 XML projects, with their backups. Each builds
// the new text in memory and replaces the file whole only when everything succeeded; a backup
// that the user cancels, or that fails, leaves the file as it was.
#include "model/ProjectServices.h"
#include <QString>

namespace pw {

class Project;

class ProjectImporter : public ProjectMigration {
public:
    // Offers a backup (Yes: a folder of the user's choice, No: the user folder's "Backup"
    // folder), then converts the file in place. False when nothing was converted.
    bool ConvertXmlProject(Project& project, const QString& fileName) override;
    // See ProjectMigration. A failing step is reported and sets cancelled (the opening stops); a
    // newer version is reported as a warning and opened as it is.
    int UpgradeProjectFile(Project& project, const QString& fileName, bool& cancelled, bool offerBackup,
                           bool neverAsk) override;

    // The conversion alone: 0 when the XML project was converted in place (the project's
    // ProjectWasImported is then set), 1 when it failed ("XML loading error." was shown; the file
    // is unchanged). The caller copies the converted project elsewhere when it asks for that.
    int ConvertXmlProjectFile(Project& project, const QString& fileName);

    // The backup folder loop of the migration: true when a backup was made, false when the user
    // cancelled the folder dialog.
    bool AskBackupFolder(Project& project, const QString& fileName);

    // Copies the project (file and code folder) into the folder and checks the copy of the
    // project file: 0 done, 1 failed or refused (a folder holding the project itself included).
    // The links left out of the copy are added to skippedLinks when given.
    static int BackupProject(Project& project, const QString& fileName, const QString& folder,
                             QStringList* skippedLinks = nullptr);

    // The program's own backup folder for a backup made now: Backup/<date>__<time> in the user
    // folder (created).
    static QString NewBackupFolder();
};

} // namespace pw
