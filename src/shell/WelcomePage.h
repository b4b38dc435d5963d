#pragma once
// WelcomePage, the start page in the WELCOME panel: quick commands, the recent projects, the
// introductory panels with their links, and "Latest News" from the maker's news feed. The page
// knows nothing of the main window: it is given the window's actions and what to call when a
// project, an example or a link is to be opened.
#include "shell/RecentProjects.h"
#include "shell/Themes.h"
#include "shell/online/NewsFeed.h"

#include <QList>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QScrollArea;
class QStyle;
class QVBoxLayout;
class QMenu;
class QTabWidget;
class QTextBrowser;

namespace pw {

class WelcomePage : public QWidget {
    Q_OBJECT
public:
    // The application title the page's texts are made from.
    static constexpr char kApplicationTitle[] = "Tessellon Panelwright";

    struct Commands {
        QAction* OpenProject = nullptr;
        QAction* NewProject = nullptr;
        QAction* OpenExamples = nullptr;
        QAction* Help = nullptr;
        // An example below the examples folder ("PumpStation/PumpStation.pnwrt").
        std::function<void(const QString& relativePath)> OpenExample;
        // A click on item index of the recent list with the left (0) or right (1) button.
        std::function<void(int index, int button)> ProjectItemClicked;
        // A web address (http or https) to show in the browser.
        std::function<void(const QUrl& url)> OpenLink;
    };

    WelcomePage(Commands commands, QWidget* parent = nullptr);

    // Rebuilds the recent list from the entries whose file exists.
    void RefreshProjectlist(const std::vector<TRecentProject>& projects);
    // The recent list's item shows its name in red: its file has gone.
    void MarkProjectMissing(int index);
    int SelectedProject() const;
    void ClearProjectSelection();

    // "Latest News": downloads the feed and lists it; also run each time the page is shown.
    void ShowLatestNews();
    void SetNewsFeed(const QUrl& url, const QString& cachePath);
    // The rich texts of the news list, in order.
    const QStringList& NewsItems() const { return m_newsItems; }
    NewsFeedDownload& newsDownload() { return *m_download; }

    // The page's colours follow the theme's pager style.
    void ApplyStyle(const QString& pagerStyle);

    QCheckBox* show_on_startup_cb() const { return m_showOnStartup; }
    QListWidget* RecentList() const { return m_recent; }
    QTextBrowser* rssListBox() const { return m_news; }
    QTabWidget* Pager() const { return m_pager; }
    QTabWidget* GetStartedPager() const { return m_getStarted; }
    QMenu* ppmWelcome() const { return m_popup; }
    // Follows a link of the page as a click on it would ("cmd:..." for the page's own commands).
    void LinkActivated(const QString& link);
    // The link panels of the "Welcome" and "Links" pages, and the one under the mouse (none when
    // the mouse is over the page's background, its buttons or the recent list).
    const QList<QFrame*>& LinkPanels() const { return m_panels; }
    QFrame* HighlightedPanel() const { return m_highlighted; }
    // The example projects the demo links open, below the examples folder.
    static QStringList DemoExamples();

    // A fragment of the page's HTML as Qt's rich text shows it: the sizes the texts give in
    // points become point sizes.
    static QString RichText(const QString& html);
    static QString TitleHtml(const QString& text);
    static QString LinkHtml(const QString& address, const QString& caption);
    // The recent list's hint: "Location: " + path + CR LF + "Date: " + date.
    static QString ProjectHint(const TRecentProject& project);

    // Narrower than its bottom bar in one row, the page puts "Show Page On Startup" on a row of
    // its own below the commands, so that a small screen still holds the window.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int OneRowWidth() const;
    void FoldBottomBar(bool fold);

    // A scroll box of link panels: the box and the panels' layout.
    std::pair<QScrollArea*, QVBoxLayout*> ScrollBox(const QString& name);
    QWidget* CreateWelcomeTab();
    QWidget* CreateLinksTab();
    QWidget* CreateNewsTab();
    // A panel of a title, a text and links; with a picture, a click on it follows pictureLink.
    QFrame* LinkPanel(const QString& title, const QString& text, const QString& links, const QPixmap& picture = {},
                      const QString& pictureLink = {});
    void Highlight(QFrame* panel);
    QLabel* HtmlLabel(const QString& html, const QString& name = {});
    void ShowNews(const QStringList& items);

    Commands m_commands;
    QList<QFrame*> m_panels;
    QFrame* m_highlighted = nullptr;
    QTabWidget* m_pager = nullptr;
    QTabWidget* m_getStarted = nullptr;
    QListWidget* m_recent = nullptr;
    QTextBrowser* m_news = nullptr;
    QCheckBox* m_showOnStartup = nullptr;
    QHBoxLayout* m_body = nullptr;
    QHBoxLayout* m_commandButtons = nullptr;
    QGridLayout* m_bottom = nullptr;
    bool m_bottomFolded = false;
    QMenu* m_popup = nullptr;
    NewsFeedDownload* m_download = nullptr;
    QUrl m_feedUrl;
    QString m_cachePath;
    QStringList m_newsItems;
    std::vector<TRecentProject> m_projects;
    bool m_projectMarked = false;               // a project of the list is shown as missing
    qint64 m_projectIconKey = -1;               // the window icon the list was made with
    const QStyle* m_projectIconStyle = nullptr; // and the style, whose file picture stands in for it
};

} // namespace pw
