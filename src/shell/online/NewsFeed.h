#pragma once
// The maker's news feed of the welcome page: an RSS document kept as "rssFeed.xml" in the user
// folder. The items are the children of the root element's first child from the sixth on; each
// gives its "title", "pubDate", "description" and "link". Every text is escaped before it becomes
// part of the list's rich text, and only http and https links become links.
#include "shell/online/OnlineRequest.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace pw {

struct NewsItem {
    QString Title;
    QString PubDate;
    QString Description;
    QString Link;
};

inline constexpr qint64 kMaxNewsFeedBytes = 4 * 1024 * 1024;
inline constexpr int kMaxNewsItems = 500;

// The items of a feed; nothing, with the reason in error, for a text that is no well-formed XML.
std::optional<QList<NewsItem>> ParseNewsFeed(const QByteArray& bytes, QString* error = nullptr);
// An address the page may open: an absolute http or https address.
bool IsOpenableLink(const QUrl& url);

// The list's rich texts.
QString NewsItemHtml(const NewsItem& item);
QString NewsDownloadingHtml();
// The failed download, with its reason on a line of its own.
QString NewsDownloadErrorHtml(const QString& reason);
QString NewsMalformedHtml(const QString& reason);

// The cached feed's path in the user folder.
QString NewsFeedCachePath();
// The items of the cached feed; nothing when there is none or it cannot be read.
std::optional<QList<NewsItem>> LoadCachedNewsFeed(const QString& path);

// Downloads the feed; a well-formed one replaces the cache as a whole (never a half-written file)
// and is reported with its items; a malformed one is reported and the cache kept.
class NewsFeedDownload : public QObject {
    Q_OBJECT
public:
    explicit NewsFeedDownload(QObject* parent = nullptr);
    ~NewsFeedDownload() override;
    // Starts a download, dropping one that still runs.
    void Start(const QUrl& url, const QString& cachePath);
    bool IsRunning() const { return m_request != nullptr; }

signals:
    void Loaded(const QList<pw::NewsItem>& items);
    void Malformed(const QString& reason);
    void Failed(const QString& reason);

private:
    QNetworkAccessManager* m_manager = nullptr;
    std::unique_ptr<OnlineRequest> m_request;
};

} // namespace pw
