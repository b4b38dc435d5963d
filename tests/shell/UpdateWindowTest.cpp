// The update check through the main window, against a stub server on the loopback address:
// "Check For Updates" with every result, the silent start-up check, the download offered to open
// or run only on the user's word, the first window not waiting for the network, and the notice's
// slide.
#include "PixelChecks.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"
#include "online/HttpStub.h"

#include "platform/FakeDialogs.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "shell/MainWindow.h"
#include "shell/UpdateCheck.h"
#include "shell/UpdateNotice.h"
#include "shell/online/OnlineRequest.h"
#include "shell/online/UpdateInfo.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>

using namespace pw;

namespace {

QByteArray InfoFile(const QString& version, const QByteArray& installer, const QByteArray& sha)
{
    return QStringLiteral("[Update]\r\nVersion=%1\r\nDate=2026-12-01\r\nFile=setup-new.run\r\nSize=%2\r\nSHA256=%3\r\n")
        .arg(version)
        .arg(installer.size())
        .arg(QString::fromLatin1(sha.toHex()))
        .toLatin1();
}

class UpdateWindowTest : public ::testing::Test, public test::ShellTestFolder {
public:
    // UpdateVersion.ini in the user folder points the check at the stub (or at url).
    void PointCheckAt(const QUrl& url)
    {
        IniFile ini;
        ini.WriteString("UPDATE_VERSION", "Version", "2.6.0.0");
        ini.WriteString("UPDATE_URL", "URL", url.toString());
        ini.Save(user + "/UpdateVersion.ini");
    }
    void CheckAtStartUp()
    {
        IniFile settings;
        settings.WriteString("frmOptions", "cb_auto_updates_Checked", "True");
        settings.Save(user + "/Settings.ini");
    }
    void Publish(const QString& version, const QByteArray& installer, const QByteArray& sha)
    {
        stub.Set("/setup.inf", {200, InfoFile(version, installer, sha)});
        stub.Set("/setup-new.run", {200, installer});
    }
    UpdateNotice* CheckManually()
    {
        window->windowActions().Action("actCheckForUpdates")->trigger();
        return window->updateCheck().notice();
    }
    // Until the notice shows text and has stopped sliding.
    static bool WaitForResult(UpdateNotice* notice, const QString& text)
    {
        return test::ServeUntil([&] { return notice->updateInfoLabel()->text() == text && !notice->Sliding(); }, 10000);
    }
    static bool SlidIn(UpdateNotice* notice)
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        return notice->isVisible() && notice->y() < screen.top() + screen.height() - notice->height() + 1;
    }

    void TearDown() override { window.reset(); }

