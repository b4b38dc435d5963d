#pragma once
// What the project flows need from the world around the core: the views of the main window, the
// file dialogs, the code generator, the migration of older project files, the resource
// collection and the clipboard. The main window plugs in its implementations; until it does (and
// in tests) the stand-ins below answer: views and dialogs do nothing or cancel, no code is
// generated, the resource collection file is left alone. Older project files are converted by the
// project's own ProjectImporter.
#include "model/DisplayContext.h"
#include "platform/Dialogs.h"
#include <QString>
#include <QStringList>

namespace pw {

class Project;
class TMyScreen;
class NewProjectForm;

// The main window's panels as far as the project flows drive them. Every hook has a default that
// does nothing, so a view implements only what it shows.
class ProjectViews {
public:
    virtual ~ProjectViews() = default;

    // Window caption (" Tessellon Panelwright v.<version>" and " - <file>").
    virtual void SetWindowCaption(const QString& caption) { (void)caption; }
    // Hourglass over the whole window and the current diagram while a save runs.
    virtual void SetBusyCursor(bool busy) { (void)busy; }
    // The Generate Code and Save Project actions, disabled while a save runs.
    virtual void SetSaveActionsEnabled(bool enabled) { (void)enabled; }

    // A screen joined the project (screens combo entry and screen tab); select: it is the one
    // shown (false while a project is being read).
    virtual void ScreenAdded(TMyScreen& screen, bool select)
    {
        (void)screen;
        (void)select;
    }
    // The screens of a project being read were all added (ScreenAdded came for each while
    // LoadingProject was set): a view that held back its updates meanwhile catches up once.
    virtual void ScreensRead() {}
    // While a project is read: the screen (now the project's CurrentScreen) gets what being
    // made current does to the screen itself, without being shown (the screen shown is made
    // current through CurrentScreenChanged once the read is done).
    virtual void ScreenReadAsCurrent(TMyScreen& screen) { (void)screen; }
    // A screen left the project (before it is freed).
    virtual void ScreenRemoved(TMyScreen& screen) { (void)screen; }
    // The current screen changed (diagram visibility, palette, display caption, zoom slider,
    // inspector rows removed, layer grid rebuilt); nullptr: no screen.
    virtual void CurrentScreenChanged(TMyScreen* screen) { (void)screen; }
    // With a project file name the current screen's diagram is shown, without it hidden.
    virtual void SetCurrentDiagramVisible(bool visible) { (void)visible; }
    // The zoom selector shows the text ("150%").
    virtual void ShowZoom(const QString& text) { (void)text; }
    // The designer's DrawColor and ClearColor.
    virtual void DisplayColoursApplied(const DisplayColors& colors) { (void)colors; }
    virtual void RefreshDisplayCaption() {}
    virtual void UpdateStatusBar(const QString& selection, const QString& screen, const QString& file)
    {
        (void)selection;
        (void)screen;
        (void)file;
    }
    // The object inspector's rows are removed (a deletion, a cut).
    virtual void ClearObjectInspector() {}

    // The project is being emptied: the layer grid is emptied and both inspectors are disabled.
    virtual void ProjectClosing() {}
    // The project was emptied: screens combo, tabs, inspectors, display caption, code pager and
    // views, status bar, zoom controls, resource panel and the Undo action are reset.
    virtual void ProjectClosed() {}

    // Loads the generated source files of the project's OutputFolder into the code views and puts
    // the user-code editor's caret where the caret file says (the project has already loaded the
    // events-code file into its SrcEditor buffer).
    virtual void ShowGeneratedFiles() {}
    // Hides the generated-code pages and empties the code views.
    virtual void ClearGeneratedCodeViews() {}
    // The SrcEditor buffer was replaced (loaded from a file or emptied).
    virtual void UserCodeReplaced() {}

    virtual void ActivateDisplayPanel() {}
    virtual void ActivateWelcomePanel() {}
    // The recent-project list changed (menus and the welcome page's list).
    virtual void RecentProjectsChanged() {}
    // Resource panel: the locate button follows the binary resource file.
    virtual void RefreshLocateResourceButton() {}

