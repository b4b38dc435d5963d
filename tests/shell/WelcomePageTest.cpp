// The welcome page in the main window: the recent projects listed and opened, a vanished one
// marked, removed from the list and menus, a demo example opened as the user's copy, the news
// fetched on every showing with their links opened only for web addresses, the page's start-up
// choice, and a screenshot.
#include "PixelChecks.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"
#include "online/HttpStub.h"

#include "platform/FakeDialogs.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "shell/MainWindow.h"
#include "shell/WelcomeCommands.h"
#include "shell/WelcomePage.h"
#include "shell/online/NewsFeed.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTextBrowser>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsEffect>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;

namespace {

class WelcomePageTest : public ::testing::Test, public test::ShellTestFolder {
protected:
    void SetUp() override
    {
        second = work.filePath("Second.pnwrt");
        QFile::copy(project, second);
        window = std::make_unique<test::WindowUnderTest>();
        window->resize(1180, 780);
        window->welcome().OpenWithShell = [this](const QUrl& url) { opened << url; };
        welcome = window->welcome().page();
    }
    void TearDown() override { window.reset(); }
    QStringList ListedNames() const
    {
        QStringList names;
        for (int i = 0; i < welcome->RecentList()->count(); ++i)
            names << welcome->RecentList()->item(i)->text();
        return names;
    }
    void ShowRecent(const QStringList& paths)
    {
        window->project().SetMRUProjects(paths);
        window->windowActions().RefreshRecentProjects();
    }

    QString second;
    ScopedFakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    WelcomePage* welcome = nullptr;
    QList<QUrl> opened;
};

TEST_F(WelcomePageTest, ListsExistingRecentProjectsAndOpensTheClickedOne)
{
    ASSERT_TRUE(welcome);
    ASSERT_EQ(window->frame().Dock("WELCOME")->widget(), welcome);
    ShowRecent({second, work.filePath("Gone.pnwrt"), project});
    EXPECT_EQ(ListedNames(), QStringList({"Second.pnwrt", "Demo.pnwrt"}));
    const QString hint = welcome->RecentList()->item(0)->toolTip();
    EXPECT_TRUE(hint.startsWith("Location: " + second + "\r\nDate: ")) << hint.toStdString();
    // "dddd, mmmm d,  yyyy hh:nn:ss": English day and month names, two blanks before the year.
    EXPECT_TRUE(hint.contains(QRegularExpression(",  \\d{4} \\d\\d:\\d\\d:\\d\\d$"))) << hint.toStdString();

    window->welcome().RecentProjectClicked(1, 0);
    EXPECT_EQ(window->project().ProjectFileName(), QFileInfo(project).absoluteFilePath());
    EXPECT_EQ(welcome->SelectedProject(), -1);
    // Opening puts it first, and the page follows.
    EXPECT_EQ(ListedNames(), QStringList({"Demo.pnwrt", "Second.pnwrt"}));
}

TEST_F(WelcomePageTest, AVanishedProjectTurnsRedAndRemoveTakesItOutOfListAndMenus)
{
    ShowRecent({second, project});
    QFile::remove(second);
    window->welcome().RecentProjectClicked(0, 0);
    EXPECT_TRUE(window->project().ProjectFileName().isEmpty());
    EXPECT_EQ(welcome->RecentList()->item(0)->foreground().color(), QColor(0xFF, 0, 0));

    welcome->RecentList()->setCurrentRow(1);
    ASSERT_TRUE(window->windowActions().Action("actRemoveRecentProject")->isEnabled());
    window->windowActions().Action("actRemoveRecentProject")->trigger();
    EXPECT_EQ(window->project().MRUProjects(), QStringList{second});
    EXPECT_EQ(window->windowActions().RecentProjectsMenu()->actions().size(), 0);
    EXPECT_EQ(ListedNames(), QStringList());
    EXPECT_FALSE(window->windowActions().Action("actRemoveRecentProject")->isEnabled());
    EXPECT_EQ(IniFile(UserDir() + "/Settings.ini").ReadString("MRUProjects", "Count"), "1");

    ShowRecent({project});
    welcome->RecentList()->setCurrentRow(0);
    window->windowActions().Action("actOpenContainingFolder")->trigger();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(project).absolutePath())});
}