    test::HttpStub stub;
    test::UntrustedTlsStub tls;
    ScopedFakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

TEST_F(UpdateWindowTest, CheckForUpdatesReportsEveryResultInTheNotice)
{
    const struct {
        const char* name;
        std::function<void(UpdateWindowTest&)> arrange;
        QString text;
        bool yesNo;
    } cases[] = {
        {"up to date",
         [](UpdateWindowTest& t) {
             t.Publish("2.6.0.0", "x", QCryptographicHash::hash("x", QCryptographicHash::Sha256));
         },
         UpToDateText(), false},
        {"available",
         [](UpdateWindowTest& t) {
             t.Publish("2.50.1.3", "x", QCryptographicHash::hash("x", QCryptographicHash::Sha256));
         },
         "Update  v.2.50. is available.\r\nWould you like to download it?", true},
        // Each failure keeps its fixed text and gives its reason on the line below.
        {"server error",
         [](UpdateWindowTest& t) {
             t.stub.Set("/setup.inf", {500, "oops"});
         },
         UpdateErrorText("The server answered 500."), false},
        {"refused port", [](UpdateWindowTest& t) { t.PointCheckAt(test::HttpStub::RefusedUrl("/setup.inf")); },
         NotOnlineText("Connection refused"), false},
        {"untrusted certificate", [](UpdateWindowTest& t) { t.PointCheckAt(t.tls.Url("/setup.inf")); },
         UpdateErrorText("The server's certificate is not trusted (127.0.0.1)."), false},
    };
    for (const auto& c : cases) {
        PointCheckAt(stub.Url("/setup.inf"));
        c.arrange(*this);
        window = std::make_unique<test::WindowUnderTest>();
        UpdateNotice* notice = CheckManually();
        ASSERT_TRUE(notice) << c.name;
        EXPECT_FALSE(notice->StartUp());
        ASSERT_TRUE(WaitForResult(notice, c.text)) << c.name << ": " << notice->updateInfoLabel()->text().toStdString();
        EXPECT_TRUE(SlidIn(notice)) << c.name;
        EXPECT_EQ(notice->glowYesBtn()->isVisible(), c.yesNo) << c.name;
        EXPECT_EQ(notice->glowNoBtn()->isVisible(), c.yesNo) << c.name;
        const test::Shot shot(notice);
        EXPECT_TRUE(shot.Save(c.yesNo ? QStringLiteral("update_notice.png")
                                      : QStringLiteral("update_notice_%1.png").arg(&c - cases)));
        // The message is drawn, and the answer buttons where they are asked for.
        EXPECT_TRUE(test::IsPainted(shot.image, shot.Region(notice->updateInfoLabel()))) << c.name;
        if (c.yesNo) {
            for (QWidget* button : {notice->glowYesBtn(), notice->glowNoBtn()})
                EXPECT_TRUE(test::IsPainted(shot.image, shot.Region(button))) << c.name;
        }
        window.reset();
    }
}

TEST_F(UpdateWindowTest, StartUpCheckIsSilentWhenUpToDateAndSpeaksWhenOffline)
{
    CheckAtStartUp();
    PointCheckAt(stub.Url("/setup.inf"));
    Publish("2.6.0.0", "x", QCryptographicHash::hash("x", QCryptographicHash::Sha256));
    window = std::make_unique<test::WindowUnderTest>();
    UpdateNotice* notice = window->updateCheck().notice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->StartUp());
    ASSERT_TRUE(WaitForResult(notice, UpToDateText()));
    test::ServeUntil([] { return false; }, 200);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(notice->TrayIconShown());
    window.reset();

    // No network is said at start-up too.
    PointCheckAt(test::HttpStub::RefusedUrl("/setup.inf"));
    window = std::make_unique<test::WindowUnderTest>();
    ASSERT_TRUE(window->updateCheck().notice());
    ASSERT_TRUE(WaitForResult(window->updateCheck().notice(), NotOnlineText("Connection refused")));
    EXPECT_TRUE(SlidIn(window->updateCheck().notice()));
}

TEST_F(UpdateWindowTest, NoStartUpCheckWithoutTheSettingOrWithoutUpdateVersionIni)
{
    PointCheckAt(stub.Url("/setup.inf"));
    window = std::make_unique<test::WindowUnderTest>(); // no Settings.ini yet
    EXPECT_FALSE(window->updateCheck().notice());
    window.reset();

    CheckAtStartUp();
    IniFile settings(user + "/Settings.ini");
    settings.WriteString("frmOptions", "cb_auto_updates_Checked", "false");
    settings.Save(user + "/Settings.ini");
    window = std::make_unique<test::WindowUnderTest>();
    EXPECT_FALSE(window->updateCheck().notice());
    EXPECT_EQ(stub.Requests("/setup.inf"), 0);
}

