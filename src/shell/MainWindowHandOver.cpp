// Projects that come from outside the window: handed over by a second start of the program, or
// dropped on the window.
#include "shell/MainWindowInternal.h"

#include "shell/SingleInstance.h"

namespace pw {

namespace {
// How often a waiting hand-over looks whether the dialog in the way has closed.
constexpr int kHandOverRetryMs = 100;
} // namespace

void MainWindow::AcceptHandOvers(SingleInstanceServer& server)
{
    connect(&server, &SingleInstanceServer::ProjectFileReceived, this, &MainWindow::OpenProjectFromOutside);
    connect(&server, &SingleInstanceServer::RestoreRequested, this, &MainWindow::RestoreInstance);
}

void MainWindow::OpenProjectFromOutside(const QString& path)
{
    m_handOvers.append(QFileInfo(path).absoluteFilePath());
    CarryOutHandOvers();
}

// A dialog works on the project that was open when it came up (Cancel puts that project's settings
// back), and a save, load or close is a flow of its own: a new project waits for all of them.
bool MainWindow::CanCarryOutHandOver() const
{
    return !m_handingOver && !QApplication::activeModalWidget() && m_project->CloseAllowed &&
           !m_project->LoadingProject && !m_project->ClosingProject && !m_closingApplication;
}

void MainWindow::CarryOutHandOvers()
{
    if (!m_handOverTimer) {
        m_handOverTimer = new QTimer(this);
        m_handOverTimer->setSingleShot(true);
        m_handOverTimer->setInterval(kHandOverRetryMs);
        connect(m_handOverTimer, &QTimer::timeout, this, &MainWindow::CarryOutHandOvers);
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
    m_project->OpenProject(path);
    if (!m_handOvers.isEmpty())
        m_handOverTimer->start();
}

void MainWindow::RestoreInstance()
{
    if (isMinimized())
        showNormal();
    if (isHidden())
        show();
    raise();
    activateWindow();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile())
        m_project->OpenProject(urls.first().toLocalFile());
    event->acceptProposedAction();
}

} // namespace pw
