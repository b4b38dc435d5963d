// The news feed: which children are items, what a missing element gives, escaping of every text,
// which links become links, and the download that replaces the cached feed only with a
// well-formed one.
#include "HttpStub.h"

#include "shell/online/NewsFeed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace pw;
using pw::test::WaitFor;

namespace {

// A channel with the given number of header elements before the items.
QByteArray Feed(const QByteArray& items, int headers = 5)
{
    // Each header gets its own numbered element (h0, h1, …), so with the default of five the first
    // item is the channel's sixth child; passing 6 puts one header where an item is expected.
    QByteArray head;
    for (int i = 0; i < headers; ++i)
        head += "<h" + QByteArray::number(i) + ">header</h" + QByteArray::number(i) + ">\n";
    return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel>\n" + head + items + "</channel></rss>\n";
}

// A null QByteArray leaves its element out entirely, while an empty but non-null one would still
// write an empty element; the tests pass QByteArray() to drop one.
QByteArray Item(const QByteArray& title, const QByteArray& date, const QByteArray& description, const QByteArray& link)
{
    QByteArray item = "<item>";
    if (!title.isNull())
        item += "<title>" + title + "</title>";
    if (!date.isNull())
        item += "<pubDate>" + date + "</pubDate>";
    if (!description.isNull())
        item += "<description>" + description + "</description>";
    if (!link.isNull())
        item += "<link>" + link + "</link>";
    return item + "</item>\n";
}

TEST(NewsFeed, ItemsAreTheChannelsChildrenFromTheSixthOn)
{
    // The cases pin down how items are located. They are counted by position from the sixth child
    // on, not picked by tag name. That is why the sixth header in the fourth case comes back as an
    // item with an empty title, and why a document without a channel parses to an empty list
    // rather than failing.
    const struct {
        const char* name;
        QByteArray feed;
        QStringList titles;
    } cases[] = {
        {"five children only", Feed({}, 5), {}},
        {"four header elements: the fifth child is no item", Feed(Item("A", "d", "x", "https://a.org/")), {"A"}},
        {"items after five headers", Feed(Item("A", "d", "x", "l") + Item("B", "d", "x", "l")), {"A", "B"}},
        {"a sixth header counts as an item", Feed(Item("A", "d", "x", "l"), 6), {"", "A"}},
        {"no channel", "<rss/>", {}},
    };
    for (const auto& c : cases) {
        // Every case here must parse, so a refusal fails the case before its titles are compared.
        const auto items = ParseNewsFeed(c.feed);
        ASSERT_TRUE(items) << c.name;
        QStringList titles;
        for (const NewsItem& item : *items)
            titles << item.Title;
        EXPECT_EQ(titles, c.titles) << c.name;
    }
}

TEST(NewsFeed, MissingElementsGiveEmptyTextsNotThePreviousItems)
{
    // The first item fills every element, so a parser that carried values over from one item to
    // the next would show them in the second, which has only a title.
    const auto items = ParseNewsFeed(Feed(Item("First", "Mon, 1 Dec 2026", "one", "https://a.org/1") +
                                          Item("Second", QByteArray(), QByteArray(), QByteArray())));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2);
    EXPECT_EQ((*items)[0].PubDate, "Mon, 1 Dec 2026");
    EXPECT_EQ((*items)[1].Title, "Second");
    EXPECT_EQ((*items)[1].PubDate, "");
    EXPECT_EQ((*items)[1].Description, "");
    EXPECT_EQ((*items)[1].Link, "");
    // Still listed, its title without a link.
    EXPECT_EQ(NewsItemHtml((*items)[1]),
              "<FONT name =\"Arial\" color=\"#0000FF\" size=\"11\"><B>Second</B></FONT><BR><FONT color=\"#808000\" "
              "size=\"10\"></FONT><BR><FONT color=\"#808080\" size=\"10\"><BR><BR><BR>");
}

