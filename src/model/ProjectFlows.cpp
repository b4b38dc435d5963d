// Closing a project, New Project and Project Settings (the file work is ProjectFiles').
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

// Removes the screens from the front one by one. Each is announced before it goes and its undo
// stack is cleared. m_closingProject stays true for the whole teardown, up to the point where the
// project is marked saved.
void Project::CloseProject(bool byCommand)
{
    m_closingProject = true;
    while (!m_screens.empty()) {
        emit screenRemoved(*m_screens.front());
        m_screens.front()->Diagram->ClearUndoStack();
        // The current-screen pointer is dropped before the erase below frees that screen, so it
        // never points at a deleted screen.
        if (m_currentScreen == m_screens.front().get())
            m_currentScreen = nullptr;
        m_screens.erase(m_screens.begin());
    }
    SetCurrentScreen(nullptr);
    if (!m_keepProjectName)
        SetProjectFileName(QString());
    m_srcEditor.Clear();
    m_filesSeen.clear();
    m_declinedFile.clear();
    ForgetPreviousLanguage();
    emit userCodeReplaced();
    emit generatedFilesCleared();
    emit statusChanged(QString(), QString(), QString());
    m_handlerNames.clear();
    m_names.Clear();
    m_resources->ResetResourceCollection();
    emit closed();
    emit recentProjectsChanged();
    // A closed project counts as unmodified, so a later close or open does not ask to save it.
    MarkSaved();
    m_closingProject = false;
    if (m_settingsLogic)
        m_settingsLogic->ForgetBoardChanges();
    // closedByCommand is emitted only when a command closed the project, not when an opening or a
    // new project did.
    if (byCommand)
        emit closedByCommand();
}

// ----- commands ------------------------------------------------------------------------------------

bool Project::NewProjectFromDialog()
{
    // These flags are reset before the dialog, so they stay reset even when the user cancels it.
    m_projectWasImported = false;
    m_resourceCollectionShown = false;
    m_externalResources = false;

    NewProjectForm form;
    if (!m_dialogs->ShowNewProjectDialog(form))
        return false;
    if (IsProjectOpen()) {
        // CloseAskingToSave can leave the project open (Cancel or a failed save); the second check
        // then stops the new project.
        m_files.CloseAskingToSave();
        if (IsProjectOpen())
            return false;
    }
    // An invalid name shows the dialog again with the form as the user left it. Cancelling here
    // returns false after the old project has already been closed.
    while (!ValidateIdentifierName(form.FileName, QStringLiteral("project")))
        if (!m_dialogs->ShowNewProjectDialog(form))
            return false;

    m_generationCount = 0;
    // Remembered so that a cancelled settings dialog switches the touch panel back off when it was
    // off before the new-project defaults were shown.
    const bool touchPanelWas = target().TouchPanel.Enabled;
    if (m_settingsLogic)
        m_settingsLogic->ShowNewProjectDefaults();

    if (m_dialogs->ShowProjectSettingsDialog() != mrOk) {
        if (!touchPanelWas && m_settingsLogic)
            m_settingsLogic->SetTouchPanelEnabled(false);
        return false;
    }

    // From here on the project exists: the file name, one screen, an entry in the recent list,
    // then the opened announcement.
    SetProjectFileName(form.FileName);
    // The compiler chosen for it is no change of language: the new project's code is its own.
    ForgetPreviousLanguage();
    AddScreen(nullptr);
    AddRecentProject(form.FileName);
    emit opened();
    // The first screen's current state becomes its undo baseline, so nothing can be undone past
    // the empty screen.
    if (m_currentScreen)
        m_currentScreen->Diagram->SetUndoBaseline();
    if (m_settingsLogic)
        m_settingsLogic->ForgetBoardChanges();
    return true;
}

bool Project::EditSettings()
{
    if (!CanEditSettings())
        return false;
    if (m_settingsLogic)
        m_settingsLogic->RememberLanguageAndArchitecture();
    // Copied so the changes the dialog made can be compared with it afterwards.
    const TargetConfig before = target();
    if (m_dialogs->ShowProjectSettingsDialog() != mrOk)
        return false;
    ApplyDisplayColours();
    const TargetConfig after = target();
    // Each compiler's events code stays its own: the editor's text goes to its file, and the
    // editor shows the chosen compiler's.
    if (after.Compiler != before.Compiler) {
        try {
            // A FileError here is shown, but the new settings stay and EditSettings still returns
            // true.
            TakeUserCodeToCompiler(before.Compiler);
        } catch (const FileError& e) {
            ShowErrorMessage(e.message());
        }
    }
    // Only a change of display size reloads the images' pixels.
    if (after.DisplayWidth != before.DisplayWidth || after.DisplayHeight != before.DisplayHeight)
        ReloadImagePixels();
    return true;
}

void Project::ReloadImagePixels()
{
    // The matrices hold only the picture's pixels inside the display: a new display size takes
    // them again, exactly as reading the saved project would.
    RefreshDisplayContext();
    // With no file name the folder is empty, and picture paths are not resolved against any
    // folder.
    const QString folder = m_projectFileName.isEmpty() ? QString() : QFileInfo(m_projectFileName).absolutePath();
    for (const auto& screen : m_screens) {
        const TatDiagram& d = *screen->Diagram;
        for (int i = 0; i < d.ControlCount(); ++i)
            if (auto* image = dynamic_cast<TDgrImage*>(d.Control(i)))
                SizeAndLoadImagePixels(*image, *m_context, folder);
    }
}

} // namespace pw