TEST_F(UpdateWindowTest, DownloadIsCheckedSavedInTheUserFolderAndRunOnlyAfterConfirmation)
{
    const QByteArray installer(50000, 'i');
    Publish("2.7.0.1", installer, QCryptographicHash::hash(installer, QCryptographicHash::Sha256));
    PointCheckAt(stub.Url("/setup.inf"));
    window = std::make_unique<test::WindowUnderTest>();
    window->show();
    UpdateNotice* notice = CheckManually();
    ASSERT_TRUE(WaitForResult(notice, UpdateAvailableText("2.7.0.1")));
    QStringList opened, ran;
    notice->OpenFolder = [&](const QString& folder) { opened << folder; };
    notice->RunFile = [&](const QString& file) {
        ran << file;
        return true;
    };

    notice->glowYesBtn()->click();
    ASSERT_TRUE(WaitForResult(notice, DownloadedText()));
    const QString saved = UserDir() + "/Updates/setup-new.run";
    EXPECT_EQ(notice->DownloadedFile(), saved);
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_TRUE(notice->OpenFolderButton()->isVisible());
    EXPECT_TRUE(notice->RunButton()->isVisible());
    EXPECT_TRUE(ran.isEmpty());

    notice->OpenFolderButton()->click();
    EXPECT_EQ(opened, QStringList{UserDir() + "/Updates"});
    dialogs.fake.answers = {mrNo};
    notice->RunButton()->click();
    EXPECT_TRUE(ran.isEmpty());
    dialogs.fake.answers = {mrYes};
    notice->RunButton()->click();
    EXPECT_EQ(ran, QStringList{saved});
    ASSERT_EQ(dialogs.fake.shown.size(), 2);
    EXPECT_EQ(dialogs.fake.shown[0].instruction, "Run the update?");
    // The program goes on running.
    test::ServeUntil([] { return false; }, 100);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(UpdateWindowTest, AFailedDownloadCheckIsADownloadErrorWithItsReasonAndLeavesNoFile)
{
    const QByteArray installer(5000, 'i');
    const struct {
        const char* name;
        QByteArray served;
        QByteArray sha;
        QString reason;
    } cases[] = {
        {"bad checksum", installer, QCryptographicHash::hash("other", QCryptographicHash::Sha256),
         "The update file's checksum does not match."},
        {"over its size", installer + "tail", QCryptographicHash::hash(installer, QCryptographicHash::Sha256),
         "The download is larger than its limit of 5000 bytes."},
    };
    for (const auto& c : cases) {
        Publish("2.7.0.1", installer, c.sha);
        stub.Set("/setup-new.run", {200, c.served});
        PointCheckAt(stub.Url("/setup.inf"));
        window = std::make_unique<test::WindowUnderTest>();
        UpdateNotice* notice = CheckManually();
        ASSERT_TRUE(WaitForResult(notice, UpdateAvailableText("2.7.0.1"))) << c.name;
        notice->glowYesBtn()->click();
        ASSERT_TRUE(WaitForResult(notice, DownloadErrorText(c.reason)))
            << c.name << ": " << notice->updateInfoLabel()->text().toStdString();
        EXPECT_FALSE(notice->glowYesBtn()->isVisible());
        EXPECT_TRUE(notice->CloseButton()->isVisible());
        EXPECT_EQ(QDir(UserDir() + "/Updates").entryList(QDir::Files | QDir::Hidden), QStringList());
        window.reset();
    }
}

TEST_F(UpdateWindowTest, ANewCheckFreesTheRunningOneAndAbortsItsRequest)
{
    stub.Set("/setup.inf", {200, {}, true});
    PointCheckAt(stub.Url("/setup.inf"));
    window = std::make_unique<test::WindowUnderTest>();
    CheckManually();
    ASSERT_TRUE(test::ServeUntil([&] { return stub.Requests("/setup.inf") == 1; }, 5000));
    QElapsedTimer clock;
    clock.start();
    CheckManually();
    // Waiting for the request would take its whole idle timeout; half of it leaves room for any busy
    // machine.
    EXPECT_LT(clock.elapsed(), OnlineRequest::IdleTimeoutMs() / 2);
    EXPECT_TRUE(test::ServeUntil([&] { return stub.Closed() >= 1; }, 3000));
}

// Notes when a widget is first painted: the moment the user sees the window. What happens after it
// (a refused check's notice sliding in) is not part of the start.
struct FirstPaint : QObject {
    FirstPaint(QWidget& widget, const QElapsedTimer& timer) : clock(timer) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && at < 0)
            at = clock.elapsed();
        return false;
    }
    const QElapsedTimer& clock;
    qint64 at = -1;
};