// Every open and close refreshes the list; one that would come out the same is left as it is, so
// the list must still be what a rebuild gives: no selection left, a project shown as missing shown
// plainly once its file is back, and the new date of a project saved since.
TEST_F(WelcomePageTest, RefreshedRecentListIsWhatARebuildGives)
{
    ShowRecent({project, second});
    QListWidget* list = welcome->RecentList();
    list->setCurrentRow(1);
    ShowRecent({project, second});
    EXPECT_EQ(welcome->SelectedProject(), -1);
    EXPECT_EQ(list->currentItem(), nullptr);

    const QColor missing(0xFF, 0, 0);
    ASSERT_TRUE(QFile::rename(second, second + ".away"));
    window->welcome().RecentProjectClicked(1, 0);
    ASSERT_EQ(list->item(1)->foreground().color(), missing);
    ASSERT_TRUE(QFile::rename(second + ".away", second));
    ShowRecent({project, second});
    EXPECT_NE(list->item(1)->foreground().color(), missing);

    const QString hint = list->item(0)->toolTip();
    QFile saved(project);
    ASSERT_TRUE(saved.open(QIODevice::ReadWrite));
    ASSERT_TRUE(saved.setFileTime(QFileInfo(project).lastModified().addSecs(-3600), QFileDevice::FileModificationTime));
    saved.close();
    ShowRecent({project, second});
    EXPECT_NE(list->item(0)->toolTip(), hint);
    EXPECT_EQ(ListedNames(), QStringList({"Demo.pnwrt", "Second.pnwrt"}));
    EXPECT_EQ(window->windowActions().RecentProjectsMenu()->actions().size(), 2);
}

TEST_F(WelcomePageTest, DemoLinkOpensTheUsersCopyOfTheExample)
{
    welcome->LinkActivated("example:Thermostat/Thermostat.pnwrt");
    const QString file = window->project().ProjectFileName();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(file.startsWith(UserDir())) << file.toStdString();
    EXPECT_TRUE(file.endsWith("Thermostat.pnwrt"));
    EXPECT_TRUE(dialogs.fake.shown.isEmpty() || !dialogs.fake.shown[0].instruction.contains("not installed"));

    welcome->LinkActivated("example:Missing/Missing.pnwrt");
    ASSERT_FALSE(dialogs.fake.shown.isEmpty());
    EXPECT_TRUE(dialogs.fake.shown.last().instruction.contains("is not installed"));
    // Web links go to the browser; anything else is not followed.
    opened.clear();
    welcome->LinkActivated("https://www.tessellon.com/panelwright");
    welcome->LinkActivated("file:///etc/passwd");
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://www.tessellon.com/panelwright")});
}

