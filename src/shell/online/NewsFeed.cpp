/*
 * Turns the welcome page's news feed into items and rich text, and downloads it. ParseNewsFeed is
 * the one parser: LoadCachedNewsFeed hands it the cached file, and NewsFeedDownload hands it each
 * downloaded body, writing the cache only after that body parses. The HTML builders escape every
 * text taken from the feed. NewsFeedDownload holds at most one OnlineRequest, and starting again
 * frees the running one.
 */
#include "shell/online/NewsFeed.h"

#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

#include <QDomDocument>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSaveFile>

namespace pw {

namespace {

// Looks only at direct children of item, takes the first match and trims it.
QString ChildText(const QDomElement& item, const char* name)
{
    return item.firstChildElement(QLatin1String(name)).text().trimmed();
}

} // namespace

std::optional<QList<NewsItem>> ParseNewsFeed(const QByteArray& bytes, QString* error)
{
    // Checked before parsing, so an oversized feed never reaches the DOM parser.
    if (bytes.size() > kMaxNewsFeedBytes) {
        if (error)
            *error = QStringLiteral("The news feed is too large.");
        return std::nullopt;
    }
    QDomDocument document;
    QString message;
    int line = 0, column = 0;
    if (!document.setContent(bytes, &message, &line, &column)) {
        if (error)
            *error = QStringLiteral("Line %1, column %2: %3").arg(line).arg(column).arg(message);
        return std::nullopt;
    }
    QList<NewsItem> items;
    // The first element under the root, whatever its name; items are looked for among its
    // children.
    const QDomElement channel = document.documentElement().firstChildElement();
    int index = 0;
    // index counts every child element, kept or skipped; the loop also ends once kMaxNewsItems
    // items are kept.
    for (QDomElement child = channel.firstChildElement(); !child.isNull() && items.size() < kMaxNewsItems;
         child = child.nextSiblingElement(), ++index) {
        // The first five child elements never become items: with eight children, only the sixth to
        // eighth do.
        if (index < 5)
            continue;
        // A missing element gives an empty text, never the previous item's.
        items.append({ChildText(child, "title"), ChildText(child, "pubDate"), ChildText(child, "description"),
                      ChildText(child, "link")});
    }
    return items;
}

// The scheme test ignores case; an address without a host, such as a relative path, fails even
// when it is valid.
bool IsOpenableLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString NewsItemHtml(const NewsItem& item)
{
    // StrictMode leaves a malformed address invalid rather than repaired, so its title stays plain
    // text.
    const QUrl link(item.Link, QUrl::StrictMode);
    const QString title = item.Title.toHtmlEscaped();
    // Only a web address becomes a link; the title of any other stays plain text.
    const QString head = IsOpenableLink(link)
                             ? QStringLiteral("<FONT name =\"Arial\" color=\"#0000FF\" size=\"11\"><B><A href=\"") +
                                   link.toString(QUrl::FullyEncoded).toHtmlEscaped() + QStringLiteral("\">") + title +
                                   QStringLiteral("</B>") + QStringLiteral("</FONT></A>")
                             : QStringLiteral("<FONT name =\"Arial\" color=\"#0000FF\" size=\"11\"><B>") + title +
                                   QStringLiteral("</B>") + QStringLiteral("</FONT>");
    // Date and description are escaped as well, so markup inside them shows as text.
    return head + QStringLiteral("<BR><FONT color=\"#808000\" size=\"10\">") + item.PubDate.toHtmlEscaped() +
           QStringLiteral("</FONT><BR><FONT color=\"#808080\" size=\"10\"><BR>") + item.Description.toHtmlEscaped() +
           QStringLiteral("<BR><BR>");
}

QString NewsDownloadingHtml()
{
    return QStringLiteral("<FONT name =\"Arial\" color=\"#0000FF\" size=\"11\"><B>Downloading online content.</B>");
}

QString NewsDownloadErrorHtml(const QString& reason)
{
    QString html = QStringLiteral("<FONT name =\"Arial\" color=\"#FF0000\" size=\"11\"><B>Error downloading online "
                                  "content. Check your internet connection.</B></FONT>");
    if (!reason.isEmpty())
        html += QStringLiteral("<BR><FONT color=\"#808080\" size=\"10\">") + reason.toHtmlEscaped() +
                QStringLiteral("</FONT>");
    return html;
}

QString NewsMalformedHtml(const QString& reason)
{
    return QStringLiteral(
               "<FONT name =\"Arial\" color=\"#FF0000\" size=\"11\"><B>The news could not be read.</B></FONT>"
               "<BR><FONT color=\"#808080\" size=\"10\">") +
           reason.toHtmlEscaped() + QStringLiteral("</FONT>");
}

QString NewsFeedCachePath()
{
    return UserDir() + QStringLiteral("/rssFeed.xml");
}

std::optional<QList<NewsItem>> LoadCachedNewsFeed(const QString& path)
{
    QFile file(path);
    // The size is checked before readAll, so an oversized cache is never read in; a missing file
    // also gives nothing.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxNewsFeedBytes)
        return std::nullopt;
    return ParseNewsFeed(file.readAll());
}

NewsFeedDownload::NewsFeedDownload(QObject* parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {}

NewsFeedDownload::~NewsFeedDownload() = default;

void NewsFeedDownload::Start(const QUrl& url, const QString& cachePath)
{
    // Assigning frees any previous request, whose destructor aborts it without Finished, so only
    // the latest download reports.
    m_request = std::make_unique<OnlineRequest>(*m_manager, url, kMaxNewsFeedBytes);
    connect(m_request.get(), &OnlineRequest::Finished, this, [this, cachePath](const OnlineResult& result) {
        // m_request becomes null here, so IsRunning is already false when the signals below
        // arrive.
        m_request.release()->deleteLater();
        if (result.kind != OnlineResult::Kind::Ok) {
            emit Failed(result.error);
            return;
        }
        QString why;
        const std::optional<QList<NewsItem>> items = ParseNewsFeed(result.body, &why);
        if (!items) {
            emit Malformed(why);
            return;
        }
        // A cache that cannot be written keeps its old bytes; the news are shown all the same.
        QSaveFile cache(cachePath);
        // QSaveFile replaces the cache only on commit; left uncommitted, its temporary file is
        // discarded when it goes out of scope.
        if (cache.open(QIODevice::WriteOnly) && WriteAllBytes(cache, result.body.constData(), result.body.size()))
            cache.commit();
        emit Loaded(*items);
    });
}

} // namespace pw
