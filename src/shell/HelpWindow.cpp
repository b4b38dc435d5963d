/*
 * Finds the local help page and shows it in a dialog around a text browser. Load fills the browser
 * from the file once. ShowTopic turns a keyword into an anchor and scrolls to it.
 */
#include "shell/HelpWindow.h"

#include "platform/Folders.h"

#include <QFile>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace pw {

QString HelpFilePath()
{
    return FindCaseInsensitive(ProgramDataDir(), QStringLiteral("Help/panelwright.html"));
}

THelpWindow::THelpWindow(QWidget* parent) : QDialog(parent), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Panelwright Help"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The page only links within itself: nothing outside is fetched or opened.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Only links with a fragment move the view; any other link does nothing.
        if (!url.fragment().isEmpty())
            m_browser->scrollToAnchor(url.fragment());
    });
    // With no search paths, relative resources on the page are not looked up in any folder.
    m_browser->setSearchPaths({});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(720, 600);
}

bool THelpWindow::Load(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    m_browser->setHtml(QString::fromUtf8(file.readAll()));
    return true;
}

QString THelpWindow::TopicAnchor(const QString& keyword)
{
    // "  Resource Collection " becomes "resource-collection".
    return keyword.trimmed().toLower().replace(u' ', u'-');
}

void THelpWindow::ShowTopic(const QString& keyword)
{
    const QString anchor = TopicAnchor(keyword);
    // Resetting to the top first means an unknown anchor leaves the table of contents in view.
    m_browser->verticalScrollBar()->setValue(0);
    if (!anchor.isEmpty())
        m_browser->scrollToAnchor(anchor);
}

} // namespace pw
