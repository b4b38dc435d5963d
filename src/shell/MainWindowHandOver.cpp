// Projects dropped on the window.
#include "shell/MainWindowInternal.h"

namespace pw {

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag carrying URLs is accepted; the local-file check waits for the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL is opened, and only when it is a local file.
    if (!urls.isEmpty() && urls.first().isLocalFile())
        m_project->OpenProject(urls.first().toLocalFile());
    event->acceptProposedAction();
}

} // namespace pw