TEST(NewsFeed, ItemsAreEscapedAndOnlyWebAddressesBecomeLinks)
{
    // The ampersand of the query must be written as an entity inside the href, while the date and
    // description pass through as text.
    EXPECT_EQ(NewsItemHtml({"New release", "Mon, 1 Dec 2026", "Get it now", "https://www.tessellon.com/news?id=1&x=2"}),
              "<FONT name =\"Arial\" color=\"#0000FF\" size=\"11\"><B><A "
              "href=\"https://www.tessellon.com/news?id=1&amp;x=2\">"
              "New release</B></FONT></A><BR><FONT color=\"#808000\" size=\"10\">Mon, 1 Dec 2026</FONT><BR>"
              "<FONT color=\"#808080\" size=\"10\"><BR>Get it now<BR><BR>");

    // Every field carries markup or a hostile link, so each of the four texts has to be escaped on
    // its own.
    const QString html = NewsItemHtml({"<img src=x onerror=alert(1)>", "<b>date</b>",
                                       "<a href=\"file:///etc\">x</a> & more", "http://a.org/\"><script>"});
    EXPECT_FALSE(html.contains("<img")) << html.toStdString();
    EXPECT_FALSE(html.contains("<b>")) << html.toStdString();
    EXPECT_FALSE(html.contains("<a href")) << html.toStdString();
    EXPECT_FALSE(html.contains("<script>")) << html.toStdString();
    // The markup survives only as entities, so the user still sees the text as it was sent.
    EXPECT_TRUE(html.contains("&lt;img src=x onerror=alert(1)&gt;"));
    EXPECT_TRUE(html.contains("&amp; more"));

    // Only http and https addresses are openable; other schemes, a relative path and an empty link
    // are all refused.
    const struct {
        const char* link;
        bool opened;
    } links[] = {{"https://a.org/x", true},
                 {"http://a.org/x", true},
                 {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false},
                 {"mailto:a@b.org", false},
                 {"relative/page.html", false},
                 {"", false}};
    for (const auto& l : links) {
        EXPECT_EQ(IsOpenableLink(QUrl(l.link)), l.opened) << l.link;
        // The anchor is written exactly when IsOpenableLink accepts the address, so the two must
        // agree for every row.
        EXPECT_EQ(NewsItemHtml({"T", "", "", l.link}).contains("<A href"), l.opened) << l.link;
    }
}

TEST(NewsFeed, MalformedFeedIsRefusedWithItsPlace)
{
    QString why;
    // An unclosed title inside the channel makes the XML ill-formed; the reason names its line and
    // column.
    EXPECT_FALSE(ParseNewsFeed("<rss><channel><title>x</channel></rss>", &why));
    EXPECT_TRUE(why.startsWith("Line 1, column")) << why.toStdString();
    // One byte over the limit is refused even though the content is only blanks.
    EXPECT_FALSE(ParseNewsFeed(QByteArray(kMaxNewsFeedBytes + 1, ' '), &why));
}

TEST(NewsFeed, DownloadReplacesTheCacheOnlyWithAWellFormedFeed)
{
    test::HttpStub stub;
    QTemporaryDir folder;
    const QString cache = folder.filePath(QStringLiteral("rssFeed.xml"));
    NewsFeedDownload download;
    QStringList events;
    QList<NewsItem> loaded;
    // Every signal appends its name, so the list records both how many events came and in what
    // order, and a doubled or missing signal shows.
    QObject::connect(&download, &NewsFeedDownload::Loaded, [&](const QList<NewsItem>& items) {
        events << "loaded";
        loaded = items;
    });
    QObject::connect(&download, &NewsFeedDownload::Malformed, [&](const QString&) { events << "malformed"; });
    QObject::connect(&download, &NewsFeedDownload::Failed, [&](const QString&) { events << "failed"; });

    const QByteArray good = Feed(Item("A", "d", "x", "https://a.org/"));
    stub.Set("/live.rss", {200, good});
    download.Start(stub.Url("/live.rss"), cache);
    // Each Start is awaited until exactly one more event has arrived before the next step runs.
    ASSERT_TRUE(WaitFor([&] { return events.size() == 1; }));
    EXPECT_EQ(events, QStringList{"loaded"});
    ASSERT_EQ(loaded.size(), 1);
    QFile file(cache);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The cache holds the downloaded bytes unchanged, not a re-serialised copy.
    EXPECT_EQ(file.readAll(), good);
    file.close();

    // A truncated document arrives with status 200, so the download succeeds but the feed is
    // refused as malformed.
    stub.Set("/live.rss", {200, "<rss><channel>"});
    download.Start(stub.Url("/live.rss"), cache);
    ASSERT_TRUE(WaitFor([&] { return events.size() == 2; }));
    // A 503 fails the download itself, which is reported as failed rather than malformed.
    stub.Set("/live.rss", {503, "busy"});
    download.Start(stub.Url("/live.rss"), cache);
    ASSERT_TRUE(WaitFor([&] { return events.size() == 3; }));
    EXPECT_EQ(events, (QStringList{"loaded", "malformed", "failed"}));
    // The cache still holds the last good feed.
    const auto cached = LoadCachedNewsFeed(cache);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->size(), 1);
}

} // namespace
