// The main window's welcome page with the recent projects and the news, and the update check's action.
#include "shell/MainWindowInternal.h"

#include "shell/UpdateCheck.h"
#include "shell/WelcomePage.h"
#include "shell/online/UpdateInfo.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>

namespace pw {

using namespace mainwindow;

namespace {

// These are the section and key in Settings.ini that hold the "show on startup" choice.
const QString kWelcomeSection = QStringLiteral("frmWelcome");
const QString kShowOnStartupKey = QStringLiteral("show_on_startup_cb.Checked");

} // namespace

void MainWindow::CreateOnlineActions()
{
    // OpenWithShell hands URLs to the desktop's default handler. The welcome page's links and the
    // containing-folder command both go through it.
    OpenWithShell = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    m_updateCheck = std::make_unique<UpdateCheck>(*this, m_settingsIni);
    // The update check's action is stored under its object name, so Action() finds it like any
    // other action.
    m_actions.insert(m_updateCheck->CheckAction()->objectName(), m_updateCheck->CheckAction());
    // The three recent-project actions work on the welcome list's selection, and
    // UpdateWelcomeActions turns them on or off.
    connect(AddAction(QStringLiteral("actopenRecentProject"), QStringLiteral("Open Recent Project")),
            &QAction::triggered, this, &MainWindow::OpenSelectedRecentProject);
    connect(AddAction(QStringLiteral("actRemoveRecentProject"), QStringLiteral("Remove Recent Project")),
            &QAction::triggered, this, &MainWindow::RemoveSelectedRecentProject);
    connect(AddAction(QStringLiteral("actOpenContainingFolder"), QStringLiteral("Open Containing Folder")),
            &QAction::triggered, this, &MainWindow::OpenSelectedProjectFolder);
}

// ----- welcome page --------------------------------------------------------------------------------

QWidget* MainWindow::CreateWelcomePage()
{
    // The page's commands are looked up by name here, so this relies on those actions having been
    // created beforehand.
    WelcomePage::Commands commands;
    commands.OpenProject = Action(QStringLiteral("actOpenProject"));
    commands.NewProject = Action(QStringLiteral("actNewProject"));
    commands.OpenExamples = Action(QStringLiteral("actExamplesProject"));
    commands.Help = Action(QStringLiteral("actHelp"));
    commands.OpenExample = [this](const QString& relative) {
        const QString folder = ExamplesFolder();
        // The example is looked up under the examples folder with case ignored. If no folder is
        // set or no file matches, the path stays empty and the message gives the relative path in
        // native separators.
        const QString path = folder.isEmpty() ? QString() : FindCaseInsensitive(folder, relative);
        if (path.isEmpty()) {
            dmDialogs().MessageBox(QStringLiteral("The example project ") + QDir::toNativeSeparators(relative) +
                                       QStringLiteral(" is not installed."),
                                   MsgIcon::Error, MsgButtons::Ok);
            return;
        }
        // The display panel is brought forward only if the example opened.
        if (m_project->OpenExampleProject(path))
            ActivateDisplayPanel();
    };
    commands.ProjectItemClicked = [this](int index, int button) { RecentProjectClicked(index, button); };
    commands.OpenLink = [this](const QUrl& url) { OpenWithShell(url); };

    m_welcome = new WelcomePage(std::move(commands));
    // The feed's URL comes from the version read from the update ini file, and the feed is cached
    // at a local path.
    m_welcome->SetNewsFeed(QUrl(NewsFeedURL(ReadUpdateVersionIni())), NewsFeedCachePath());
    // The three actions also go into the page's popup menu.
    for (const char* name : {"actopenRecentProject", "actRemoveRecentProject", "actOpenContainingFolder"})
        m_welcome->ppmWelcome()->addAction(Action(QLatin1String(name)));
    // Their enabled state is refreshed both when the popup is about to show and whenever the
    // list's selection changes.
    connect(m_welcome->ppmWelcome(), &QMenu::aboutToShow, this, &MainWindow::UpdateWelcomeActions);
    connect(m_welcome->RecentList(), &QListWidget::itemSelectionChanged, this, &MainWindow::UpdateWelcomeActions);

    QCheckBox* showOnStartup = m_welcome->show_on_startup_cb();
    // When the key is missing, the box starts checked.
    showOnStartup->setChecked(m_settingsIni.ReadBool(kWelcomeSection, kShowOnStartupKey, true));
    connect(showOnStartup, &QCheckBox::toggled, this, [this](bool checked) {
        m_settingsIni.WriteBool(kWelcomeSection, kShowOnStartupKey, checked);
        // Settings.ini is saved on every toggle. A FileError is caught so that it does not leave
        // the slot, and the choice stays in m_settingsIni.
        try {
            SaveSettingsIni();
        } catch (const FileError&) {
            // Written again when the program closes.
        }
    });
    // Sets the actions' first enabled state from the list's current selection.
    UpdateWelcomeActions();
    return m_welcome;
}

void MainWindow::UpdateWelcomeActions()
{
    // Enabled only when an entry is selected; while m_welcome is still null, all three are
    // disabled.
    const bool selected = m_welcome && m_welcome->SelectedProject() >= 0;
    for (const char* name : {"actopenRecentProject", "actRemoveRecentProject", "actOpenContainingFolder"})
        Action(QLatin1String(name))->setEnabled(selected);
}

void MainWindow::RecentProjectClicked(int index, int button)
{
    // An index outside m_recentProjects is ignored, so a list that is out of step with the vector
    // does nothing.
    if (index < 0 || index >= int(m_recentProjects.size()))
        return;
    // Button 1 refreshes the actions and opens the popup at the cursor. Any other button opens the
    // project.
    if (button == 1) {
        UpdateWelcomeActions();
        m_welcome->ppmWelcome()->popup(QCursor::pos());
        return;
    }
    // A copy of the entry is taken, so the code below no longer reads the vector.
    const TRecentProject entry = m_recentProjects[size_t(index)];
    // A path that is no longer a file is marked missing in the list and is not opened.
    if (!QFileInfo(entry.Path).isFile()) {
        m_welcome->MarkProjectMissing(index);
        return;
    }
    // The selection is cleared before the project opens.
    m_welcome->ClearProjectSelection();
    if (m_project->OpenProject(entry.Path))
        ActivateDisplayPanel();
}

// The path of the welcome list's selected entry, the selection cleared; empty when none is.
QString MainWindow::TakeSelectedRecentProject()
{
    const int index = m_welcome->SelectedProject();
    if (index < 0 || index >= int(m_recentProjects.size()))
        return {};
    m_welcome->ClearProjectSelection();
    return m_recentProjects[size_t(index)].Path;
}

void MainWindow::OpenSelectedRecentProject()
{
    const QString path = TakeSelectedRecentProject();
    if (!path.isEmpty() && m_project->OpenProject(path))
        ActivateDisplayPanel();
}

void MainWindow::RemoveSelectedRecentProject()
{
    const QString path = TakeSelectedRecentProject();
    if (path.isEmpty())
        return;
    // Every MRU entry equal to the path with case ignored is removed, so duplicates that differ
    // only in case go together.
    m_project->MRUProjects.removeIf([&](const QString& p) { return p.compare(path, Qt::CaseInsensitive) == 0; });
    // The menus, the welcome list and Settings.ini follow.
    RecentProjectsChanged();
}

void MainWindow::OpenSelectedProjectFolder()
{
    const QString path = TakeSelectedRecentProject();
    // Opens the folder that holds the project file, not the file itself.
    if (!path.isEmpty())
        OpenWithShell(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace pw
