#pragma once
// The welcome page's commands: its recent-project list (open, remove, open the folder, its pop-up
// menu), the example projects, the "Show Page On Startup" box and the news links.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QUrl;

namespace pw {

class MainWindow;
class WelcomePage;

class WelcomeCommands : public QObject {
    Q_OBJECT
public:
    // saveSettings writes the program settings (it throws FileError when it cannot).
    WelcomeCommands(MainWindow& window, std::function<void()> saveSettings);

    // "Open Recent Project", "Remove Recent Project" and "Open Containing Folder": the page's pop-up
    // menu, enabled while a recent project is selected.
    const QList<QAction*>& Actions() const { return m_actions; }

    // The page, made on first call with the window's actions in place; the window docks it.
    WelcomePage* Page();
    WelcomePage* page() const { return m_page; }

    // A click on the recent list: 0 left (opens it), 1 right (its pop-up menu).
    void RecentProjectClicked(int index, int button);
    void OpenSelectedRecentProject();
    void RemoveSelectedRecentProject();
    void OpenSelectedProjectFolder();
    // Opens a folder or a web address with the desktop (tests record instead).
    std::function<void(const QUrl& url)> OpenWithShell;

private:
    void OpenExample(const QString& relative);
    void UpdateActions();
    QString TakeSelectedRecentProject();

    MainWindow& m_window;
    std::function<void()> m_saveSettings;
    QList<QAction*> m_actions;
    WelcomePage* m_page = nullptr;
};

} // namespace pw