// The three demo links of the "Welcome" page each open a shipped example (the third one holds a
// resource collection); the "Links" panels carry pictures that follow their panel's link; the
// panel under the mouse is highlighted until the mouse moves over another one or the background.
TEST_F(WelcomePageTest, DemoLinksPicturesAndTheHighlightedPanel)
{
    const QStringList demos = WelcomePage::DemoExamples();
    ASSERT_EQ(demos.size(), 3);
    QWidget* welcomeTab = welcome->GetStartedPager()->widget(0);
    QString welcomeText;
    for (const QLabel* label : welcomeTab->findChildren<QLabel*>())
        welcomeText += label->text();
    for (const QString& demo : demos) {
        SCOPED_TRACE(demo.toStdString());
        EXPECT_TRUE(welcomeText.contains("example:" + demo));
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(PW_DATA_DIR "/Examples/") + demo));
        dialogs.fake.clear();
        welcome->LinkActivated("example:" + demo);
        EXPECT_TRUE(window->project().ProjectFileName().endsWith(QFileInfo(demo).fileName()));
        EXPECT_TRUE(dialogs.fake.shown.isEmpty()) << dialogs.fake.shown.value(0).instruction.toStdString();
        window->project().MarkSaved();
    }
    EXPECT_TRUE(welcome->LinkPanels().size() >= 8);
    EXPECT_TRUE(window->project().ownResourceCollection().HasResources());

    window->show();
    window->frame().Dock("WELCOME")->show();
    window->frame().Dock("WELCOME")->raise();
    welcome->Pager()->setCurrentIndex(0);
    welcome->GetStartedPager()->setCurrentIndex(1);
    QApplication::processEvents();
    QWidget* linksTab = welcome->GetStartedPager()->widget(1);
    QList<QFrame*> panels;
    for (QFrame* panel : welcome->LinkPanels())
        if (linksTab->isAncestorOf(panel))
            panels << panel;
    ASSERT_EQ(panels.size(), 6);
    for (QFrame* panel : panels) {
        auto* picture = panel->findChild<QLabel*>("LinkPicture");
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->pixmap().isNull());
    }
    // A click on the home page's picture opens the home page.
    opened.clear();
    QTest::mouseClick(panels[0]->findChild<QLabel*>("LinkPicture"), Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://www.tessellon.com/")});

    const auto moveTo = [](QWidget* widget, QPoint at) {
        QTest::mouseMove(widget, at);
        QApplication::processEvents();
    };
    EXPECT_EQ(welcome->HighlightedPanel(), nullptr);
    QWidget* dock = window->frame().Dock("WELCOME");
    moveTo(panels[0], panels[0]->rect().center());
    EXPECT_EQ(welcome->HighlightedPanel(), panels[0]);
    EXPECT_NE(panels[0]->graphicsEffect(), nullptr);
    const test::Shot firstHighlighted(dock);
    moveTo(panels[1], panels[1]->rect().center());
    EXPECT_EQ(welcome->HighlightedPanel(), panels[1]);
    EXPECT_EQ(panels[0]->graphicsEffect(), nullptr);
    const test::Shot secondHighlighted(dock);
    EXPECT_TRUE(secondHighlighted.Save("welcome_links.png"));
    // In the pictures: every panel in view shows its picture; the highlight left the first panel
    // for the second, and the third one looks the same in both.
    const auto pictureOf = [&](QFrame* panel) {
        return secondHighlighted.Region(panel->findChild<QLabel*>("LinkPicture"));
    };
    const QRect inView = secondHighlighted.Region(panels[0]->parentWidget()->parentWidget());
    int pictures = 0;
    for (QFrame* panel : panels)
        if (inView.contains(pictureOf(panel))) {
            ++pictures;
            EXPECT_TRUE(test::IsPainted(secondHighlighted.image, pictureOf(panel)));
        }
    EXPECT_GE(pictures, 3);
    for (QFrame* panel : {panels[0], panels[1]}) {
        const QRect area = secondHighlighted.Region(panel);
        EXPECT_TRUE(
            test::Differs(firstHighlighted.image, secondHighlighted.image, area, area.width() * area.height() / 4));
    }
    EXPECT_TRUE(test::Same(firstHighlighted.image, secondHighlighted.image, pictureOf(panels[2])));
    // Between the panels lies the page's background.
    QWidget* background = panels[1]->parentWidget();
    moveTo(background, QPoint(panels[1]->geometry().center().x(), panels[1]->geometry().bottom() + 3));
    EXPECT_EQ(welcome->HighlightedPanel(), nullptr);
    EXPECT_EQ(panels[1]->graphicsEffect(), nullptr);
}

