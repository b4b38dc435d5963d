// The update check without widgets: the information file, versions, the notice's texts, and the
// checker against a stub server on the loopback address (available, up to date, malformed,
// refused, download checked by size and checksum, abort when freed).
#include "HttpStub.h"

#include "shell/online/OnlineRequest.h"
#include "shell/online/UpdateChecker.h"
#include "shell/online/UpdateInfo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

using namespace pw;
using pw::test::WaitFor;

namespace {

// Nothing in these tests leaves the machine; plain http is accepted on the loopback address only.
class LoopbackOnly : public ::testing::Environment {
public:
    // This runs once before any test of the program, so each test starts under the loopback rule
    // unless it switches it off itself.
    void SetUp() override { SetTestLoopbackOnly(true); }
};
// gtest takes ownership of the environment; the static pointer only forces registration during
// static initialisation.
const auto* const kLoopbackOnly = ::testing::AddGlobalTestEnvironment(new LoopbackOnly);

// Builds the information file as an INI section with CRLF line ends. The first arg call fills %1
// and %2, each later call the lowest placeholder left, and the checksum is written as hex: a
// 32-byte digest gives 64 digits, while the three bytes of "abc" give only six.
QByteArray InfoFile(const QString& version, const QString& file, qint64 size, const QByteArray& sha)
{
    return QStringLiteral("[Update]\r\nVersion=%1\r\nDate=2026-12-01\r\nFile=%2\r\nSize=%3\r\nSHA256=%4\r\n")
        .arg(version, file)
        .arg(size)
        .arg(QString::fromLatin1(sha.toHex()))
        .toLatin1();
}

// This is the raw 32-byte digest, the form compared with Sha256 after parsing; InfoFile writes it
// as hex.
QByteArray Sha(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// What the checker raised, in order.
struct Recorder {
    explicit Recorder(UpdateChecker& checker)
    {
        QObject::connect(&checker, &UpdateChecker::Available, [this](const QString& v, const QString& d) {
            events << QStringLiteral("available ") + v + u' ' + d;
        });
        QObject::connect(&checker, &UpdateChecker::NoUpdate, [this] { events << QStringLiteral("no update"); });
        QObject::connect(&checker, &UpdateChecker::NotOnline, [this](const QString& reason) {
            events << QStringLiteral("not online");
            error = reason;
        });
        QObject::connect(&checker, &UpdateChecker::UpdateError, [this](const QString& reason) {
            events << QStringLiteral("update error");
            error = reason;
        });
        QObject::connect(&checker, &UpdateChecker::Downloaded, [this](const QString& path) {
            events << QStringLiteral("downloaded");
            downloaded = path;
        });
        QObject::connect(&checker, &UpdateChecker::DownloadError, [this](const QString& message, int) {
            events << QStringLiteral("download error");
            error = message;
        });
    }
    // Waits until at least count events have arrived, so Wait(2) after a Check that already raised
    // one waits for the next.
    bool Wait(int count = 1)
    {
        return WaitFor([&] { return events.size() >= count; });
    }
    QStringList events;
    QString downloaded;
    QString error;
};

TEST(UpdateInfo, ParsesTheInformationFileAndRefusesWhatIsMissingOrWrong)
{
    const QUrl base(QStringLiteral("https://update.example.org/software-update/pnwrt/2.6.0.0/setup.inf"));
    const QByteArray sha = Sha("x");
    const auto info = ParseUpdateInfo(InfoFile("2.7.0.1", "setup-2.7.run", 1234, sha), base);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Version, "2.7.0.1");
    EXPECT_EQ(info->Date, "2026-12-01");
    // The file name is resolved against the information file's address and replaces its last path
    // segment.
    EXPECT_EQ(info->File.toString(), "https://update.example.org/software-update/pnwrt/2.6.0.0/setup-2.7.run");
    EXPECT_EQ(info->Size, 1234);
    EXPECT_EQ(info->Sha256, sha);

    const struct {
        const char* name;
        QByteArray text;
    } bad[] = {
        {"no section", "Version=2.7\r\n"},
        {"no version", InfoFile("", "a.run", 1, sha)},
        {"version not numbers", InfoFile("2.7beta", "a.run", 1, sha)},
        {"no file", InfoFile("2.7", "", 1, sha)},
        {"size zero", InfoFile("2.7", "a.run", 0, sha)},
        {"size beyond the limit", InfoFile("2.7", "a.run", kMaxUpdateFileBytes + 1, sha)},
        {"short checksum", InfoFile("2.7", "a.run", 1, "abc")},
        {"binary", QByteArray("[Update]\0Version=2.7", 20)},
        {"too large", QByteArray(kMaxUpdateInfoBytes + 1, 'x')},
    };
    for (const auto& c : bad) {
        QString why;
        EXPECT_FALSE(ParseUpdateInfo(c.text, base, &why)) << c.name;
        EXPECT_FALSE(why.isEmpty()) << c.name;
    }
}

TEST(UpdateInfo, VersionsCompareNumberByNumber)
{
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {{"2.6.0.0", "2.6", 0},
                 {"2.10", "2.9", 1},
                 {"2.6.0.1", "2.6.0.0", 1},
                 {"1.0", "2.6.0.0", -1},
                 {"10.0", "9.99.99.99", 1}};
    for (const auto& c : cases) {
        const int r = CompareVersions(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    // The program version keeps the first three numbers; BuildUpdateInfoURL then puts it back with
    // a fourth ".0" into the path.
    EXPECT_EQ(ProgramVersionOf("2.6.0.0"), "2.6.0");
    EXPECT_EQ(BuildUpdateInfoURL("2.6.0"), "https://update.tessellon.com/software-update/pnwrt/2.6.0.0/setup.inf");
}

TEST(UpdateInfo, NoticeTextsAreWrappedAtFortyColumns)
{
    // The version shows with its first five characters only.
    EXPECT_EQ(UpdateAvailableText("2.50.1.3"), "Update  v.2.50. is available.\r\nWould you like to download it?");
    EXPECT_EQ(UpdateErrorText(), "Update Error. Updating application is\r\nnot possible.");
    EXPECT_EQ(NotOnlineText(), "No internet connection available.\r\nUpdating application is not possible.");
    // A reason goes on a line of its own under the fixed text.
    EXPECT_EQ(DownloadErrorText("The update file's checksum does not match."),
              "Download Error.\r\nServer connection problem.\r\nThe update file's checksum does not\r\nmatch.");
    const struct {
        const char* text;
        int columns;
        const char* wrapped;
    } cases[] = {
        {"short", 40, "short"},
        {"aaaa bbbb cccc", 9, "aaaa\r\nbbbb cccc"},
        {"self-contained", 8, "self-\r\ncontained"},
        {"averyveryverylongword and more", 10, "averyveryverylongword\r\nand more"},
        {"one\r\ntwo", 40, "one\r\ntwo"},
    };
    // The cases show that breaks go at a space or after a hyphen, that a word longer than the
    // width stays whole on its own line, and that line ends already in the text are kept.
    for (const auto& c : cases)
        EXPECT_EQ(WrapText(c.text, c.columns), c.wrapped) << c.text;
}

TEST(UpdateInfo, OnlyHttpsLeavesTheMachineAndTestsStayOnLoopback)
{
    // With the rule off, only https passes, and even plain http to the loopback address is
    // refused.
    SetTestLoopbackOnly(false);
    EXPECT_TRUE(IsAllowedOnlineUrl(QUrl("https://update.tessellon.com/a")));
    EXPECT_FALSE(IsAllowedOnlineUrl(QUrl("http://update.tessellon.com/a")));
    EXPECT_FALSE(IsAllowedOnlineUrl(QUrl("http://127.0.0.1:80/a")));
    EXPECT_FALSE(IsAllowedOnlineUrl(QUrl("ftp://update.tessellon.com/a")));
    EXPECT_FALSE(IsAllowedOnlineUrl(QUrl("file:///etc/passwd")));
    // The rule is turned back on here because the environment sets it only once, and later tests
    // rely on it.
    SetTestLoopbackOnly(true);
    EXPECT_FALSE(IsAllowedOnlineUrl(QUrl("https://update.tessellon.com/a")));
    EXPECT_TRUE(IsAllowedOnlineUrl(QUrl("http://127.0.0.1:80/a")));
    EXPECT_TRUE(IsAllowedOnlineUrl(QUrl("http://localhost/a")));
}

class UpdateCheckerTest : public ::testing::Test {
public:
    void SetUp() override
    {
        checker.ApplicationVersion = QStringLiteral("2.6.0.0");
        checker.InfoURL = stub.Url(QStringLiteral("/setup.inf"));
    }
    // The checksum is passed separately from the installer so that a test can announce one that
    // does not match, while the size always matches the bytes published.
    void Publish(const QString& version, const QByteArray& installer, const QByteArray& sha)
    {
        stub.Set(QStringLiteral("/setup.inf"),
                 {200, InfoFile(version, QStringLiteral("setup-new.run"), installer.size(), sha)});
        stub.Set(QStringLiteral("/setup-new.run"), {200, installer});
    }

    test::HttpStub stub;
    // Serves the certificate case of ResultsOfTheCheck.
    test::UntrustedTlsStub tls;
    UpdateChecker checker;
    // Members are built in declaration order, so the checker exists before the recorder connects
    // to it, and the stub outlives the checker on destruction.
    Recorder recorder{checker};
    QTemporaryDir folder;
};

TEST_F(UpdateCheckerTest, ReportsAnAvailableUpdateAndDownloadsItCheckedIntoTheFolder)
{
    const QByteArray installer(100000, 'p');
    Publish(QStringLiteral("2.7.0.1"), installer, Sha(installer));
    checker.Check();
    ASSERT_TRUE(recorder.Wait());
    EXPECT_EQ(recorder.events, QStringList{"available 2.7.0.1 2026-12-01"});

    // The Updates folder does not exist yet in the fresh temporary folder; the expected path shows
    // that Download creates it.
    checker.Download(folder.filePath(QStringLiteral("Updates")));
    ASSERT_TRUE(recorder.Wait(2));
    EXPECT_EQ(recorder.events.last(), "downloaded");
    EXPECT_EQ(recorder.downloaded, folder.filePath(QStringLiteral("Updates/setup-new.run")));
    QFile saved(recorder.downloaded);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), installer);
    // Nothing is made runnable or started.
    EXPECT_FALSE(saved.permissions() & QFileDevice::ExeOwner);
}

TEST_F(UpdateCheckerTest, ResultsOfTheCheck)
{
    const struct {
        const char* name;
        std::function<void(UpdateCheckerTest&)> arrange;
        const char* event;
        const char* reason; // the reason given with a failure
    } cases[] = {
        {"same version", [](UpdateCheckerTest& t) { t.Publish("2.6.0.0", "x", Sha("x")); }, "no update", ""},
        {"older version", [](UpdateCheckerTest& t) { t.Publish("2.5", "x", Sha("x")); }, "no update", ""},
        {"malformed information",
         [](UpdateCheckerTest& t) {
             t.stub.Set("/setup.inf", {200, "<html>Welcome</html>"});
         },
         "update error", nullptr},
        {"server error",
         [](UpdateCheckerTest& t) {
             t.stub.Set("/setup.inf", {500, "oops"});
         },
         "update error", "The server answered 500."},
        {"missing file", [](UpdateCheckerTest&) {}, "update error", "The server answered 404."},
        {"refused port", [](UpdateCheckerTest& t) { t.checker.InfoURL = test::HttpStub::RefusedUrl("/setup.inf"); },
         "not online", "Connection refused"},
        {"outside host under the loopback rule",
         [](UpdateCheckerTest& t) { t.checker.InfoURL = QUrl("https://update.tessellon.com/setup.inf"); }, "not online",
         "No connection to update.tessellon.com"},
        {"untrusted certificate", [](UpdateCheckerTest& t) { t.checker.InfoURL = t.tls.Url("/setup.inf"); },
         "update error", "The server's certificate is not trusted (127.0.0.1)."},
    };
    for (const auto& c : cases) {
        // Each case starts from the stub's address and a 404, so the missing-file case needs no
        // arranging and every case undoes the one before it.
        checker.InfoURL = stub.Url(QStringLiteral("/setup.inf"));
        stub.Set(QStringLiteral("/setup.inf"), {404, "not found"});
        recorder.events.clear();
        recorder.error.clear();
        c.arrange(*this);
        checker.Check();
        ASSERT_TRUE(recorder.Wait()) << c.name;
        EXPECT_EQ(recorder.events, QStringList{QLatin1String(c.event)}) << c.name;
        if (c.reason)
            EXPECT_EQ(recorder.error, QLatin1String(c.reason)) << c.name;
        else
            EXPECT_FALSE(recorder.error.isEmpty()) << c.name;
    }
}

// Outside the tests' loopback rule a plain http address is refused before anything is sent, and
// says so: the user can tell it from a dead network.
TEST_F(UpdateCheckerTest, APlainHttpAddressIsRefusedWithItsReason)
{
    SetTestLoopbackOnly(false);
    checker.InfoURL = QUrl(QStringLiteral("http://update.tessellon.com/setup.inf"));
    checker.Check();
    // The rule is restored before asserting, so a failure that leaves the test early still leaves
    // it on for the tests that follow.
    const bool reported = recorder.Wait();
    SetTestLoopbackOnly(true);
    ASSERT_TRUE(reported);
    EXPECT_EQ(recorder.events, QStringList{"update error"});
    EXPECT_EQ(recorder.error, "Only secure (https) addresses are used: http://update.tessellon.com/setup.inf");
}

TEST_F(UpdateCheckerTest, ADownloadThatFailsItsChecksLeavesNoFile)
{
    const QByteArray installer(5000, 'p');
    const struct {
        const char* name;
        QByteArray served;
        QByteArray sha;
        const char* reason;
    } cases[] = {
        {"bad checksum", installer, Sha("something else"), "The update file's checksum does not match."},
        {"shorter than announced", installer.left(4000), Sha(installer),
         "The update file has 4000 bytes, 5000 were expected."},
        {"longer than announced", installer + "tail", Sha(installer),
         "The download is larger than its limit of 5000 bytes."},
    };
    for (const auto& c : cases) {
        recorder.events.clear();
        // The announced size is always that of the whole installer (5000 bytes); only the bytes
        // served and the checksum vary between cases.
        Publish(QStringLiteral("2.7"), installer, c.sha);
        stub.Set(QStringLiteral("/setup-new.run"), {200, c.served});
        checker.Check();
        ASSERT_TRUE(recorder.Wait()) << c.name;
        // A fresh Check before each Download: the events were cleared, so Wait(2) waits for the
        // download's result.
        checker.Download(folder.path());
        ASSERT_TRUE(recorder.Wait(2)) << c.name;
        EXPECT_EQ(recorder.events.last(), "download error") << c.name;
        EXPECT_EQ(recorder.error, QLatin1String(c.reason)) << c.name;
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("setup-new.run")))) << c.name;
        // The folder holds no file at all, neither under the final name nor under any other name.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList()) << c.name << " (no temporary left)";
    }
}

