#pragma once
// The main window's commands as actions, with the menus, the tool bars and the pop-up menus that
// show them. Every action of the window is listed here under its object name, those of the other
// parts of the window too (help, update check, welcome page, panel toggles); UpdateActions brings
// their enabled and checked states in line with the project.
#include "shell/RecentProjects.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QToolBar;

namespace pw {

class ArrangeCommands;
class DesignerPanel;
class MainWindow;

class WindowActions : public QObject {
    Q_OBJECT
public:
    // saveSettingsIfChanged writes Settings.ini when what the window holds differs from the file
    // (it throws FileError when it cannot).
    WindowActions(MainWindow& window, std::function<void()> saveSettingsIfChanged);
    ~WindowActions() override;

    QAction* Action(const QString& name) const { return m_actions.value(name); }
    // Lists actions that other parts of the window made under their object names.
    void Register(const QList<QAction*>& actions);

    // The window's own actions, then its menus and tool bars (the actions of the other parts
    // registered before), then the View menu once the panels are docked.
    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void CreateViewMenu(const QList<QAction*>& panelActions);

    // The enabled and checked states of every command as the project stands now: when the project
    // is opened, closed, saved, marked modified or shows another screen, and before a menu shows.
    void UpdateActions();
    // The commands on the selection and the undo steps of the current screen (Copy, Cut, Delete
    // Selected, Undo, Redo, Select All, Load Image, the arrange commands).
    void UpdateEditActions();
    // Paste: a current screen and the diagram's own format on the clipboard.
    void UpdatePasteAction();
    // Every command's state follows the signals that change it, at once: the project's, the design
    // surface's (selection, undo steps), the layer list's and the system clipboard's.
    void FollowCommandStates();

    // The align, size, spacing, stick, group and drawing-order commands on the selection.
    ArrangeCommands& arrange() { return *m_arrange; }
    // The design surface's pop-up menu, shown at a screen position.
    QMenu* PopupMenu() const { return m_popupMenu; }
    void ShowPopupMenu(QPoint globalPos);

    // "Recent Projects" in the Project menu and its pop-up twin; both list the recent projects
    // that still exist, as does the welcome page.
    QMenu* RecentProjectsMenu() const { return m_recentMenu; }
    QMenu* RecentProjectsPopup() const { return m_recentPopup; }
    const std::vector<TRecentProject>& RecentProjects() const { return m_recentProjects; }
    void RefreshRecentProjects();
    void OpenRecentProjectFromMenu(const QString& caption);
    // The project's list changed: the menus follow and Settings.ini keeps the list.
    void RecentProjectsChanged();

private:
    QAction* AddAction(const QString& name, const QString& caption, const QKeySequence& shortcut = {});
    void Enable(const char* name, bool on) const;
    QToolBar* AddToolBar(const QString& name, const QString& caption);
    DesignerPanel* Designer() const;
    // The arrange commands (WindowArrangeActions.cpp).
    void CreateArrangeActions();
    QMenu* AddAlignMenu(QMenu* menu);
    void AddArrangeCommands(QMenu* menu, bool separateGroupCommands);
    void CreateAlignToolBar();
    void UpdateArrangeActions();

    MainWindow& m_window;
    std::function<void()> m_saveSettingsIfChanged;
    QHash<QString, QAction*> m_actions;
    QList<QToolBar*> m_toolBars;
    std::unique_ptr<ArrangeCommands> m_arrange;
    QMenu* m_popupMenu = nullptr;
    QMenu* m_recentMenu = nullptr;
    QMenu* m_recentPopup = nullptr;
    std::vector<TRecentProject> m_recentProjects;
};

} // namespace pw
