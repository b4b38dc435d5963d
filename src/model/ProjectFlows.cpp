// The project's life on the main window: save, open, close, new project, save as, project
// settings and the copy of a project with its code folder.
#include "model/Project.h"

#include "diagram/DiagramTypes.h"
#include "model/files/Bitmaps.h"
#include "model/files/CopyFolder.h"
#include "model/objects/DisplayObjects.h"
#include "model/NameHelpers.h"
#include "model/files/NotUnderstood.h"
#include "model/files/ProjectFileFormat.h"
#include "model/settings/SettingsForms.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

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

// ----- saving -------------------------------------------------------------------------------------

void Project::SaveProject(const QString& fileNameIn, bool loadEventsFile, bool generateCode)
{
    m_closeAllowed = false;
    emit savingChanged(true);
    emit busyChanged(true);
    // However the save ends, the program can be closed again.
    const auto restore = qScopeGuard([this] {
        emit busyChanged(false);
        emit savingChanged(false);
        m_closeAllowed = true;
    });

    m_generation->BeforeSave(*this);
    if (m_currentScreen) {
        m_gridSizeX = RoundHalfEven(m_currentScreen->Diagram->Grid.SizeX);
        m_gridSizeY = RoundHalfEven(m_currentScreen->Diagram->Grid.SizeY);
    }
    const QString fileName = ForceFileExt(fileNameIn, kProjectFileExt);
    SetProjectNameAndOutputFolder(fileName);
    const QString eventsFile = EventsFileName(fileName);
    m_eventsFileExisted = QFileInfo(eventsFile).isFile();

    // Without a generation run nothing else writes the user's code: it goes back into its file.
    if (!loadEventsFile && !generateCode && m_eventsFileExisted && m_srcEditor.Modified &&
        (m_srcEditor.FileName.isEmpty() || SameFile(m_srcEditor.FileName, eventsFile)))
        m_srcEditor.SaveToFile(eventsFile);
    m_srcEditor.Modified = false;
    if (loadEventsFile && m_eventsFileExisted) {
        m_srcEditor.LoadFromFile(eventsFile);
        emit userCodeReplaced();
    }

    // Written through a temporary file while it is built: a failed write leaves the previous
    // file as it was.
    TextFileBuffer file(fileName);
    const std::vector<const TMyScreen*> screens = ScreenList();
    WriteProjectFileBytes(file, screens, m_currentScreen ? m_currentScreen->Name : QString(), target(),
                          m_externalResources, NotUnderstoodMark(screens, m_namedKeptValues));
    file.Commit();
    // Saved under a new name the collection goes along, written whether it changed or not.
    const bool newName = !m_projectFileName.isEmpty() && !SameFile(m_projectFileName, fileName);
    try {
        m_resources->SaveResourceCollection(WithExtension(fileName, kResourceCollectionExt),
                                            newName && m_resources->HasResources());
    } catch (const FileError& e) {
        // The project itself is saved; the collection stays marked for the next save.
        ShowErrorMessage(e.message());
    }
    if (m_projectFileName != fileName)
        SetProjectFileName(fileName);
    setModified(false);
    m_resourceCollectionShown = false;

    if (generateCode) {
        SetProjectNameAndOutputFolder(fileName);
        m_generation->Generate(*this);
    }
}

int Project::CopyProjectToFolder(const QString& projectFile, const QString& targetFolder, QStringList* skippedLinks)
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

// ----- opening -------------------------------------------------------------------------------------

