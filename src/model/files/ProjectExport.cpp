/*
 * Exports a project into another folder. It checks the two paths, saves the open project when it
 * is the one being exported, copies the resource collection file and the code folder, and copies
 * pictures that lie outside the project's images folder. Picture references are rewritten in the
 * parsed diagram texts and in the screen section, and the project file is written last.
 * ExportProject clears the result lists and the progress counters, raises the project's busy
 * signal and runs Run. A scope guard lowers the signal and reports 100 percent however Run ends.
 * ExportProjectForm holds the dialog's edits and flags and calls the exporter from RunExport.
 */
#include "model/files/ProjectExport.h"

#include "model/files/Bitmaps.h"
#include "model/files/CopyFolder.h"
#include "model/Project.h"
#include "model/files/ProjectFileFormat.h"
#include "platform/ComponentText.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

namespace pw {

namespace {

// Makes the path absolute, then removes "." and ".." and doubled separators as text only. Links
// are not resolved here; CheckExportPaths resolves them separately through canonicalFilePath.
QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether path lies inside folder (letter case ignored, as the destination check compares).
bool liesInside(const QString& path, const QString& folder)
{
    // The slash is added so that a sibling with a longer name is not taken as inside. With folder
    // "C:/Proj", the path "C:/Proj2/x" does not start with "C:/Proj/" and is refused.
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    return path.startsWith(prefix, Qt::CaseInsensitive);
}

bool sameFolder(const QString& a, const QString& b)
{
    // Compares whole paths. A path equal to the folder never passes liesInside, because of its
    // trailing slash, so this test is the one that catches that case.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void ensureFolder(const QString& folder)
{
    // Does nothing when the folder already exists; mkpath also creates missing parents. Run
    // catches the FileError and turns it into a result code.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw FileError(QStringLiteral("Cannot create ") + QDir::toNativeSeparators(folder));
}

void copyOneFile(const QString& source, const QString& target)
{
    // Turns a false result from CopyFileReplacing into a FileError that names both paths with
    // native separators.
    if (!CopyFileReplacing(source, target))
        throw FileError(QStringLiteral("Cannot copy ") + QDir::toNativeSeparators(source) + QStringLiteral(" to ") +
                        QDir::toNativeSeparators(target));
}

// The reference an exported project holds for a picture in its images folder.
QString imagesReference(const QString& codeFolderName, const QString& pathInImages)
{
    // Always uses backslashes, whatever the platform. Example: code folder "Demo_Code" and
    // "sub/logo.bmp" give ".\Demo_Code\Images\sub\logo.bmp".
    return QStringLiteral(".\\") + codeFolderName + QStringLiteral("\\Images\\") +
           QString(pathInImages).replace(u'/', u'\\');
}

// A stored picture path as an absolute path of this machine (".\" relative to the project).
QString pictureFile(const QString& stored, const QString& projectFolder)
{
    // A relative result is resolved against the project folder and then cleaned. A picture named
    // in two ways therefore gives one key in Run's newReference map.
    const QString path = ExpandPicturePath(stored, projectFolder);
    return QDir::cleanPath(QDir(projectFolder).absoluteFilePath(path));
}

// The image objects of the parsed diagrams, groups and nesting included, whose picture path is set.
void collectPicturePaths(ComponentObject& object, std::vector<ComponentValue*>& paths)
{
    // Only named TDgrImage objects with a non-empty string PicturePath are taken. The pointers
    // lead into the diagram tree so that Run can rewrite the values in place, and they stay valid
    // only while that tree is not changed.
    if (object.className == QLatin1String("TDgrImage") && !object.name.isEmpty()) {
        ComponentValue* path = object.find(QStringLiteral("PicturePath"));
        if (path && path->type == ComponentValue::Type::String && !path->text.isEmpty())
            paths.push_back(path);
    }
    // Recurses into every child, so images inside groups are found at any depth.
    for (ComponentObject& child : object.children)
        collectPicturePaths(child, paths);
}

int askOverwrite(const QString& targetFile)
{
    // Returns the dialog's button code. Run copies under a free name for mrNo and mrNoToAll, and
    // overwrites for any other answer.
    return dmDialogs().MessageBox(QStringLiteral("File \"") + QDir::toNativeSeparators(targetFile) +
                                      QStringLiteral(" already exists.\nDo you want to overwrite it?\n"
                                                     "Selecting 'No' will create new file in the Images folder."),
                                  MsgIcon::Question, MsgButtons::YesNoYesToAllNoToAll);
}

} // namespace

bool IsExportSourceValid(const QString& projectFile)
{
    // The extension is compared with letter case as it stands, and the file must exist as a
    // regular file.
    return projectFile.endsWith(kProjectFileExt) && QFileInfo(projectFile).isFile();
}

bool IsExportDestinationValid(const QString& folder)
{
    // An empty text is refused before any file-system check.
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

ExportPathProblem CheckExportPaths(const QString& projectFile, const QString& destination)
{
    const QString source = projectFile.trimmed();
    const QString target = destination.trimmed();
    if (source.isEmpty() || target.isEmpty())
        return ExportPathProblem::Blank;
    // As typed and with links resolved: a link into the project must not get round the check.
    const QString folder = QFileInfo(cleanAbsolute(source)).absolutePath();
    const QString dest = cleanAbsolute(target);
    // canonicalFilePath is empty for a path that does not exist. The link-resolved tests run only
    // when both paths exist; a destination not yet created is judged by its typed form alone.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const QString realDest = QFileInfo(dest).canonicalFilePath();
    const bool bothReal = !realFolder.isEmpty() && !realDest.isEmpty();
    if (liesInside(dest, folder) || (bothReal && liesInside(realDest, realFolder)))
        return ExportPathProblem::Subfolder;
    if (sameFolder(dest, folder) || (bothReal && sameFolder(realDest, realFolder)))
        return ExportPathProblem::SameFolder;
    return ExportPathProblem::None;
}

void ShowExportPathProblem(ExportPathProblem problem)
{
    // None shows nothing. Each refused case shows one error dialog and returns.
    switch (problem) {
    case ExportPathProblem::None: return;
    case ExportPathProblem::Blank:
        dmDialogs().ShowErrorDialog(QStringLiteral("Invalid path."),
                                    QStringLiteral("Source/destination path can not be left blank."),
                                    QStringLiteral("Source and destination path can not be left blank."));
        return;
    case ExportPathProblem::Subfolder:
        dmDialogs().ShowErrorDialog(QStringLiteral("Invalid path."),
                                    QStringLiteral("Destination path can not be subfolder of source path."),
                                    QStringLiteral("Please specify different destination path"));
        return;
    case ExportPathProblem::SameFolder:
        dmDialogs().ShowErrorDialog(
            QStringLiteral("Can not export project to same folder destination. Choose another folder"),
            QStringLiteral("Destination path can not be subfolder of source path."),
            QStringLiteral("Please specify different destination path"));
        return;
    }
}

namespace {

void copyTreeInto(const QString& source, const QString& target, TreeLinks& links,
                  const std::function<void(const QString& file)>& fileCopied)
{
    // Entries come sorted by name, with hidden and system entries included and "." and ".." left
    // out.
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString targetPath = target + u'/' + entry.fileName();
        // Staged copies are skipped before their type is looked at, so neither a file nor a folder
        // of that name is copied.
        if (IsStagedFileName(entry.fileName()))
            continue;
        // Links are tested first because QFileInfo's isDir and isFile follow links. Without this
        // order, a link to a folder would be copied as a real folder tree.
        if (entry.isSymLink()) {
            if (!links.Copy(entry, targetPath))
                throw FileError(QStringLiteral("Cannot copy ") + QDir::toNativeSeparators(entry.filePath()) +
                                QStringLiteral(" to ") + QDir::toNativeSeparators(targetPath));
        } else if (entry.isDir()) {
            ensureFolder(targetPath);
            // The same TreeLinks object is passed down, so it judges every link against the root
            // it was built with.
            copyTreeInto(entry.filePath(), targetPath, links, fileCopied);
        } else if (entry.isFile()) {
            copyOneFile(entry.filePath(), targetPath);
            // Called once for each regular file, after its copy has succeeded.
            if (fileCopied)
                fileCopied(targetPath);
        }
        // Anything else (a pipe, a device) holds nothing to copy.
    }
}

} // namespace

void CopyFolderRecursive(const QString& source, const QString& target,
                         const std::function<void(const QString& file)>& fileCopied, QStringList* skippedLinks)
{
    // TreeLinks is built on the root. Its Skipped list is handed on only after the whole tree has
    // been copied; a throw leaves skippedLinks unchanged.
    TreeLinks links(source);
    copyTreeInto(source, target, links, fileCopied);
    if (skippedLinks)
        skippedLinks->append(links.Skipped);
}

int CountFilesRecursive(const QString& folder)
{
    // Skips the same staged names as copyTreeInto. Links count as zero here even when TreeLinks
    // copies them; Progress caps its percentage at 99, so a short count cannot run past the end.
    int count = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!entry.isSymLink() && !IsStagedFileName(entry.fileName()))
            count += entry.isDir() ? CountFilesRecursive(entry.filePath()) : entry.isFile() ? 1 : 0;
    }
    return count;
}