TEST_F(WelcomePageTest, LatestNewsIsFetchedOnEveryShowingAndOnlyWebLinksOpen)
{
    test::HttpStub stub;
    const QByteArray feed =
        "<?xml version=\"1.0\"?><rss><channel><title>t</title><link>l</link><description>d</description>"
        "<language>en</language><pubDate>p</pubDate>"
        "<item><title>Panelwright 2.7 &lt;b&gt;released&lt;/b&gt;</title><pubDate>Mon, 1 Dec 2026</pubDate>"
        "<description>Layers, themes &amp; more.</description><link>https://www.tessellon.com/news/27</link></item>"
        "<item><title>Script</title><pubDate>-</pubDate><description>x</description><link>javascript:alert(1)</link></"
        "item>"
        "</channel></rss>";
    stub.Set("/live.rss", {200, feed});
    welcome->SetNewsFeed(stub.Url("/live.rss"), NewsFeedCachePath());
    ShowRecent({project, second});
    window->FirstShow({});

    welcome->Pager()->setCurrentIndex(1);
    EXPECT_EQ(welcome->NewsItems(), QStringList{NewsDownloadingHtml()});
    const test::Shot downloading(window->frame().Dock("WELCOME"));
    ASSERT_TRUE(test::ServeUntil([&] { return welcome->NewsItems().size() == 2; }, 10000));
    EXPECT_TRUE(welcome->NewsItems()[0].contains("Panelwright 2.7 &lt;b&gt;released&lt;/b&gt;"));
    EXPECT_FALSE(welcome->NewsItems()[1].contains("<A href"));
    EXPECT_TRUE(QFile::exists(NewsFeedCachePath()));
    const test::Shot news(window->frame().Dock("WELCOME"));
    EXPECT_TRUE(news.Save("welcome_news.png"));
    // The items' blue titles and olive dates are drawn in the news box; while downloading it
    // showed no date.
    const QRect box = news.Region(welcome->rssListBox()->viewport());
    EXPECT_TRUE(test::Shows(news.image, box, QColor(0x0000FF), 0.0, 40));
    EXPECT_TRUE(test::Shows(news.image, box, QColor(0x808000), 0.0, 40));
    EXPECT_TRUE(test::ShowsNo(downloading.image, box, QColor(0x808000), 40));

    emit welcome->rssListBox()->anchorClicked(QUrl("https://www.tessellon.com/news/27"));
    emit welcome->rssListBox()->anchorClicked(QUrl("javascript:alert(1)"));
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://www.tessellon.com/news/27")});

    // Shown again: fetched again. A malformed feed says so and keeps the news read before.
    stub.Set("/live.rss", {200, "<rss><channel>"});
    welcome->Pager()->setCurrentIndex(0);
    welcome->Pager()->setCurrentIndex(1);
    ASSERT_TRUE(test::ServeUntil([&] { return welcome->NewsItems().size() == 3; }, 10000));
    EXPECT_EQ(stub.Requests("/live.rss"), 2);
    EXPECT_TRUE(welcome->NewsItems()[0].contains("The news could not be read."));
    EXPECT_TRUE(welcome->NewsItems()[1].contains("Panelwright 2.7"));

    // No connection, and an address refused because it is not https: the two items of the failed
    // download, the second naming the reason under the fixed text.
    const struct {
        QUrl feed;
        bool loopbackOnly;
        QString reason;
    } failures[] = {
        {test::HttpStub::RefusedUrl("/live.rss"), true, "Connection refused"},
        {QUrl("http://www.tessellon.com/eng/news/live.rss"), false,
         "Only secure (https) addresses are used: http://www.tessellon.com/eng/news/live.rss"},
    };
    for (const auto& failure : failures) {
        SetTestLoopbackOnly(failure.loopbackOnly);
        welcome->SetNewsFeed(failure.feed, NewsFeedCachePath());
        welcome->Pager()->setCurrentIndex(0);
        welcome->Pager()->setCurrentIndex(1);
        const bool failed = test::ServeUntil([&] { return welcome->NewsItems().size() == 2; }, 10000);
        SetTestLoopbackOnly(true);
        ASSERT_TRUE(failed);
        EXPECT_EQ(welcome->NewsItems()[1], NewsDownloadErrorHtml(failure.reason));
        EXPECT_TRUE(
            welcome->NewsItems()[1].contains("Error downloading online content. Check your internet connection."));
    }

    welcome->Pager()->setCurrentIndex(0);
    QApplication::processEvents();
    const test::Shot page(window->frame().Dock("WELCOME"));
    EXPECT_TRUE(page.Save("welcome_page.png"));
    // Each recent project's row is drawn with its icon and name; below them the list is empty.
    QListWidget* recent = welcome->RecentList();
    ASSERT_EQ(recent->count(), 2);
    for (int row = 0; row < recent->count(); ++row)
        EXPECT_TRUE(
            test::IsPainted(page.image, page.Region(recent->viewport(), recent->visualItemRect(recent->item(row)))));
    const QRect rows = recent->visualItemRect(recent->item(1));
    EXPECT_TRUE(
        test::IsFlat(page.image, page.Region(recent->viewport(), QRect(0, rows.bottom() + 4, rows.width(), 40))));
}

TEST_F(WelcomePageTest, UncheckedShowPageOnStartupHidesThePageAtTheNextStart)
{
    window->FirstShow({});
    EXPECT_TRUE(window->frame().Dock("WELCOME")->isVisible());
    welcome->show_on_startup_cb()->setChecked(false);
    window->close();
    window.reset();
    EXPECT_FALSE(IniFile(UserDir() + "/Settings.ini").ReadBool("frmWelcome", "show_on_startup_cb.Checked", true));

    window = std::make_unique<test::WindowUnderTest>();
    EXPECT_FALSE(window->welcome().page()->show_on_startup_cb()->isChecked());
    window->FirstShow({});
    EXPECT_FALSE(window->frame().Dock("WELCOME")->isVisible());
}

} // namespace