bool Project::OpenProject(const QString& fileName)
{
    m_closeAllowed = true;
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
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
    if (IsProjectOpen()) {
        CloseAskingToSave();
        if (IsProjectOpen())
            CloseAskingToSave();
        if (IsProjectOpen())
            return false;
    }
    m_closeAllowed = true;
    m_srcEditor.Modified = false;
    setModified(false);

    bool converted = false;
    bool stopped = false;
    const bool ready = attempt([&] {
        if (IsXmlProject(lines)) {
            stopped = !m_migration->ConvertXmlProject(*this, fileName);
            if (stopped)
                return;
            converted = true;
            readChecked();
        }
        // A file of the current version has nothing to migrate.
        if (ProjectFileVersion(lines) != kProjectFileVersion) {
            m_migration->UpgradeProjectFile(*this, fileName, stopped, !converted, false);
            if (!stopped)
                readChecked();
        }
    });
    if (!ready || stopped)
        return false;

    SetProjectFileName(fileName);
    m_loadingProject = true;
    m_sizesChangedWhileLoading = false;
    m_readingNotes.Clear();
    m_namedKeptValues.clear();

    QString failure;
    bool corrupted = false;
    try {
        // A project that names no board, or a listed one ("Custom" included), has nothing to import;
        // nor has one opened without the settings' logic, which loads the boards.
        const QString boardName = ProjectBoardName(lines);
        const bool boardKnown = boardName.isEmpty() || m_program.IsKnownBoard(boardName) || !m_settingsLogic;
        if (!boardKnown) {
            const int answer = dmDialogs().ShowConfirmDialog(
                QStringLiteral("New Board Definition ") + u'"' + boardName + u'"' +
                    QStringLiteral(" has been detected."),
                QStringLiteral("Do you want to import this board def into BOARDS ?"),
                QStringLiteral("If you choose ") + QStringLiteral("\"No\"") +
                    QStringLiteral(" you will not be able to properly generate code for this project."));
            if (answer == mrYes) {
                try {
                    m_settingsLogic->ImportBoardDefinition(fileName, boardName);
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
        RefreshDisplayContext();
        const auto images = std::make_shared<ImageReading>();
        // Each diagram's text goes as soon as its screen is made.
        for (ComponentObject& stored : diagrams) {
            m_screens.push_back(std::make_unique<TMyScreen>(m_context, std::vector<const TMyScreen*>{}));
            ReadScreenDiagram(*m_screens.back(), stored, folder, images);
            stored = ComponentObject();
        }
        diagrams.clear();
        const ScreenSectionResult section = ReadScreenSection(fileName, lines, false);
        corrupted = !section.ok;
        // Screens the section did not name get free names and still belong in the views.
        for (size_t i = size_t(section.applied); !corrupted && i < m_screens.size(); ++i) {
            m_screens[i]->Name.clear();
            m_screens[i]->Diagram->NamesChanged();
            m_screens[i]->Name = UniqueName(QStringLiteral("TMyScreen"));
            m_screens[i]->Diagram->NamesChanged();
            emit screenAdded(*m_screens[i], false);
        }
        // Names that cannot stay (written by hand, or by a program that did not check them) are
        // changed now, so that the views and the code show only names the project keeps.
        if (!corrupted)
            m_readingNotes.Renamed = SettleReadNames();
        // A section that selects no screen still leaves one on the design surface.
        if (!corrupted && !m_currentScreen && !m_screens.empty())
            SelectScreen(m_screens.front().get());
        if (m_currentScreen)
            emit zoomTextChanged(QString::number(m_currentScreen->Diagram->Zoom) + u'%');
        setModified(false);
        m_openDialogFolder = folder;
    } catch (const ComponentTextError& e) {
        // A value the diagrams cannot take names its line, as the checks before did.
        failure = damaged(DamagedProjectError(e.line(), e.reason()).message());
    } catch (const DamagedProjectError& e) {
        failure = damaged(e.message());
    } catch (const FileError& e) {
        failure = e.message();
    }
    m_loadingProject = false;
    emit screensRead();

    if (!failure.isEmpty() || corrupted) {
        // A project that was not read whole is not left open as if all were well.
        if (!failure.isEmpty())
            ShowErrorMessage(failure);
        CloseProject();
        emit currentScreenNameChanged();
        return false;
    }

    emit currentScreenNameChanged();
    m_resourceCollectionShown = false;
    AddRecentProject(fileName);
    SetProjectNameAndOutputFolder(fileName);
    // Sizes the rules changed and names changed while reading are unsaved changes, unless the
    // converted project is saved with them right away.
    bool unsaved = m_sizesChangedWhileLoading || !m_readingNotes.Renamed.empty();
    m_sizesChangedWhileLoading = false;
    if (converted) {
        try {
            SaveProject(fileName, true, true);
            unsaved = false;
        } catch (const FileError& e) {
            ShowErrorMessage(e.message());
        }
    }
    ShowGeneratedFiles();
    if (m_currentScreen)
        emit statusChanged(QStringLiteral("No object selected"), m_currentScreen->Name, fileName);
    emit opened();
    emit resourceFileChanged();
    if (m_settingsLogic)
        m_settingsLogic->ForgetBoardChanges();
    if (m_externalResources)
        m_resources->SetResourceCollectionFile(WithExtension(fileName, kResourceCollectionExt), true);
    setModified(unsaved);
    ShowReadingNotes(fileName);
    return true;
}

void Project::CloseProject()
{
    m_closingProject = true;
    while (!m_screens.empty()) {
        emit screenRemoved(*m_screens.front());
        m_screens.front()->Diagram->ClearUndoStack();
        if (m_currentScreen == m_screens.front().get())
            m_currentScreen = nullptr;
        m_screens.erase(m_screens.begin());
    }
    SetCurrentScreen(nullptr);
    if (!m_keepProjectName)
        SetProjectFileName(QString());
    m_srcEditor.Clear();
    emit userCodeReplaced();
    emit generatedFilesCleared();
    emit statusChanged(QString(), QString(), QString());
    m_handlerNames.clear();
    m_resources->ResetResourceCollection();
    emit closed();
    emit recentProjectsChanged();
    setModified(false);
    m_closingProject = false;
    if (m_settingsLogic)
        m_settingsLogic->ForgetBoardChanges();
}

// ----- commands ------------------------------------------------------------------------------------

bool Project::NewProjectFromDialog()
{
    m_projectWasImported = false;
    m_resourceCollectionShown = false;
    m_externalResources = false;

    NewProjectForm form;
    if (!m_dialogs->ShowNewProjectDialog(form))
        return false;
    if (IsProjectOpen()) {
        CloseAskingToSave();
        if (IsProjectOpen())
            return false;
    }
    while (!ValidateIdentifierName(form.FileName, QStringLiteral("project")))
        if (!m_dialogs->ShowNewProjectDialog(form))
            return false;

    m_generationCount = 0;
    const bool touchPanelWas = target().TouchPanel.Enabled;
    if (m_settingsLogic)
        m_settingsLogic->ShowNewProjectDefaults();

    if (m_dialogs->ShowProjectSettingsDialog() != mrOk) {
        if (!touchPanelWas && m_settingsLogic)
            m_settingsLogic->SetTouchPanelEnabled(false);
        return false;
    }

    SetProjectFileName(form.FileName);
    AddScreen(nullptr);
    AddRecentProject(form.FileName);
    emit opened();
    if (m_currentScreen)
        m_currentScreen->Diagram->SetUndoBaseline();
    if (m_settingsLogic)
        m_settingsLogic->ForgetBoardChanges();
    return true;
}

bool Project::OpenProjectFromDialog()
{
    const QString fileName = m_fileDialogs->GetOpenFileName(ProjectFileDialogs::Kind::Project, m_openDialogFolder);
    if (fileName.isEmpty())
        return false;
    const bool opened = OpenProject(fileName);
    if (opened)
        SetProjectFileName(fileName);
    else if (!IsProjectOpen())
        SetProjectFileName(QString());
    return opened;
}

bool Project::OpenExampleFromDialog(const QString& examplesFolder)
{
    if (examplesFolder.isEmpty())
        return false;
    const QString fileName = m_fileDialogs->GetOpenFileName(ProjectFileDialogs::Kind::Project, examplesFolder);
    if (fileName.isEmpty())
        return false;
    return OpenExampleProject(fileName);
}

bool Project::OpenExampleProject(const QString& example)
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
    SetProjectFileName(fileName);
    return true;
}

bool Project::OpenRecentProject(const QString& path)
{
    return OpenProject(path);
}

bool Project::Save()
{
    if (!IsProjectOpen())
        return false;
    try {
        SaveProject(m_projectFileName, false, settings().GenerateCodeOnSave);
    } catch (const FileError& e) {
        ShowErrorMessage(e.message());
        return false;
    }
    return true;
}

bool Project::SaveAs()
{
    const QString initialFolder = IsProjectOpen() ? QFileInfo(m_projectFileName).absolutePath() : m_openDialogFolder;
    QString fileName = m_fileDialogs->GetSaveFileName(ProjectFileDialogs::Kind::Project, initialFolder);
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

    // Without a generation run nothing writes the user's code into the new project's code folder,
    // and opening the copy loads its events-code file: the editor's text goes there first.
    const bool generate = settings().GenerateCodeOnSave;
    const bool takeUserCode = !generate && !m_srcEditor.Lines.isEmpty();
    try {
        SaveProject(fileName, false, generate);
        if (takeUserCode) {
            const QString events = EventsFileName(fileName);
            if (!QDir().mkpath(QFileInfo(events).absolutePath()))
                throw FileError(QStringLiteral("Cannot create ") +
                                QDir::toNativeSeparators(QFileInfo(events).absolutePath()));
            m_srcEditor.SaveToFile(events);
        }
    } catch (const FileError& e) {
        ShowErrorMessage(e.message());
        return false;
    }
    return OpenProject(fileName);
}

bool Project::CloseAskingToSave()
{
    if (!CanClose())
        return true;
    if (!m_screens.empty() && IsModified()) {
        const QString name = ExtractFileNameNoExt(m_projectFileName);
        const int answer = dmDialogs().ShowConfirmDialog(
            QStringLiteral("Save ") + name + QStringLiteral(" ?"),
            QStringLiteral("Do you want to save changes made to ") + name + QStringLiteral(" before close?"),
            QStringLiteral("If you choose ") + QStringLiteral("\"No\"") +
                QStringLiteral(" you will lose all changes made to your project since last Save"));
        if (answer == mrYes) {
            // A save that fails keeps the project open: closing it would lose the changes.
            try {
                SaveProject(m_projectFileName, false, settings().GenerateCodeOnSave);
            } catch (const FileError& e) {
                ShowErrorMessage(e.message());
                return false;
            }
        } else if (answer != mrNo) {
            return false;
        }
    }
    CloseProject();
    emit closedByCommand();
    return true;
}

bool Project::EditSettings()
{
    if (!CanEditSettings())
        return false;
    if (m_settingsLogic)
        m_settingsLogic->RememberLanguageAndArchitecture();
    const TargetConfig before = target();
    if (m_dialogs->ShowProjectSettingsDialog() != mrOk)
        return false;
    ApplyDisplayColours();
    const TargetConfig after = target();
    if (after.DisplayWidth != before.DisplayWidth || after.DisplayHeight != before.DisplayHeight)
        ReloadImagePixels();
    return true;
}

void Project::ReloadImagePixels()
{
    // The matrices hold only the picture's pixels inside the display: a new display size takes
    // them again, exactly as reading the saved project would.
    RefreshDisplayContext();
    const QString folder = m_projectFileName.isEmpty() ? QString() : QFileInfo(m_projectFileName).absolutePath();
    for (const auto& screen : m_screens) {
        const TatDiagram& d = *screen->Diagram;
        for (int i = 0; i < d.ControlCount(); ++i)
            if (auto* image = dynamic_cast<TDgrImage*>(d.Control(i)))
                SizeAndLoadImagePixels(*image, *m_context, folder);
    }
}

} // namespace pw
