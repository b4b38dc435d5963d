#pragma once
// The main window: owns the settings store, its controller and the open project, and
// frames them with the seven docked panels (object inspector, display, components palette, user
// code, generated code, layers, welcome). Its managers hold the rest of the frame: the actions,
// menus and tool bars (WindowActions), the docks, layouts and themes (WindowFrame), the status bar
// and zoom (StatusAndZoom), the settings dialog, the resource-file bar and the program settings in
// the user folder (SettingsCommands), the user-code and generated-code panels (CodePanels),
// Generate Code and the compiler (CompileCommands), the project tools and edit commands
// (ProjectCommands) and the projects handed over from outside (HandOver). Its panels connect to
// the project's and the settings' signals; it answers the project's dialog and file-dialog
// requests and opens a project dropped on it.
#include "model/objects/CustomObjects.h"
#include "model/Project.h"
#include "model/settings/ProgramSettings.h"
#include "model/settings/SettingsController.h"
#include "platform/IniFile.h"
#include "shell/HelpMenu.h"
#include "shell/RecentProjects.h"
#include "shell/ShellGeneration.h"
#include "shell/StatusAndZoom.h"
#include "shell/WindowActions.h"
#include "shell/WindowFrame.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;

namespace pw {

class CodePanels;
class CodeView;
class CompileCommands;
class ProjectCommands;
class HandOver;
class DesignerPanel;
class ProgressWindow;
class ResourceCollectionDialog;
class ExportProjectDialog;
class InspectorPanel;
class UpdateCheck;
class WelcomeCommands;
class LayerSelector;
class SettingsCommands;

class MainWindow : public QMainWindow, public ProjectDialogs, public ProjectFileDialogs {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    // The four-part version of the program ("2.6.0.17"): the build's version and build number.
    static QString BuildVersion();
    ~MainWindow() override;

    Project& project() { return *m_project; }
    ProgramSettings& settings() { return m_settingsStore; }
    SettingsController& settingsLogic() { return m_controller; }
    ShellGeneration& generation() { return m_generation; }
    IniFile& programSettings() { return m_settingsIni; }

    // The user-code editor and the generated-code pages.
    CodePanels& codePanels() { return *m_codePanels; }
    // Generate Code and Start Compiler.
    CompileCommands& compile() { return *m_compile; }
    // The resource collection, export, the custom-object library and the edit commands.
    ProjectCommands& projectCommands() { return *m_projectCommands; }
    // The design surface of the display panel (none while the window is being built).
    DesignerPanel* Designer() const;
    // The object and screen inspectors.
    InspectorPanel* Inspector() const;
    // The layer list.
    LayerSelector* LayerPanel() const { return m_layerSelector; }

    // ----- start-up ---------------------------------------------------------------------------------
    // First show: layouts, window state, the command line's projects (or the welcome panel).
    void FirstShow(const QStringList& commandLineProjects);
    // The command line's projects and those a second start of the program hands over.
    HandOver& handOver() { return *m_handOver; }

    // ----- commands ---------------------------------------------------------------------------------

    // The start-up check and "Check For Updates".
    UpdateCheck& updateCheck() { return *m_updateCheck; }
    // The welcome page and its commands.
    WelcomeCommands& welcome() { return *m_welcome; }

    // The Help menu's commands.
    HelpMenu& help() { return *m_helpMenu; }
    // The settings dialog, the settings' requests, the resource-file bar and the program settings.
    SettingsCommands& settingsCommands() { return *m_settingsCommands; }

    // The docked panels, the window layouts and the themes.
    WindowFrame& frame() const { return *m_frame; }
    // Every action of the window by name, the menus, the tool bars and the commands' states.
    WindowActions& windowActions() const { return *m_windowActions; }
    // The status bar and the zoom of the current screen.
    StatusAndZoom& status() const { return *m_status; }

    // ----- what the window shows of the project (connected to its signals in ConnectProject) ---------
    void SetWindowCaption(const QString& caption);
    void CurrentScreenChanged(TMyScreen* screen);
    void RefreshDisplayCaption();
    void ProjectClosed();
    void ActivateDisplayPanel();
    void ActivateWelcomePanel();

    // ----- ProjectDialogs ---------------------------------------------------------------------------
    bool ShowNewProjectDialog(NewProjectForm& form) override;
    int ShowProjectSettingsDialog() override;

    // ----- ProjectFileDialogs -----------------------------------------------------------------------
    QString GetOpenFileName(Kind kind, const QString& initialFolder) override;
    QString GetSaveFileName(Kind kind, const QString& initialFolder) override;
    QString GetFolder(const QString& initialFolder) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateDockingPanels();
    // The window's panels follow the project's signals (after the design surface, which connects
    // as it is built).
    void ConnectProject();

    ProgramSettings m_settingsStore;
    SettingsController m_controller{m_settingsStore};
    std::unique_ptr<Project> m_project;
    ShellGeneration m_generation;
    SystemDiagramClipboard m_clipboard;
    IniFile m_settingsIni;

    WindowFrame* m_frame = nullptr;
    WindowActions* m_windowActions = nullptr;
    StatusAndZoom* m_status = nullptr;
    SettingsCommands* m_settingsCommands = nullptr;
    DesignerPanel* m_designer = nullptr;
    InspectorPanel* m_inspector = nullptr;
    LayerSelector* m_layerSelector = nullptr;
    HelpMenu* m_helpMenu = nullptr;
    QSize m_firstSize; // the size fitted to the screen when the window was made
    std::unique_ptr<UpdateCheck> m_updateCheck;
    WelcomeCommands* m_welcome = nullptr;
    CodePanels* m_codePanels = nullptr;
    CompileCommands* m_compile = nullptr;
    ProjectCommands* m_projectCommands = nullptr;
    HandOver* m_handOver = nullptr;

    bool m_closingApplication = false;
};

} // namespace pw