TEST_F(UpdateCheckerTest, FreeingTheCheckerAbortsTheRequestWithoutWaiting)
{
    // The same setting the never-answering server test uses, so the request stays open with no
    // reply.
    stub.Set(QStringLiteral("/setup.inf"), {200, {}, true});
    // A separate checker, so that it can be destroyed while its request is still in flight.
    auto running = std::make_unique<UpdateChecker>();
    Recorder events(*running);
    running->InfoURL = stub.Url(QStringLiteral("/setup.inf"));
    running->Check();
    // Waiting for the stub to see the request ensures that reset aborts a request already sent.
    ASSERT_TRUE(WaitFor([&] { return stub.Requests(QStringLiteral("/setup.inf")) == 1; }));
    QElapsedTimer clock;
    clock.start();
    running.reset();
    // Waiting for the request would take its whole idle timeout; half of it leaves room for any busy
    // machine.
    EXPECT_LT(clock.elapsed(), OnlineRequest::IdleTimeoutMs() / 2);
    // The connection is closed, and no event follows.
    EXPECT_TRUE(WaitFor([&] { return stub.Closed() >= 1; }, 3000));
    EXPECT_TRUE(events.events.isEmpty());
}

TEST_F(UpdateCheckerTest, AServerThatNeverAnswersCountsAsNotOnline)
{
    const int idleTimeout = OnlineRequest::IdleTimeoutMs();
    // The idle timeout is a shared setting, so the guard restores it even when an assertion leaves
    // the test early.
    const auto restore = qScopeGuard([idleTimeout] { OnlineRequest::SetIdleTimeoutMs(idleTimeout); });
    // A short timeout lets the unanswered request end within the test, and it ends as not online
    // rather than as an update error.
    OnlineRequest::SetIdleTimeoutMs(300);
    stub.Set(QStringLiteral("/setup.inf"), {200, {}, true});
    checker.Check();
    ASSERT_TRUE(recorder.Wait());
    EXPECT_EQ(recorder.events, QStringList{"not online"});
}

} // namespace
