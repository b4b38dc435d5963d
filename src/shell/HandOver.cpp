#include "shell/HandOver.h"

#include "model/Project.h"
#include "shell/SingleInstance.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

namespace pw {

namespace {
// How often a waiting hand-over looks whether the dialog in the way has closed.
constexpr int kHandOverRetryMs = 100;
} // namespace

HandOver::HandOver(QWidget& window, Project& project, const bool& windowClosing)
    : QObject(&window), m_window(window), m_project(project), m_windowClosing(windowClosing)
{
}

void HandOver::OpenCommandLineProjects(const QStringList& paths)
{
    if (paths.isEmpty()) {
        emit welcomeRequested();
        return;
    }
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        m_project.files().OpenProject(QFileInfo(path).absoluteFilePath());
        emit displayRequested();
    }
}

void HandOver::AcceptHandOvers(SingleInstanceServer& server)
{
    connect(&server, &SingleInstanceServer::ProjectFileReceived, this, &HandOver::OpenProjectFromOutside);
    connect(&server, &SingleInstanceServer::RestoreRequested, this, &HandOver::RestoreInstance);
    // Starts that came while the window was made have waited for this.
    server.StartAnswering();
}

void HandOver::OpenProjectFromOutside(const QString& path)
{
    m_handOvers.append(QFileInfo(path).absoluteFilePath());
    CarryOutHandOvers();
}

// A dialog works on the project that was open when it came up (Cancel puts that project's settings
// back), and a save, load or close is a flow of its own: a new project waits for all of them.
bool HandOver::CanCarryOutHandOver() const
{
    return !m_handingOver && !QApplication::activeModalWidget() && m_project.CloseAllowed() &&
           !m_project.LoadingProject() && !m_project.ClosingProject() && !m_windowClosing;
}

void HandOver::CarryOutHandOvers()
{
    if (!m_handOverTimer) {
        m_handOverTimer = new QTimer(this);
        m_handOverTimer->setSingleShot(true);
        m_handOverTimer->setInterval(kHandOverRetryMs);
        connect(m_handOverTimer, &QTimer::timeout, this, &HandOver::CarryOutHandOvers);
    }
    if (m_handOvers.isEmpty())
        return;
    if (!CanCarryOutHandOver()) {
        m_handOverTimer->start();
        return;
    }
    m_handingOver = true;
    const auto done = qScopeGuard([this] { m_handingOver = false; });
    const QString path = m_handOvers.takeFirst();
    RestoreInstance();
    // Opening closes the open project first, with its save question.
    m_project.files().OpenProject(path);
    if (!m_handOvers.isEmpty())
        m_handOverTimer->start();
}

void HandOver::RestoreInstance()
{
    if (m_window.isMinimized())
        m_window.showNormal();
    if (m_window.isHidden())
        m_window.show();
    m_window.raise();
    m_window.activateWindow();
    // An open dialog stays in front of the window: raised over it, the window would be held by a
    // dialog out of sight, and a project handed over would wait unseen for it to close.
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
}

} // namespace pw
