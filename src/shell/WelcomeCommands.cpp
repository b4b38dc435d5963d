/*
 * Provides the welcome page and the commands of its recent-project context menu. Page builds the
 * page on its first call, gives it the window's own actions and callbacks into this object, and
 * returns the same page on later calls. The three context actions act on the list's selected entry
 * through TakeSelectedRecentProject, which also clears the selection. They are enabled only while
 * an entry is selected. The show-on-startup box writes to the program settings as soon as it
 * changes.
 */
#include "shell/WelcomeCommands.h"

#include "shell/MainWindowInternal.h"
#include "shell/NamedAction.h"
#include "shell/ProjectCommands.h"
#include "shell/WelcomePage.h"
#include "shell/online/UpdateInfo.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>

namespace pw {

using namespace mainwindow;

namespace {

const QString kWelcomeSection = QStringLiteral("frmWelcome");
const QString kShowOnStartupKey = QStringLiteral("show_on_startup_cb.Checked");

} // namespace

WelcomeCommands::WelcomeCommands(MainWindow& window, std::function<void()> saveSettings)
    : QObject(&window), m_window(window), m_saveSettings(std::move(saveSettings))
{
    // Every link and folder this object opens goes through OpenWithShell, which is assigned here.
    OpenWithShell = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    // Each action is created on the window and collected in m_actions. Page adds that list to the
    // context menu, and UpdateActions enables or disables its entries together.
    const auto add = [this](const char* name, const char* caption, void (WelcomeCommands::*command)()) {
        QAction* action = NewNamedAction(&m_window, QLatin1String(name), QLatin1String(caption));
        connect(action, &QAction::triggered, this, command);
        m_actions.append(action);
    };
    add("actopenRecentProject", "Open Recent Project", &WelcomeCommands::OpenSelectedRecentProject);
    add("actRemoveRecentProject", "Remove Recent Project", &WelcomeCommands::RemoveSelectedRecentProject);
    add("actOpenContainingFolder", "Open Containing Folder", &WelcomeCommands::OpenSelectedProjectFolder);
}

WelcomePage* WelcomeCommands::Page()
{
    if (m_page)
        return m_page;
    WelcomePage::Commands commands;
    // The page reuses the window's existing actions, found by object name, instead of creating new
    // ones.
    commands.OpenProject = m_window.windowActions().Action(QStringLiteral("actOpenProject"));
    commands.NewProject = m_window.windowActions().Action(QStringLiteral("actNewProject"));
    commands.OpenExamples = m_window.windowActions().Action(QStringLiteral("actExamplesProject"));
    commands.Help = m_window.windowActions().Action(QStringLiteral("actHelp"));
    commands.OpenExample = [this](const QString& relative) { OpenExample(relative); };
    commands.ProjectItemClicked = [this](int index, int button) { RecentProjectClicked(index, button); };
    commands.OpenLink = [this](const QUrl& url) { OpenWithShell(url); };

    m_page = new WelcomePage(std::move(commands));
    m_page->SetNewsFeed(QUrl(NewsFeedURL(ReadUpdateVersionIni())), NewsFeedCachePath());
    m_page->ppmWelcome()->addActions(m_actions);
    connect(m_page->ppmWelcome(), &QMenu::aboutToShow, this, &WelcomeCommands::UpdateActions);
    connect(m_page->RecentList(), &QListWidget::itemSelectionChanged, this, &WelcomeCommands::UpdateActions);

    QCheckBox* showOnStartup = m_page->show_on_startup_cb();
    // Checked when the key is missing.
    showOnStartup->setChecked(m_window.programSettings().ReadBool(kWelcomeSection, kShowOnStartupKey, true));
    connect(showOnStartup, &QCheckBox::toggled, this, [this](bool checked) {
        m_window.programSettings().WriteBool(kWelcomeSection, kShowOnStartupKey, checked);
        try {
            m_saveSettings();
        } catch (const FileError&) {
            // Written again when the program closes.
        }
    });
    // Sets the actions from the page's current selection before the page is first shown.
    UpdateActions();
    return m_page;
}

void WelcomeCommands::OpenExample(const QString& relative)
{
    const QString folder = ExamplesFolder();
    // Both a missing examples folder and a path not found under any letter case end in the
    // not-installed message.
    const QString path = folder.isEmpty() ? QString() : FindCaseInsensitive(folder, relative);
    if (path.isEmpty()) {
        dmDialogs().MessageBox(QStringLiteral("The example project ") + QDir::toNativeSeparators(relative) +
                                   QStringLiteral(" is not installed."),
                               MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    if (m_window.project().files().OpenExampleProject(path))
        m_window.ActivateDisplayPanel();
}

void WelcomeCommands::UpdateActions()
{
    const bool selected = m_page && m_page->SelectedProject() >= 0;
    for (QAction* action : m_actions)
        action->setEnabled(selected);
}

void WelcomeCommands::RecentProjectClicked(int index, int button)
{
    // The index is checked against the window's recent-project list, whose entries the page's rows
    // index.
    if (index < 0 || index >= int(m_window.windowActions().RecentProjects().size()))
        return;
    // Button 1 opens the context menu at the cursor; any other value opens the project.
    if (button == 1) {
        UpdateActions();
        m_page->ppmWelcome()->popup(QCursor::pos());
        return;
    }
    const TRecentProject entry = m_window.windowActions().RecentProjects()[size_t(index)];
    // A path that is no longer a file is marked on the page and left in the list.
    if (!QFileInfo(entry.Path).isFile()) {
        m_page->MarkProjectMissing(index);
        return;
    }
    m_page->ClearProjectSelection();
    if (m_window.project().files().OpenProject(entry.Path))
        m_window.ActivateDisplayPanel();
}

// The path of the welcome list's selected entry, the selection cleared; empty when none is.
QString WelcomeCommands::TakeSelectedRecentProject()
{
    const int index = m_page->SelectedProject();
    if (index < 0 || index >= int(m_window.windowActions().RecentProjects().size()))
        return {};
    m_page->ClearProjectSelection();
    // The index was checked before the selection was cleared, so this lookup stays inside the
    // list.
    return m_window.windowActions().RecentProjects()[size_t(index)].Path;
}

void WelcomeCommands::OpenSelectedRecentProject()
{
    const QString path = TakeSelectedRecentProject();
    if (!path.isEmpty() && m_window.project().files().OpenProject(path))
        m_window.ActivateDisplayPanel();
}

void WelcomeCommands::RemoveSelectedRecentProject()
{
    const QString path = TakeSelectedRecentProject();
    if (path.isEmpty())
        return;
    m_window.project().RemoveRecentProject(path);
    // The menus, the welcome list and Settings.ini follow.
    m_window.windowActions().RecentProjectsChanged();
}

void WelcomeCommands::OpenSelectedProjectFolder()
{
    const QString path = TakeSelectedRecentProject();
    // Opens the folder that contains the project file, not the file itself.
    if (!path.isEmpty())
        OpenWithShell(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace pw