QString FreeExportPictureName(const QString& folder, const QString& fileName)
{
    // Example: "logo.bmp" is taken, so it becomes "logo_.bmp", then "logo__.bmp". "a.b.c" becomes
    // "a_.c", which drops the middle part. A name without a dot only gains "_". The loop ends at
    // the first free name.
    QString name = fileName;
    while (QFileInfo::exists(folder + u'/' + name)) {
        const qsizetype firstDot = name.indexOf(u'.');
        const qsizetype lastDot = name.lastIndexOf(u'.');
        name = firstDot < 0 ? name + u'_' : name.left(firstDot) + u'_' + name.mid(lastDot);
    }
    return name;
}

// ----- the export -----------------------------------------------------------------------------------

int ProjectExport::ExportProject(const QString& projectFile, const QString& destination)
{
    // Cleared so that a reused exporter reports only this export.
    ErrorText.clear();
    MissingPictures.clear();
    SkippedLinks.clear();
    m_steps = m_done = 0;
    emit m_project.busyChanged(true);
    // The guard runs on every return from Run and also when an exception leaves it.
    const auto restore = qScopeGuard([this] {
        emit m_project.busyChanged(false);
        if (OnProgress)
            OnProgress(QString(), 100);
    });
    return Run(projectFile, destination);
}

