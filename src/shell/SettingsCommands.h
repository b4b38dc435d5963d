#pragma once
// The window's side of the settings: the project settings dialog (and Extern Memory, which opens it
// on its "Resources" page), the requests of the settings to the user ("Save Board As", the
// compiler's upgrade page), the resource-file bar of external resources, and the program settings
// in Settings.ini and docking.ini with the dialogs' places kept there. The window creates it with
// the project; the window's actions run its commands.
#include "model/settings/SettingsController.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMainWindow;
class QStatusBar;
class QWidget;

namespace pw {

class IniFile;
class Project;

class SettingsCommands : public QObject, public SettingsRequests {
    Q_OBJECT
public:
    // programSettings: Settings.ini as the window read it; linesOnDisk: its lines as read (empty
    // when it could not be read).
    // It answers the settings' requests from now on; the window takes them back as it goes.
    SettingsCommands(QMainWindow& window, Project& project, IniFile& programSettings, QStringList linesOnDisk);

    // ----- the settings dialog -------------------------------------------------------------------
    // The project settings dialog, modal, at its kept place; mrOk or mrCancel. Objects a new
    // display size leaves outside the display are for displaySizeChanged's listener to report.
    int ShowProjectSettingsDialog();
    // Extern Memory: the project settings on their "Resources" page with external storage chosen.
    void ShowExternalMemorySettings();
    // A dialog's size and position, kept in Settings.ini (the settings dialog's in [frmOptions]).
    void RestoreDialogPlacement(QWidget& dialog, const QString& section = QStringLiteral("frmOptions")) const;
    void KeepDialogPlacement(const QWidget& dialog, const QString& section = QStringLiteral("frmOptions"));
    // As the settings dialog closes: its place and the program options it holds, written to
    // Settings.ini at once; a failed write is reported.
    void KeepProgramOptions(const QWidget& dialog);

    // ----- SettingsRequests ------------------------------------------------------------------------
    int ShowSaveBoardDialog(QString& boardName) override;
    void OpenCompilerUpgradePage(const QString& compilerName) override;
    // The upgrade page of a compiler (the maker's download page, Settings.ini [Compilers] UpgradePage).
    QString CompilerUpgradePage(const QString& compilerName) const;

    // ----- the resource-file bar ---------------------------------------------------------------------
    // Made once, above the status bar; it shows only for external resources, while viewBar ("View
    // Resource Panel", checkable) is checked. Its button runs locate ("Locate resource  file").
    void CreateResourceBar(QStatusBar& statusBar, QAction* viewBar, QAction* locate);
    QWidget* resourceBar() const { return m_resourceBar; }
    // Resources stored externally: the bar shows while its view action is checked, and while it is
    // visible the locate button is enabled exactly when the binary resource file exists.
    void ShowResourceBar(bool external);
    void RefreshLocateResourceButton();
    // The locate button: the folder of the binary resource file, when it exists.
    QString ResourceFilePath() const;
    void OpenResourceFileFolder();

    // ----- program settings ----------------------------------------------------------------------
    // Writes Settings.ini (throws FileError); with onlyWhenChanged, only when what the window holds
    // differs from what it last read or wrote there.
    void SaveSettingsIni(bool onlyWhenChanged = false);
    // The window's place, the layout chosen, the project and recent projects, the program options
    // and the docking state, as the program closes (what cannot be written is lost).
    void SaveProgramSettings(const QString& layoutName);

signals:
    // The settings were accepted with another display size.
    void displaySizeChanged();

private:
    void PutDialogPlacement(const QWidget& dialog, const QString& section);

    QMainWindow& m_window;
    Project& m_project;
    IniFile& m_ini;
    QStringList m_iniOnDisk; // the lines of Settings.ini as last read or written
    QAction* m_viewBar = nullptr;
    QAction* m_locate = nullptr;
    QWidget* m_resourceBar = nullptr;
    bool m_onExternalResources = false; // the next settings dialog is Extern Memory's
};

} // namespace pw
