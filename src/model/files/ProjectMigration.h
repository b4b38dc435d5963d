#pragma once
// Project files of the older text versions 0, 1 and 2 brought to the current version 3, as lines
// in memory: version 0 lacks the per-screen settings, the newer code blocks and the resource
// options; version 2 keeps every geometry and font size at twice the present scale (version 1
// too: 1 to 2 changed nothing). The caller writes the result over the file only when the whole
// migration succeeded, so a failing step never leaves a half-migrated file behind.
#include "model/objects/DisplayContext.h"
#include "model/Screen.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace pw {

class ProgramSettings;

// Results of a migration (the values UpgradeProjectFile reports).
enum MigrationResult {
    kMigrationDone = 0,
    kMigrationNoScreenSection = 1,
    kMigrationNoProjectInfo = 2,
    kMigrationUnreadableDiagrams = 3,
    kMigrationNewerVersion = -1,
};

struct MigrationInputs {
    // Context of the temporary screens the diagram texts are read into (display size, measurer).
    std::shared_ptr<const DisplayContext> context;
    // Board definitions: a version 0 file's board gives its external medium's code.
    const ProgramSettings* settings = nullptr;
    // Folder of the project file (relative picture paths).
    QString projectFolder;
};

// Migrates the lines from their version to the current one. On kMigrationDone the lines hold the
// version 3 file; on any other result they are left as they were. A file already at the current
// version gives kMigrationDone with nothing changed.
int MigrateProjectLines(QStringList& lines, const MigrationInputs& inputs);

// Reads count diagram texts from the start of the lines into new screens that belong to no
// project, appended to target: 0 all read, 1 count not positive, 2 no target, 3 they could not be
// read (fewer texts than count, or a text that does not read; target is then left as it was).
int LoadDiagramsForMigration(const QStringList& lines, int count, std::vector<std::unique_ptr<TMyScreen>>* target,
                             const std::shared_ptr<const DisplayContext>& context);

// Replaces the line two below "PROJECT_INFO_START", when it holds "VERSION", by the version line.
void SetProjectVersionLine(QStringList& lines, int version);

} // namespace pw
