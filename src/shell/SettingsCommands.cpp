#include "shell/SettingsCommands.h"

#include "dialogs/WindowFit.h"
#include "shell/MainWindowInternal.h"
#include "shell/MakerLinks.h"
#include "shell/RecentProjects.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"

#include <QHBoxLayout>
#include <QMainWindow>
#include <QToolButton>

namespace pw {

using namespace mainwindow;

SettingsCommands::SettingsCommands(QMainWindow& window, Project& project, IniFile& programSettings,
                                   QStringList linesOnDisk)
    : QObject(&window), m_window(window), m_project(project), m_ini(programSettings),
      m_iniOnDisk(std::move(linesOnDisk))
{
    SettingsController& settings = project.settingsLogic();
    settings.SetRequests(this);
    connect(&settings, &SettingsController::externalResourcesSwitched, this, &SettingsCommands::ShowResourceBar);
    connect(&settings, &SettingsController::resourceFileChanged, this, &SettingsCommands::RefreshLocateResourceButton);
    connect(&project, &Project::resourceFileChanged, this, &SettingsCommands::RefreshLocateResourceButton);
}

// ----- the settings dialog ---------------------------------------------------------------------------

int SettingsCommands::ShowProjectSettingsDialog()
{
    const QString sizeBefore = m_project.target().DisplaySize;
    OptionsDialog dialog(m_project.settingsLogic(), &m_window);
    RestoreDialogPlacement(dialog);
    if (std::exchange(m_onExternalResources, false))
        dialog.OpenOnExternalResources();
    const int result = dialog.exec() == mrOk ? mrOk : mrCancel;
    KeepProgramOptions(dialog);
    if (result == mrOk && m_project.target().DisplaySize != sizeBefore)
        emit displaySizeChanged();
    return result;
}

void SettingsCommands::ShowExternalMemorySettings()
{
    if (!m_project.IsProjectOpen())
        return;
    // The pages must show for the "Resources" page to be seen.
    m_project.settings().AdvSettingsTag = 1;
    m_onExternalResources = true;
    m_project.EditSettings();
    m_onExternalResources = false;
}

void SettingsCommands::RestoreDialogPlacement(QWidget& dialog, const QString& section) const
{
    const int width = m_ini.ReadInteger(section, QStringLiteral("Width"), 0);
    const int height = m_ini.ReadInteger(section, QStringLiteral("Height"), 0);
    if (width > 0 && height > 0)
        dialog.resize(QSize(width, height).expandedTo(dialog.minimumSize()));
    const QPoint topLeft(m_ini.ReadInteger(section, QStringLiteral("Left"), 0),
                         m_ini.ReadInteger(section, QStringLiteral("Top"), 0));
    // A place on a screen that is no longer there is forgotten.
    if (!m_ini.ReadString(section, QStringLiteral("Left")).isEmpty() && QGuiApplication::screenAt(topLeft))
        dialog.setGeometry(QRect(topLeft, dialog.size()));
    // A size kept on a larger screen is fitted to this one.
    FitIntoScreen(dialog);
}

void SettingsCommands::PutDialogPlacement(const QWidget& dialog, const QString& section)
{
    const QRect placement = dialog.geometry();
    m_ini.WriteInteger(section, QStringLiteral("Left"), placement.left());
    m_ini.WriteInteger(section, QStringLiteral("Top"), placement.top());
    m_ini.WriteInteger(section, QStringLiteral("Width"), placement.width());
    m_ini.WriteInteger(section, QStringLiteral("Height"), placement.height());
}

void SettingsCommands::KeepDialogPlacement(const QWidget& dialog, const QString& section)
{
    PutDialogPlacement(dialog, section);
    try {
        SaveSettingsIni();
    } catch (const FileError&) {
        // Written again when the program closes.
    }
}

void SettingsCommands::KeepProgramOptions(const QWidget& dialog)
{
    // The options hold from now on: kept at once, not only when the program ends normally, so
    // that a program killed or crashed starts again with them.
    PutDialogPlacement(dialog, QStringLiteral("frmOptions"));
    SaveProgramOptions(m_project.settings(), m_ini);
    try {
        SaveSettingsIni();
    } catch (const FileError& e) {
        dmDialogs().MessageBox(QStringLiteral("The program options could not be kept for the next start.") +
                                   QStringLiteral("\r\n\r\n") + e.message(),
                               MsgIcon::Error, MsgButtons::Ok);
    }
}

// ----- requests of the settings ----------------------------------------------------------------------

int SettingsCommands::ShowSaveBoardDialog(QString& boardName)
{
    return RunSaveBoardDialog(&m_window, m_project.settings().BoardNames, boardName);
}

QString SettingsCommands::CompilerUpgradePage(const QString& compilerName) const
{
    QUrl page = WebLinkSetting(m_ini, QStringLiteral("CompilerUpgradePage"),
                               QStringLiteral("https://www.tessellon.com/compilers/upgrade"));
    QUrlQuery query(page);
    query.addQueryItem(QStringLiteral("compiler"), compilerName);
    page.setQuery(query);
    return page.toString(QUrl::FullyEncoded);
}

void SettingsCommands::OpenCompilerUpgradePage(const QString& compilerName)
{
    QDesktopServices::openUrl(QUrl(CompilerUpgradePage(compilerName)));
}

// ----- the resource-file bar -------------------------------------------------------------------------

void SettingsCommands::CreateResourceBar(QStatusBar& statusBar, QAction* viewBar, QAction* locateFile)
{
    m_viewBar = viewBar;
    m_locate = locateFile;
    m_resourceBar = new QWidget(&m_window);
    m_resourceBar->setObjectName(QStringLiteral("resourcePanel"));
    auto* row = new QHBoxLayout(m_resourceBar);
    row->setContentsMargins(4, 0, 4, 0);
    auto* title = new QLabel(QStringLiteral("Extern Memory Selected"), m_resourceBar);
    title->setToolTip(QStringLiteral("The resource file holds the project's fonts and images, for the "
                                     "microcontroller's code memory or for external media such as MMC/SD cards."));
    row->addWidget(title);
    // Small buttons: the bar shares the status bar's row with the object count.
    auto* locate = new QToolButton(m_resourceBar);
    locate->setText(QStringLiteral("Locate resource  file"));
    locate->setObjectName(QStringLiteral("LocateResourceBtn"));
    connect(locate, &QToolButton::clicked, m_locate, &QAction::trigger);
    connect(m_locate, &QAction::changed, locate, [this, locate] { locate->setEnabled(m_locate->isEnabled()); });
    row->addWidget(locate);
    auto* hide = new QToolButton(m_resourceBar);
    hide->setText(QStringLiteral("X"));
    connect(hide, &QToolButton::clicked, this, [this] {
        m_resourceBar->hide();
        m_viewBar->setChecked(false);
    });
    row->addWidget(hide);
    statusBar.addPermanentWidget(m_resourceBar);
    m_resourceBar->hide();
    // "View Resource Panel" is enabled by the binary resource storage; the bar follows the same.
    connect(m_viewBar, &QAction::triggered, this, [this] { ShowResourceBar(m_project.target().Resources.External); });
}

void SettingsCommands::ShowResourceBar(bool external)
{
    if (!m_resourceBar)
        return;
    // Shown while the resources are stored outside the code and View Resource Panel is checked.
    m_resourceBar->setVisible(external && m_viewBar->isChecked());
    if (!m_resourceBar->isHidden())
        RefreshLocateResourceButton();
}

void SettingsCommands::RefreshLocateResourceButton()
{
    if (m_locate)
        m_locate->setEnabled(QFileInfo::exists(ResourceFilePath()));
}

QString SettingsCommands::ResourceFilePath() const
{
    // The name the generation run gives the binary resource file.
    const QString& file = m_project.ProjectFileName();
    return BinaryResourceFilePath(m_project.OutputFolderOf(file), ProjectNameOf(file));
}

void SettingsCommands::OpenResourceFileFolder()
{
    // The file manager opens on the folder that holds the file, ready to copy it to the card.
    const QFileInfo res(ResourceFilePath());
    if (res.exists())
        QDesktopServices::openUrl(QUrl::fromLocalFile(res.absolutePath()));
}

// ----- program settings ------------------------------------------------------------------------------

void SettingsCommands::SaveSettingsIni(bool onlyWhenChanged)
{
    QStringList lines = m_ini.ToLines();
    if (onlyWhenChanged && lines == m_iniOnDisk)
        return;
    m_ini.Save(SettingsIniPath());
    m_iniOnDisk = std::move(lines);
}

void SettingsCommands::SaveProgramSettings(const QString& layoutName)
{
    m_ini.WriteString(kMainSection, QStringLiteral("Geometry"),
                      QString::fromLatin1(m_window.saveGeometry().toBase64()));
    m_ini.WriteInteger(kMainSection, QStringLiteral("ShowCmd"), m_window.isMaximized() ? 3 : 1);
    m_ini.WriteString(kMainSection, QStringLiteral("LastLayout"), layoutName);
    m_ini.WriteString(kMainSection, QStringLiteral("LastProject"), m_project.ProjectFileName());
    WriteRecentProjects(m_ini, m_project.MRUProjects());
    try {
        SaveProgramOptions(m_project.settings(), m_ini);
        SaveSettingsIni();
        IniFile docking(DockingIniPath());
        docking.WriteString(kDockingSection, QStringLiteral("State"),
                            QString::fromLatin1(m_window.saveState(kLayoutVersion).toBase64()));
        docking.Save(DockingIniPath());
    } catch (const FileError&) {
        // Program settings that cannot be written are lost, the project is not.
    }
}

} // namespace pw