void ProjectExport::Progress(const QString& text)
{
    // Example: with m_steps = 20 and m_done = 5 it reports 25. The cap at 99 leaves 100 to the
    // guard at the end. When m_steps is 0 it reports 0.
    ++m_done;
    if (OnProgress)
        OnProgress(text, m_steps > 0 ? std::min(99, m_done * 100 / m_steps) : 0);
}

int ProjectExport::Run(const QString& projectFileIn, const QString& destinationIn)
{
    // Repeats the form's check, so a direct call to ExportProject refuses bad paths too. Every
    // problem, Blank included, gets this one text.
    if (CheckExportPaths(projectFileIn, destinationIn) != ExportPathProblem::None) {
        ErrorText = QStringLiteral("The destination must be a folder outside the project's folder.");
        return ProjectFileFailed;
    }
    const QString projectFile = cleanAbsolute(projectFileIn.trimmed());
    const QString destination = cleanAbsolute(destinationIn.trimmed());
    const QFileInfo info(projectFile);
    const QString projectFolder = info.absolutePath();
    // The code folder is named as the save names it: the project file's name without its extension.
    const QString name = info.completeBaseName();
    // Example: "Demo.pnwrt" gives "Demo" and "Demo_Code". completeBaseName drops only the last
    // suffix, so "Demo.v2.pnwrt" gives "Demo.v2".
    const QString codeFolderName = name + QStringLiteral("_Code");
    const QString sourceCode = projectFolder + u'/' + codeFolderName;
    const QString targetCode = destination + u'/' + codeFolderName;

    // Unsaved changes of the project being exported go into its files first.
    if (m_project.IsProjectOpen() && cleanAbsolute(m_project.ProjectFileName()) == projectFile &&
        m_project.files().CanSave()) {
        try {
            // Cancelled at the question about the events code changed outside: the files on disk
            // lack what the user sees, and an export of them would pass for one of the project.
            if (!m_project.files().SaveProject(m_project.ProjectFileName(), false, true)) {
                ErrorText = QStringLiteral("The project was not saved, so it was not exported.");
                return ProjectFileFailed;
            }
        } catch (const FileError& e) {
            ErrorText = e.message();
            return ProjectFileFailed;
        }
    }

    // The picture references come from the file being exported, parsed.
    QStringList lines;
    std::vector<ComponentObject> diagrams;
    try {
        // The whole file is read. Its diagram texts are parsed without the size limits, and lines
        // is kept for the screen section and the file's tail.
        lines = ReadTextLines(projectFile);
        diagrams = ReadDiagramTexts(lines, TextSizeLimit::Unlimited);
    } catch (const FileError& e) {
        ErrorText = e.message();
        return ProjectFileFailed;
    }
    // Every picture path found, repeats and missing files included. These are pointers into
    // diagrams, which must not change from here on.
    std::vector<ComponentValue*> picturePaths;
    for (ComponentObject& diagram : diagrams)
        collectPicturePaths(diagram, picturePaths);

    const bool hasCode = QFileInfo(sourceCode).isDir();
    // Example: 12 files in the code folder and 3 picture paths give 17 steps. The 2 extra steps
    // are the resource file and the project file. Repeated or missing pictures call no Progress,
    // so fewer steps may be reported than counted.
    m_steps = (hasCode ? CountFilesRecursive(sourceCode) : 0) + int(picturePaths.size()) + 2;

    // A project without a resource collection file is not an error; the file is simply not copied.
    const QString resources = projectFolder + u'/' + name + kResourceCollectionExt;
    if (QFileInfo(resources).isFile()) {
        try {
            copyOneFile(resources, destination + u'/' + name + kResourceCollectionExt);
        } catch (const FileError& e) {
            ErrorText = e.message();
            return ProjectFileFailed;
        }
        Progress(QFileInfo(resources).fileName());
    }

    // The code folder is created only when the source has one; otherwise ensureFolder on the
    // images folder creates it when a picture needs copying.
    if (hasCode) {
        try {
            ensureFolder(targetCode);
            CopyFolderRecursive(
                sourceCode, targetCode, [this](const QString& file) { Progress(QFileInfo(file).fileName()); },
                &SkippedLinks);
        } catch (const FileError& e) {
            ErrorText = e.message();
            return CodeFolderFailed;
        }
    }

    // Pictures outside the project's images folder are copied into the exported one; every
    // reference then names its picture there.
    const QString sourceImages = sourceCode + QStringLiteral("/Images");
    const QString targetImages = targetCode + QStringLiteral("/Images");
    // Keyed by cleaned absolute picture path. A file named by several images is copied once, and
    // any question about it is asked once.
    QHash<QString, QString> newReference; // picture file -> its reference in the export
    bool answeredForAll = false;
    // Once the user picks a To All answer, answeredForAll holds it for every later clash.
    int answerForAll = mrNo;
    for (ComponentValue* stored : picturePaths) {
        const QString file = pictureFile(stored->text, projectFolder);
        if (newReference.contains(file)) {
            stored->text = newReference.value(file);
            continue;
        }
        // This picture already came over with the code folder, so only its reference changes.
        // Example: ".../Demo_Code/Images/icons/a.bmp" becomes ".\Demo_Code\Images\icons\a.bmp".
        if (file.startsWith(sourceImages + u'/')) {
            newReference.insert(file, imagesReference(codeFolderName, file.mid(sourceImages.size() + 1)));
            stored->text = newReference.value(file);
            continue;
        }
        // A missing picture keeps its stored reference and is listed once by that stored text. It
        // does not count as a progress step.
        if (!QFileInfo(file).isFile()) {
            if (!MissingPictures.contains(stored->text))
                MissingPictures.append(stored->text);
            continue;
        }
        try {
            ensureFolder(targetImages);
            QString fileName = QFileInfo(file).fileName();
            const QFileInfo target(targetImages + u'/' + fileName);
            // The destination's file may be the source itself, reached through a link. In that
            // case nothing is asked or copied, but the reference is still rewritten.
            const bool itself = target.exists() && target.canonicalFilePath() == QFileInfo(file).canonicalFilePath();
            if (target.exists() && !itself) {
                // Example: answering Yes To All at the first clash makes every later clash
                // overwrite without a question. Yes keeps the name, so the copy below replaces the
                // file.
                int answer = answeredForAll ? answerForAll : askOverwrite(target.filePath());
                if (answer == mrYesToAll || answer == mrNoToAll) {
                    answeredForAll = true;
                    answerForAll = answer;
                }
                if (answer == mrNo || answer == mrNoToAll)
                    fileName = FreeExportPictureName(targetImages, fileName);
            }
            if (!itself)
                copyOneFile(file, targetImages + u'/' + fileName);
            Progress(fileName);
            // The reference names the file as copied, so a picture renamed after No is named by
            // its new name.
            newReference.insert(file, imagesReference(codeFolderName, fileName));
            stored->text = newReference.value(file);
        } catch (const FileError& e) {
            ErrorText = e.message();
            return CodeFolderFailed;
        }
    }

    // Older projects also name pictures in their screen section ("PictureName=<path>").
    const int section = FindSectionLine(lines, QStringLiteral("SCREEN_SECTION"));
    // When there is no screen section, the condition stops the loop at once. Otherwise the scan
    // runs from the SCREEN_SECTION line to the end of the file.
    for (int i = std::max(section, 0); section >= 0 && i < lines.size(); ++i) {
        QString& line = lines[i];
        const qsizetype key = line.indexOf(QLatin1String("PictureName="));
        // The key must be the first non-blank text on the line. "Foo PictureName=x" is left alone.
        if (key < 0 || !line.left(key).trimmed().isEmpty())
            continue;
        const qsizetype valueAt = key + qsizetype(qstrlen("PictureName="));
        const QString value = line.mid(valueAt).trimmed();
        if (value.isEmpty())
            continue;
        const QString file = pictureFile(value, projectFolder);
        // A picture already handled above gets the same reference. Any other file inside the
        // project folder becomes relative with backslashes: folder "/p" and "/p/art/x.bmp" give
        // ".\art\x.bmp". A file outside the project folder keeps its line unchanged.
        if (newReference.contains(file))
            line = line.left(valueAt) + newReference.value(file);
        else if (liesInside(file, projectFolder))
            line = line.left(valueAt) + QStringLiteral(".\\") +
                   QString(file.mid(projectFolder.size() + 1)).replace(u'/', u'\\');
    }

    // The project file comes last, whole: its diagram texts as rewritten, the rest as it stands.
    qsizetype tail = section < 0 ? lines.size() : section;
    // Steps back over the blank lines before the screen section. The gap between the last diagram
    // and the section is then written as the source file had it, and everything before tail is
    // replaced by the rewritten diagrams.
    while (tail > 0 && lines[tail - 1].trimmed().isEmpty())
        --tail;
    try {
        // The whole file is built in memory and written by one WriteTo at the end. A failure while
        // building therefore leaves no project file in the destination.
        TextFileBuffer out;
        for (const ComponentObject& diagram : diagrams)
            WriteComponentText(diagram, out);
        out.AppendLines(lines.mid(tail));
        out.WriteTo(destination + u'/' + info.fileName());
    } catch (const FileError& e) {
        ErrorText = e.message();
        return ProjectFileFailed;
    }
    Progress(info.fileName());
    return Exported;
}

