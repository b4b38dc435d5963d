#pragma once
// Export Project: copies a project into another folder so that it can be moved to another
// machine. The destination D receives
//   D/<project file>        the project file, its picture references rewritten (below)
//   D/<name>.ers            the resource collection file, when the project has one
//   D/<name>_Code/          the code folder with all its files and subfolders, but for the staged
//                           copies a killed generation left
//   D/<name>_Code/Images/   also the pictures of image objects that lie outside the project's
//                           own "<name>_Code/Images" folder
// where <name> is the project file's name without its extension. Every image object's
// PicturePath in the copy names its picture as ".\<name>_Code\Images\<file>", so the exported
// project finds its pictures wherever it is put. A picture copied under a new name (a clash
// answered No) is named by its new name.
//
// The references are rewritten in the parsed diagram texts of the exported file itself; the
// screen section's older "PictureName=" references are rewritten the same way. The project file
// is written last, whole, so a failed export leaves no project file that looks complete.
#include <QString>
#include <QStringList>
#include <functional>

namespace pw {

class Project;

// The dialog's two flags: the project edit names an existing file whose name ends exactly in
// ".pnwrt", the destination edit an existing folder.
bool IsExportSourceValid(const QString& projectFile);
bool IsExportDestinationValid(const QString& folder);

// Why the export refuses a destination before anything is copied.
enum class ExportPathProblem { None, Blank, Subfolder, SameFolder };
// A destination inside the project's folder or equal to it is refused (letter case ignored;
// links followed too, so no way round through a link). Paths are taken trimmed.
ExportPathProblem CheckExportPaths(const QString& projectFile, const QString& destination);
// Shows the error dialog of a refused path (nothing for None).
void ShowExportPathProblem(ExportPathProblem problem);

// Copies every entry of the source folder into the target folder, which must exist (but the
// staged copies a killed generation left, IsStagedFileName): files as files, folders (created when missing) recursively, each by its real type, links as TreeLinks
// (CopyFolder.h) says, those skipped added to skippedLinks when given. Throws FileError when a
// folder cannot be created or a file or link cannot be copied. fileCopied (when given) hears the
// target path of each file copied.
void CopyFolderRecursive(const QString& source, const QString& target,
                         const std::function<void(const QString& file)>& fileCopied = {},
                         QStringList* skippedLinks = nullptr);
// The number of files CopyFolderRecursive would copy (for the progress bar; links not followed).
int CountFilesRecursive(const QString& folder);

// The name a clashing picture is copied under: the name up to its first dot, "_", and the
// extension, repeated while the folder holds a file of that name ("logo.bmp", "logo_.bmp",
// "logo__.bmp", ...).
QString FreeExportPictureName(const QString& folder, const QString& fileName);

class ProjectExport {
public:
    enum Result { Exported = 0, ProjectFileFailed = 1, CodeFolderFailed = 2 };

    // openProject: the project open in the program (saved first when it is the one exported and
    // has unsaved changes).
    explicit ProjectExport(Project& openProject) : m_project(openProject) {}

    // Exports the project file into the destination folder; 0, 1 or 2 as above. Asks through
    // the dialogs module when a picture's name is taken in the destination's images folder.
    int ExportProject(const QString& projectFile, const QString& destination);

    // (text, percent 0..100): progress of the copying; 100 when the export ends.
    std::function<void(const QString& text, int percent)> OnProgress;

    // Why the last export failed (empty after success).
    QString ErrorText;
    // Pictures of image objects that were not found: not copied, their references kept.
    QStringList MissingPictures;
    // Links of the code folder that lead out of it (or nowhere): not copied.
    QStringList SkippedLinks;

private:
    int Run(const QString& projectFile, const QString& destination);
    void Progress(const QString& text);

    Project& m_project;
    int m_steps = 0;
    int m_done = 0;
};

// ExportProjectDialog's logic: the two edits, their flags and the export button.
class ExportProjectForm {
public:
    explicit ExportProjectForm(Project& openProject) : m_project(openProject) {}

    QString InputPrjEdit;
    QString OutputFolderEditBtn;
    bool SourceValid = false;
    bool DestinationValid = false;
    bool ExportProjectBtnEnabled = false;

    // The project edit gets the open project's file; both flags and the button are recomputed.
    void FormShow();
    void SetInputProject(const QString& text);
    void SetOutputFolder(const QString& text);
    void UpdateExpPrjBtn() { ExportProjectBtnEnabled = SourceValid && DestinationValid; }
    // 0: a path was refused (its error shown), the dialog stays open; mrOk: exported, the
    // dialog closes (closeWith(mrOk)) and then the success is shown; mrCancel: the export
    // failed, the dialog closes (closeWith(mrCancel)) and then the error is shown.
    int RunExport(const std::function<void(int result)>& closeWith = {});

    std::function<void(const QString& text, int percent)> OnProgress;

private:
    Project& m_project;
};

} // namespace pw