// The first window must not wait for the network: the window is up while the check still waits on
// a server that never answers, and starting takes about as long as with no check at all.
TEST_F(UpdateWindowTest, TheFirstWindowDoesNotWaitForTheCheck)
{
    stub.Set("/setup.inf", {200, {}, true});
    auto firstWindowMs = [&](bool check, const QUrl& url) {
        QFile::remove(user + "/Settings.ini");
        if (check)
            CheckAtStartUp();
        PointCheckAt(url);
        QElapsedTimer clock;
        clock.start();
        window = std::make_unique<test::WindowUnderTest>();
        FirstPaint painted(*window, clock);
        window->FirstShow({});
        EXPECT_TRUE(test::ServeUntil([&] { return painted.at >= 0; }, 5000));
        const qint64 at = painted.at >= 0 ? painted.at : clock.elapsed();
        EXPECT_EQ(window->updateCheck().notice() != nullptr, check);
        if (check && url == stub.Url("/setup.inf")) {
            // Painted while the check still waits: the window did not wait for it.
            EXPECT_TRUE(window->updateCheck().notice()->checker().IsRunning());
        }
        window.reset();
        return at;
    };
    // The three starts take turns, so that a burst of load on the machine falls on all of them alike;
    // the best of each is compared.
    qint64 without = std::numeric_limits<qint64>::max(), hanging = without, refused = without;
    for (int round = 0; round < 3; ++round) {
        without = std::min(without, firstWindowMs(false, stub.Url("/setup.inf")));
        hanging = std::min(hanging, firstWindowMs(true, stub.Url("/setup.inf")));
        refused = std::min(refused, firstWindowMs(true, test::HttpStub::RefusedUrl("/setup.inf")));
    }
    std::printf("first window: without check %lld ms, server not answering %lld ms, port refused %lld ms\n",
                (long long)without, (long long)hanging, (long long)refused);
    // A window that waited for the server would come up only after the request's idle timeout. The
    // limit is a quarter of it: far from the start measured here (the notice adds a widget of its
    // own), which a busy machine or a sanitizer's build can make several times as long, and far
    // below what waiting takes.
    const qint64 limit = OnlineRequest::IdleTimeoutMs() / 4;
    ASSERT_LT(2 * without, limit) << "the start alone takes too long to tell";
    EXPECT_LT(hanging, limit);
    EXPECT_LT(refused, limit);
}

TEST(UpdateNoticeSlide, TaskbarEdgesAndTheSlideSteps)
{
    const QSize screen(1920, 1080);
    const struct {
        QRect taskbar;
        int edge;
        int thickness;
    } bars[] = {
        {{0, 1040, 1920, 40}, 1, 40},
        {{0, 0, 1920, 40}, 0, 40},
        {{0, 0, 60, 1080}, 2, 60},
        {{1860, 0, 60, 1080}, 3, 60},
        {{}, -1, 0},
    };
    for (const auto& b : bars) {
        EXPECT_EQ(UpdateNotice::TaskbarEdge(b.taskbar, screen), b.edge);
        EXPECT_EQ(UpdateNotice::TaskbarThicknessOf(b.taskbar, screen), b.thickness);
    }
    EXPECT_EQ(UpdateNotice::TaskbarRect({0, 0, 1920, 1080}, {0, 0, 1920, 1040}), QRect(0, 1040, 1920, 40));

    // Sliding in from below the screen: 6 pixels a tick, stopping once above 1080 - 150 - 40.
    int top = 1080, ticks = 0;
    for (UpdateNotice::SlideStep step{top, true}; step.more; ++ticks) {
        step = UpdateNotice::Slide(top, true, 1080, 150, 40);
        if (step.more) {
            EXPECT_EQ(step.top, top - 6);
        }
        top = step.top;
    }
    EXPECT_LT(top, 890);
    EXPECT_GE(top, 884);
    // "X": 4 pixels down a tick until below the screen.
    const UpdateNotice::SlideStep down = UpdateNotice::Slide(top, false, 1080, 150, 40);
    EXPECT_EQ(down.top, top + 4);
    EXPECT_TRUE(down.more);
    for (UpdateNotice::SlideStep step{top, true}; step.more;) {
        step = UpdateNotice::Slide(top, false, 1080, 150, 40);
        top = step.top;
    }
    EXPECT_GT(top, 1080);
}

} // namespace