    // Modal dialogs. The new-project dialog returns true on OK with form.FileNameEdit holding the
    // full path; the settings dialog returns mrOk or mrCancel.
    virtual bool ShowNewProjectDialog(NewProjectForm& form)
    {
        (void)form;
        return false;
    }
    virtual int ShowProjectSettingsDialog() { return mrCancel; }
};

// The file dialogs. Each returns the chosen path, or an empty text when the user cancelled.
class ProjectFileDialogs {
public:
    enum class Kind {
        Project,      // the project file filter set at start-up
        Screen,       // "Screen files(*.scr)|*.scr"
        CustomObject, // " Panelwright Object (*.vto)|*.vto"
    };
    virtual ~ProjectFileDialogs() = default;
    virtual QString GetOpenFileName(Kind kind, const QString& initialFolder) = 0;
    virtual QString GetSaveFileName(Kind kind, const QString& initialFolder) = 0;
    // Folder dialog (backups); empty when cancelled.
    virtual QString GetFolder(const QString& initialFolder) = 0;
};

// The code generator as the save reaches it.
class CodeGenerationHook {
public:
    virtual ~CodeGenerationHook() = default;
    // At the start of every save, before anything is written: the generator's per-save state
    // (the compiler-version flag, the hit-loop names).
    virtual void BeforeSave(Project& project) { (void)project; }
    // The generation run, after the project file was written. The project's ProjectName,
    // OutputFolder, GridSizeX/Y and EventsFileExisted are set, SrcEditor holds the user code.
    // Returns true when code was generated; throws FileError when the run fails.
    virtual bool Generate(Project& project) = 0;
};

// The conversion of pre-2.0 XML projects and the migration of older text versions.
class ProjectMigration {
public:
    virtual ~ProjectMigration() = default;
    // Backs up and converts an XML project into the current format over the same file. True when
    // it was converted (the opening then goes on and saves and generates at its end).
    virtual bool ConvertXmlProject(Project& project, const QString& fileName) = 0;
    // Brings a file of an older version to the current one in place: 0 done or nothing to do,
    // 1 no screen section, 2 no project information, 3 unreadable diagram texts, -1 a newer
    // version. cancelled is set when the opening must stop (the user cancelled the backup, or a
    // step failed and the file was left as it was).
    virtual int UpgradeProjectFile(Project& project, const QString& fileName, bool& cancelled, bool offerBackup,
                                   bool neverAsk) = 0;
};

// The project's resource collection (fonts and images kept in the ".ers" file beside the project).
class ResourceCollectionStore {
public:
    virtual ~ResourceCollectionStore() = default;
    // Writes the collection to file when force is set or it changed since it was last saved.
    virtual void SaveResourceCollection(const QString& fileName, bool force) = 0;
    // Names the project's collection file; deferred: read when first needed.
    virtual void SetResourceCollectionFile(const QString& fileName, bool deferred) = 0;
    virtual void ResetResourceCollection() = 0;
    // The collection has objects or a file pending.
    virtual bool HasResources() const = 0;
    // The collection changed since it was last saved (the next save writes the file).
    virtual bool NeedsSaving() const = 0;
    // The hidden screen of the collection's label and image objects; with loadPending a named
    // file not read yet is read first.
    virtual const TMyScreen* GetResourceDiagram(bool loadPending) = 0;
};

// The clipboard as the diagram commands use it: the component text of copied controls.
class DiagramClipboard {
public:
    virtual ~DiagramClipboard() = default;
    // The copied controls' text, or empty when the clipboard holds none.
    virtual QString DiagramText() const = 0;
    virtual void SetDiagramText(const QString& text) = 0;
};

// ----- stand-ins ----------------------------------------------------------------------------

class NoProjectViews : public ProjectViews {};

// Cancels every dialog.
class CancellingFileDialogs : public ProjectFileDialogs {
public:
    QString GetOpenFileName(Kind, const QString&) override { return {}; }
    QString GetSaveFileName(Kind, const QString&) override { return {}; }
    QString GetFolder(const QString&) override { return {}; }
};

// Generates nothing.
class NoCodeGeneration : public CodeGenerationHook {
public:
    bool Generate(Project&) override { return false; }
};

// The system clipboard, under the diagram's own MIME type.
class SystemDiagramClipboard : public DiagramClipboard {
public:
    QString DiagramText() const override;
    void SetDiagramText(const QString& text) override;
};

// A clipboard of the program's own (tests, and a program without a clipboard).
class MemoryDiagramClipboard : public DiagramClipboard {
public:
    QString DiagramText() const override { return m_text; }
    void SetDiagramText(const QString& text) override { m_text = text; }

private:
    QString m_text;
};

} // namespace pw
