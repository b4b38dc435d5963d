#include "model/ProjectFiles.h"

#include "diagram/DiagramTypes.h"
#include "model/NameHelpers.h"
#include "model/Project.h"
#include "model/files/Bitmaps.h"
#include "model/files/CopyFolder.h"
#include "model/files/NotUnderstood.h"
#include "model/files/ProjectFileFormat.h"
#include "model/files/ProjectImporter.h"
#include "model/objects/DisplayObjects.h"
#include "model/ProjectEdit.h"
#include "model/settings/SettingsController.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <optional>
#include <utility>

namespace pw {

namespace {

QString WithExtension(const QString& path, const QString& ext)
{
    const QFileInfo info(path);
    return info.absolutePath() + u'/' + info.completeBaseName() + ext;
}

bool SameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

ProjectFiles::ProjectFiles(Project& project)
    : m_project(project), m_importer(std::make_unique<ProjectImporter>()), m_migration(m_importer.get())
{
}

ProjectFiles::~ProjectFiles() = default;

void ProjectFiles::SetCodeGeneration(CodeGenerationHook* hook)
{
    m_generation = hook ? hook : &m_noGeneration;
}

void ProjectFiles::SetMigration(ProjectMigration* migration)
{
    m_migration = migration ? migration : m_importer.get();
}

bool ProjectFiles::CanClose() const
{
    return m_project.IsProjectOpen();
}

bool ProjectFiles::CanSave() const
{
    return m_project.CurrentScreen() != nullptr && m_project.IsModified();
}

bool ProjectFiles::CanSaveAs() const
{
    return m_project.IsProjectOpen() && !m_project.Screens().empty();
}

// ----- saving -------------------------------------------------------------------------------------

void ProjectFiles::CheckSavedNamesFit(const QString& fileName, const QString& eventsFile, bool generateCode) const
{
    // A name the file system cannot take is found before anything is written: the files and the
    // project stay as they were.
    QStringList paths{fileName, WithExtension(fileName, kResourceCollectionExt)};
    if (generateCode || !m_project.SrcEditor().Lines.isEmpty() || QFileInfo(eventsFile).isFile())
        paths << eventsFile;
    if (generateCode)
        paths << m_generation->LongestOutputPaths(m_project, fileName);
    for (const QString& path : paths)
        CheckFileNameFits(path);
}

bool ProjectFiles::SaveProject(const QString& fileNameIn, bool loadEventsFile, bool generateCode)
{
    m_project.SetSaving(true);
    // However the save ends, the program can be closed again.
    const auto restore = qScopeGuard([this] { m_project.SetSaving(false); });

    m_generation->BeforeSave(m_project);
    if (m_project.CurrentScreen()) {
        m_gridSizeX = RoundHalfEven(m_project.CurrentScreen()->Diagram->Grid.SizeX);
        m_gridSizeY = RoundHalfEven(m_project.CurrentScreen()->Diagram->Grid.SizeY);
    }
    const QString fileName = ForceFileExt(fileNameIn, kProjectFileExt);
    const QString eventsFile = m_project.EventsFileName(fileName);
    CheckSavedNamesFit(fileName, eventsFile, generateCode);
    // Nothing is written over a change made outside to the events code that the user has not
    // seen, nor another compiler's code into this compiler's file.
    if (!loadEventsFile && !m_project.PrepareUserCodeForSave(eventsFile))
        return false;
    m_project.SetProjectNameAndOutputFolder(fileName);
    m_eventsFileExisted = QFileInfo(eventsFile).isFile();
    if (loadEventsFile && m_eventsFileExisted)
        m_project.LoadUserCode(eventsFile);

    // Written through a temporary file while it is built: a failed write leaves the previous
    // file as it was.
    TextFileBuffer file(fileName);
    WriteProjectFile(file);
    file.Commit();
    // Saved under a new name the collection goes along, written whether it changed or not.
    const bool newName = !m_project.ProjectFileName().isEmpty() && !SameFile(m_project.ProjectFileName(), fileName);
    try {
        m_project.resourceCollection().SaveResourceCollection(WithExtension(fileName, kResourceCollectionExt),
                                                              newName && m_project.resourceCollection().HasResources());
    } catch (const FileError& e) {
        // The project itself is saved; the collection stays marked for the next save.
        ShowErrorMessage(e.message());
    }
    if (m_project.ProjectFileName() != fileName)
        m_project.SetProjectFileName(fileName);
    m_project.SetResourceCollectionShown(false);

    // A run writes the events code from the user code and shows it again from its file. Without
    // one, or when the run failed, the save writes the user code itself. Either way the project
    // counts as saved only once the file holds what the editor shows.
    std::optional<FileError> runFailure;
    if (generateCode) {
        m_project.SetProjectNameAndOutputFolder(fileName);
        try {
            m_generation->Generate(m_project);
        } catch (const FileError& e) {
            runFailure = e;
        } catch (const SaveStopped&) {
            return false;
        }
    }
    const bool written =
        m_project.WriteUserCode(eventsFile, m_generation->UserCodeToSave(m_project, eventsFile, m_project.target(),
                                                                         m_project.PreviousLanguage()));
    if (written) {
        // The user code is now the events code of the project's language: a later save (under
        // another name too) has no other language's code left to carry over.
        m_project.ForgetPreviousLanguage();
        m_project.MarkSaved();
    }
    if (runFailure)
        throw *runFailure;
    // Without written the user stopped at the question about a change made there outside:
    // nothing was written over it, and the project is not saved.
    return written;
}

void ProjectFiles::WriteProjectFile(TextFileBuffer& out) const
{
    const std::vector<const TMyScreen*> screens = m_project.ScreenList();
    WriteProjectFileBytes(out, screens, m_project.CurrentScreen() ? m_project.CurrentScreen()->Name : QString(),
                          m_project.target(), m_project.ExternalResources(),
                          NotUnderstoodMark(screens, m_namedKeptValues));
}

QByteArray ProjectFiles::ProjectFileBytes() const
{
    TextFileBuffer bytes;
    WriteProjectFile(bytes);
    return bytes.bytes();
}

int ProjectFiles::CopyProjectToFolder(const QString& projectFile, const QString& targetFolder,
                                      QStringList* skippedLinks)
{
    const QFileInfo info(projectFile);
    const QString name = info.completeBaseName();
    if (projectFile.isEmpty() || name.isEmpty() || targetFolder.isEmpty())
        return 1;
    const QString codeFolder = info.absolutePath() + u'/' + name + QStringLiteral("_Code/");
    const QString target = QDir(targetFolder).filePath(info.fileName());

    if (QFileInfo::exists(target)) {
        const int answer = dmDialogs().ShowConfirmDialog(
            QStringLiteral("File already exists"),
            QStringLiteral("File ") + info.fileName() +
                QStringLiteral(" already exists in folder. Do you want to override it?"),
            QStringLiteral("It is highly recommended to choose a different destination folder."));
        if (answer != mrYes || !CopyFileReplacing(projectFile, target))
            return 1;
    } else if (!CopyFileReplacing(projectFile, target)) {
        return 1;
    }
    return CopyFolder(codeFolder, QDir(targetFolder).filePath(name + QStringLiteral("_Code/")), QStringLiteral("*.*"),
                      skippedLinks)
               ? 0
               : 1;
}

bool ProjectFiles::OpenProject(const QString& fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    const bool openingBefore = std::exchange(m_opening, true);
    const auto openingEnds = qScopeGuard([this, openingBefore] { m_opening = openingBefore; });
    if (!fileName.endsWith(kProjectFileExt)) {
        dmDialogs().ShowInfoDialog(
            QStringLiteral("Wrong project file extension"),
            QStringLiteral("You are trying to drag in a file which seems not to be a valid project file."),
            QStringLiteral("Please try drag valid project file."));
        return false;
    }

    // The file is read and checked whole before the open project is closed: a file that is not a
    // project, or is damaged, leaves the open project as it is. It is read once; only a converter
    // or migration that rewrote it makes it read again.
    QStringList lines;
    std::vector<ComponentObject> diagrams;
    const auto readChecked = [&] {
        // A file that does not begin as a project is refused before it is read whole.
        CheckProjectFileHead(fileName);
        lines = ReadTextLines(fileName);
        // The diagram lines are let go as they are read: the file and its objects are not both
        // held whole. What comes after the diagrams stays for the readers below.
        diagrams = IsXmlProject(lines) ? std::vector<ComponentObject>{} : TakeCheckedProjectDiagrams(lines);
    };
    const auto damaged = [&fileName](const QString& what) {
        return QDir::toNativeSeparators(fileName) + QStringLiteral(" is not a Panelwright project or is damaged: ") +
               what;
    };
    // A step that fails has shown why; a damaged file is named as such.
    const auto attempt = [&](const auto& step) {
        try {
            step();
            return true;
        } catch (const DamagedProjectError& e) {
            ShowErrorMessage(damaged(e.message()));
        } catch (const FileError& e) {
            ShowErrorMessage(e.message());
        }
        return false;
    };
    if (!attempt(readChecked))
        return false;

    // Closing may ask to save; a refusal is asked once more before the opening gives up.
    if (m_project.IsProjectOpen()) {
        CloseAskingToSave();
        if (m_project.IsProjectOpen())
            CloseAskingToSave();
        if (m_project.IsProjectOpen())
            return false;
    }
    m_project.MarkUserCodeSaved();
    m_project.MarkSaved();

    bool converted = false;
    bool stopped = false;
    const bool ready = attempt([&] {
        if (IsXmlProject(lines)) {
            stopped = !m_migration->ConvertXmlProject(m_project, fileName);
            if (stopped)
                return;
            converted = true;
            readChecked();
        }
        // A file of the current version has nothing to migrate.
        if (ProjectFileVersion(lines) != kProjectFileVersion) {
            m_migration->UpgradeProjectFile(m_project, fileName, stopped, !converted, false);
            if (!stopped)
                readChecked();
        }
    });
    if (!ready || stopped)
        return false;

    m_project.SetProjectFileName(fileName);
    m_project.SetLoadingProject(true);
    m_project.SetSizesChangedWhileLoading(false);
    m_readingNotes.Clear();
    m_namedKeptValues.clear();

    QString failure;
    bool corrupted = false;
    try {
        // A project that names no board, or a listed one ("Custom" included), has nothing to import;
        // nor has one opened without the settings' logic, which loads the boards.
        const QString boardName = ProjectBoardName(lines);
        const bool boardKnown =
            boardName.isEmpty() || m_project.settings().IsKnownBoard(boardName) || !m_project.HasSettingsLogic();
        if (!boardKnown) {
            const int answer = dmDialogs().ShowConfirmDialog(
                QStringLiteral("New Board Definition ") + u'"' + boardName + u'"' +
                    QStringLiteral(" has been detected."),
                QStringLiteral("Do you want to import this board def into BOARDS ?"),
                QStringLiteral("If you choose ") + QStringLiteral("\"No\"") +
                    QStringLiteral(" you will not be able to properly generate code for this project."));
            if (answer == mrYes) {
                try {
                    m_project.settingsLogic().ImportBoardDefinition(fileName, boardName);
                } catch (const FileError& e) {
                    ShowErrorMessage(e.message());
                }
            }
        }

        LoadProject_Settings(lines);
        m_readingNotes.KeptMark = StoredNotUnderstoodMark(lines);
        const QString folder = QFileInfo(fileName).absolutePath();
        // The file names the screens and their diagrams; the constructor's names are placeholders
        // (looking for free names screen by screen would search the whole project each time).
        m_project.RefreshDisplayContext();
        const auto images = std::make_shared<ImageReading>();
        // Each diagram's text goes as soon as its screen is made.
        for (ComponentObject& stored : diagrams) {
            TMyScreen& screen = m_project.AppendScreenUnannounced(
                std::make_unique<TMyScreen>(m_project.displayContext(), std::vector<const TMyScreen*>{}));
            ReadScreenDiagram(screen, stored, folder, images);
            stored = ComponentObject();
        }
        diagrams.clear();
        const ScreenSectionResult section = ReadScreenSection(fileName, lines, false);
        corrupted = !section.ok;
        // Screens the section did not name get free names and still belong in the views.
        for (size_t i = size_t(section.applied); !corrupted && i < m_project.Screens().size(); ++i)
            m_project.NameUnnamedReadScreen(*m_project.Screens()[i]);
        // Names that cannot stay (written by hand, or by a program that did not check them) are
        // changed now, so that the views and the code show only names the project keeps.
        if (!corrupted)
            m_readingNotes.Renamed = m_project.SettleDeclaredNames();
        // A section that selects no screen still leaves one on the design surface.
        if (!corrupted && !m_project.CurrentScreen() && !m_project.Screens().empty())
            m_project.SelectScreen(m_project.Screens().front().get());
        m_project.NotifyZoomChanged();
        m_project.MarkSaved();
        m_openDialogFolder = folder;
    } catch (const ComponentTextError& e) {
        // A value the diagrams cannot take names its line, as the checks before did.
        failure = damaged(DamagedProjectError(e.line(), e.reason()).message());
    } catch (const DamagedProjectError& e) {
        failure = damaged(e.message());
    } catch (const FileError& e) {
        failure = e.message();
    }
    m_project.SetLoadingProject(false);

    if (!failure.isEmpty() || corrupted) {
        // A project that was not read whole is not left open as if all were well.
        if (!failure.isEmpty())
            ShowErrorMessage(failure);
        m_project.CloseProject();
        m_project.NotifyCurrentScreenNameChanged();
        return false;
    }

    m_project.NotifyCurrentScreenNameChanged();
    m_project.SetResourceCollectionShown(false);
    m_project.AddRecentProject(fileName);
    m_project.SetProjectNameAndOutputFolder(fileName);
    // Sizes the rules changed and names changed while reading are unsaved changes, unless the
    // converted project is saved with them right away.
    bool unsaved = m_project.SizesChangedWhileLoading() || !m_readingNotes.Renamed.empty();
    m_project.SetSizesChangedWhileLoading(false);
    if (converted) {
        try {
            SaveProject(fileName, true, true);
            unsaved = false;
        } catch (const FileError& e) {
            ShowErrorMessage(e.message());
        }
    }
    m_project.ShowGeneratedFiles();
    if (m_project.CurrentScreen())
        m_project.SetStatus(QStringLiteral("No object selected"));
    m_project.NotifyOpened();
    m_project.NotifyResourceFileChanged();
    if (m_project.HasSettingsLogic())
        m_project.settingsLogic().ForgetBoardChanges();
    if (m_project.ExternalResources())
        m_project.resourceCollection().SetResourceCollectionFile(WithExtension(fileName, kResourceCollectionExt), true);
    m_project.MarkSaved();
    if (unsaved)
        ProjectEdit(m_project).Commit();
    ShowReadingNotes(fileName);
    return true;
}

bool ProjectFiles::OpenProjectFromDialog()
{
    const QString fileName =
        m_project.fileDialogs().GetOpenFileName(ProjectFileDialogs::Kind::Project, m_openDialogFolder);
    if (fileName.isEmpty())
        return false;
    const bool opened = OpenProject(fileName);
    if (opened)
        m_project.SetProjectFileName(fileName);
    else if (!m_project.IsProjectOpen())
        m_project.SetProjectFileName(QString());
    return opened;
}

bool ProjectFiles::OpenExampleFromDialog(const QString& examplesFolder)
{
    if (examplesFolder.isEmpty())
        return false;
    const QString fileName = m_project.fileDialogs().GetOpenFileName(ProjectFileDialogs::Kind::Project, examplesFolder);
    if (fileName.isEmpty())
        return false;
    return OpenExampleProject(fileName);
}

bool ProjectFiles::OpenExampleProject(const QString& example)
{
    QString fileName = example;
    // An installed example is read-only: the user works on a copy of it.
    try {
        fileName = UserCopyOfProgramDataProject(fileName);
    } catch (const FileError& e) {
        ShowErrorMessage(e.message());
        return false;
    }
    if (!OpenProject(fileName))
        return false;
    m_project.SetProjectFileName(fileName);
    return true;
}

bool ProjectFiles::OpenRecentProject(const QString& path)
{
    return OpenProject(path);
}

bool ProjectFiles::Save()
{
    if (!m_project.IsProjectOpen())
        return false;
    try {
        return SaveProject(m_project.ProjectFileName(), false, m_project.settings().GenerateCodeOnSave);
    } catch (const FileError& e) {
        ShowErrorMessage(e.message());
        return false;
    }
}

bool ProjectFiles::SaveAs()
{
    const QString initialFolder =
        m_project.IsProjectOpen() ? QFileInfo(m_project.ProjectFileName()).absolutePath() : m_openDialogFolder;
    QString fileName = m_project.fileDialogs().GetSaveFileName(ProjectFileDialogs::Kind::Project, initialFolder);
    if (fileName.isEmpty())
        return false;
    fileName = ForceFileExt(fileName, kProjectFileExt);
    if (!ValidateIdentifierName(fileName, QStringLiteral("project")))
        return false;
    if (QFileInfo::exists(fileName) &&
        dmDialogs().MessageBox(QStringLiteral("File ") + fileName +
                                   QStringLiteral(" already exists. Do you want to overwrite it?"),
                               MsgIcon::Warning, MsgButtons::YesNo) != mrYes)
        return false;

    // The user code goes into the new project's code folder with the save: opening the copy
    // loads it from there.
    try {
        if (!SaveProject(fileName, false, m_project.settings().GenerateCodeOnSave))
            return false;
    } catch (const FileError& e) {
        ShowErrorMessage(e.message());
        return false;
    }
    return OpenProject(fileName);
}

bool ProjectFiles::CloseAskingToSave()
{
    if (!CanClose())
        return true;
    if (!m_project.Screens().empty() && m_project.IsModified()) {
        const QString name = ExtractFileNameNoExt(m_project.ProjectFileName());
        const int answer = dmDialogs().ShowConfirmDialog(
            QStringLiteral("Save ") + name + QStringLiteral(" ?"),
            QStringLiteral("Do you want to save changes made to ") + name + QStringLiteral(" before close?"),
            QStringLiteral("If you choose ") + QStringLiteral("\"No\"") +
                QStringLiteral(" you will lose all changes made to your project since last Save"));
        if (answer == mrYes) {
            // A save that fails keeps the project open: closing it would lose the changes.
            try {
                if (!SaveProject(m_project.ProjectFileName(), false, m_project.settings().GenerateCodeOnSave))
                    return false;
            } catch (const FileError& e) {
                ShowErrorMessage(e.message());
                return false;
            }
        } else if (answer != mrNo) {
            return false;
        }
    }
    m_project.CloseProject(true);
    return true;
}

} // namespace pw
