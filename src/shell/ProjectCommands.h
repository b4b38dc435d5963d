#pragma once
// The commands on the open project that are neither files nor code: the resource collection,
// exporting and importing projects, the custom-object library of the object palette, and the
// edit commands on the current screen (Undo, Redo, Select All, Save Screen To BMP). It owns the
// windows these use: the progress window, the resource collection, the export dialog and the
// palette's pop-up menu.
#include "model/objects/CustomObjects.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace pw {

class DesignerPanel;
class ExportProjectDialog;
class HelpMenu;
class Project;
class ProjectFileDialogs;
class ProgramSettings;
class ProgressWindow;
class ResourceCollectionDialog;
class SettingsCommands;

// The folder of the example projects ("Open Examples"); empty when none is set up.
QString ExamplesFolder();

class ProjectCommands : public QObject {
    Q_OBJECT
public:
    // window is the program's window: it owns the dialogs and asks for the files; the palette's
    // pop-up menu holds paletteActions; updateActions brings the window's commands up to date.
    ProjectCommands(QWidget& window, ProjectFileDialogs& fileDialogs, Project& project, ProgramSettings& settings,
                    HelpMenu& help, SettingsCommands& placements, DesignerPanel& designer,
                    const QList<QAction*>& paletteActions, std::function<void()> updateActions);

    ProgressWindow* progressWindow() const { return m_progress; }
    void ReportProgress(const QString& text, int percent, QWidget* form);

    ResourceCollectionDialog* resourceCollectionDialog() const { return m_resourceCollection; }
    // "Resource Collection": the collection window, modal.
    void ShowResourceCollection();
    ExportProjectDialog* exportProjectDialog() const { return m_exportProject; }
    // "Export Project": the export dialog, modal.
    void ShowExportProject();
    // "Import Project": the import dialog for pre-2.0 projects, modal, in the export dialog's place.
    void ShowImportProject();

    // The custom-object library and its commands, reached from the pop-up menu of the object
    // palette (PalettePopupMenu).
    CustomObjectLibrary& library() { return m_library; }
    void ImportCustomObject();
    void DeleteCustomObject();
    QMenu* PalettePopupMenu() const { return m_palettePopup; }

    // Undo, Redo, Select All and Save Screen To BMP on the current screen.
    void Undo();
    void Redo();
    void SelectAll();
    void SaveScreenToBitmap();

    // "<screen>: <object>, <object>" for every screen with objects that reach past the display.
    QStringList ObjectsOutsideDisplay() const;
    // After the display size changed: one warning that names the objects that no longer fit.
    void WarnObjectsOutsideDisplay();

private:
    void CreateLibrary(const QList<QAction*>& paletteActions);
    void CreateResourceCollectionDialog();

    QWidget& m_window;
    ProjectFileDialogs& m_fileDialogs;
    Project& m_project;
    ProgramSettings& m_settings;
    HelpMenu& m_help;
    SettingsCommands& m_placements;
    DesignerPanel& m_designer;
    std::function<void()> m_updateActions;
    CustomObjectLibrary m_library;
    QMenu* m_palettePopup = nullptr;
    ProgressWindow* m_progress = nullptr;
    ResourceCollectionDialog* m_resourceCollection = nullptr;
    ExportProjectDialog* m_exportProject = nullptr;
};

} // namespace pw