// ----- the dialog's logic ---------------------------------------------------------------------------

void ExportProjectForm::FormShow()
{
    // Sets the output edit to its own text so that its flag and the button are recomputed.
    SetInputProject(m_project.ProjectFileName());
    SetOutputFolder(OutputFolderEditBtn);
}

void ExportProjectForm::SetInputProject(const QString& text)
{
    InputPrjEdit = text;
    // Each setter recomputes its own flag and then the button's state.
    SourceValid = IsExportSourceValid(text);
    UpdateExpPrjBtn();
}

void ExportProjectForm::SetOutputFolder(const QString& text)
{
    OutputFolderEditBtn = text;
    DestinationValid = IsExportDestinationValid(text);
    UpdateExpPrjBtn();
}

int ExportProjectForm::RunExport(const std::function<void(int result)>& closeWith)
{
    const QString source = InputPrjEdit.trimmed();
    const QString destination = OutputFolderEditBtn.trimmed();
    // The same check Run makes, but here the problem is shown and 0 keeps the dialog open.
    const ExportPathProblem problem = CheckExportPaths(source, destination);
    if (problem != ExportPathProblem::None) {
        ShowExportPathProblem(problem);
        return 0;
    }
    ProjectExport exporter(m_project);
    exporter.OnProgress = OnProgress;
    // Both failure codes map to mrCancel; ErrorText tells them apart in the error dialog.
    const int result = exporter.ExportProject(source, destination) == ProjectExport::Exported ? mrOk : mrCancel;
    // The dialog is closed before the result message appears.
    if (closeWith)
        closeWith(result);
    if (result == mrOk) {
        QString detail;
        // Missing pictures go into the detail text, one per line.
        if (!exporter.MissingPictures.isEmpty())
            detail = QStringLiteral("These pictures were not found and are named as before:\n") +
                     exporter.MissingPictures.join(u'\n');
        dmDialogs().ShowInfoDialog(
            QStringLiteral("Project successfully exported!"),
            QStringLiteral(
                "You have successfully exported the project. All files from the project are now copied to ") +
                u'"' + QDir::toNativeSeparators(destination) + u'"' + SkippedLinksParagraph(exporter.SkippedLinks),
            detail);
        return mrOk;
    }
    dmDialogs().ShowErrorDialog(QStringLiteral("Exporting project error."),
                                QStringLiteral("Error occurred while exporting the project."),
                                QStringLiteral("Error occurred while exporting the project ") + u'"' +
                                    QFileInfo(source).fileName() + QStringLiteral("\".\n") + exporter.ErrorText);
    return mrCancel;
}

} // namespace pw
