#pragma once
// Projects that come to the window from outside: those named on the command line, and those a
// second start of the program hands over. A handed-over project is opened as soon as no modal
// dialog is up and no save, load or close is under way, so the project never changes under a
// dialog.
#include <QObject>
#include <QStringList>

class QTimer;
class QWidget;

namespace pw {

class Project;
class SingleInstanceServer;

class HandOver : public QObject {
    Q_OBJECT
public:
    // window is the program's window, brought to the front for a hand-over; windowClosing is true
    // while it asks whether to close.
    HandOver(QWidget& window, Project& project, const bool& windowClosing);

    // The projects named on the command line, opened in turn; none brings the welcome panel.
    void OpenCommandLineProjects(const QStringList& paths);
    // Listens to the single-instance server: its projects and restore requests reach the window,
    // from the starts that have waited for an answer on.
    void AcceptHandOvers(SingleInstanceServer& server);
    // A project handed over by a second instance.
    void OpenProjectFromOutside(const QString& path);
    // Handed-over projects not yet opened, oldest first.
    const QStringList& PendingHandOvers() const { return m_handOvers; }
    // The window comes to the front, shown and not minimized, with an open dialog in front of it.
    void RestoreInstance();

signals:
    void displayRequested();
    void welcomeRequested();

private:
    bool CanCarryOutHandOver() const;
    void CarryOutHandOvers();

    QWidget& m_window;
    Project& m_project;
    const bool& m_windowClosing;
    QStringList m_handOvers;
    QTimer* m_handOverTimer = nullptr; // looks again while a hand-over waits
    bool m_handingOver = false;
};

} // namespace pw
