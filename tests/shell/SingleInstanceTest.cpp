// The single-instance hand-over: the payload, the receiver's checks and answers in one process,
// the private socket folder per user folder, the peer's user id on both ends, the limits on
// connections, a start that meets a flooded instance, and real program processes handing a project
// over (or not, with another user folder), two of them started at the same moment too.
#include "ShellTestSupport.h"

#include "platform/IniFile.h"
#include "shell/RecentProjects.h"
#include "shell/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QDir>
#include <QScopeGuard>
#include <QMutex>
#include <functional>
#include <future>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pw;

namespace {

QString UniqueServerName()
{
    return QStringLiteral("pw-test-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch());
}

// The program as a test starts it: offscreen, with a user folder and a private runtime folder
// made in dir.
struct ProgramRun {
    explicit ProgramRun(const QTemporaryDir& dir)
        : user(dir.filePath(QStringLiteral("user"))), runtime(dir.filePath(QStringLiteral("run")))
    {
        QDir().mkpath(user);
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PANELWRIGHT_USER_DIR"), user);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    }
    static QString Program()
    {
        return QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/../src/shell/panelwright");
    }
    QString user, runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

qint32 SendRaw(const QString& server, const QByteArray& frame)
{
    QLocalSocket socket;
    socket.connectToServer(server);
    if (!socket.waitForConnected(2000))
        return -2;
    return SendFrame(socket, frame, 2000);
}

// The warnings written while the object lives, from any thread.
class CapturedWarnings {
public:
    CapturedWarnings() { s_previous = qInstallMessageHandler(&CapturedWarnings::Handle); }
    ~CapturedWarnings() { qInstallMessageHandler(s_previous); }
    QString Text() const
    {
        QMutexLocker locker(&s_mutex);
        return s_text;
    }

private:
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        QMutexLocker locker(&s_mutex);
        s_text += message + u'\n';
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_mutex;
    static inline QString s_text;
};

TEST(SingleInstanceTest, PayloadCarriesEachParameterWithANulAndAClosingNul)
{
    const QByteArray data = BuildCopyData({QStringLiteral("a.pnwrt"), QStringLiteral("b.pnwrt")});
    EXPECT_EQ(data.size(), 17);
    EXPECT_EQ(data, QByteArray("a.pnwrt\0b.pnwrt\0\0", 17));
    EXPECT_EQ(FirstCopyDataParameter(data), QStringLiteral("a.pnwrt"));
    EXPECT_EQ(BuildCopyData({}), QByteArray(1, '\0'));
}

TEST(SingleInstanceTest, ReceiverChecksTheMessageAnswersAndThenOpens)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("Hand.pnwrt"));
    test::WriteProject(project,
                       {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
    const QString upper = dir.filePath(QStringLiteral("Upper.PNWRT"));
    QFile::copy(project, upper);

    SingleInstanceServer server;
    const QString name = UniqueServerName();
    ASSERT_TRUE(server.Listen(name));
    QStringList opened;
    int restored = 0;
    QObject::connect(&server, &SingleInstanceServer::ProjectFileReceived, [&](const QString& path) { opened << path; });
    QObject::connect(&server, &SingleInstanceServer::RestoreRequested, [&] { ++restored; });

    // No instance: the start goes on.
    EXPECT_EQ(AlreadyRunning({project}, name + QStringLiteral("-none"), 500), HandOverResult::NoInstance);

    EXPECT_EQ(test::WhileServing([&] { return AlreadyRunning({project, upper}, name); }), HandOverResult::TakenOver);
    QCoreApplication::processEvents();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], project);
    EXPECT_EQ(restored, 1);

    // Without parameters only the restore request goes over.
    EXPECT_EQ(test::WhileServing([&] { return AlreadyRunning({}, name); }), HandOverResult::TakenOver);
    EXPECT_EQ(restored, 2);

    // Taken over but not opened: another extension's case, a missing file.
    EXPECT_EQ(test::WhileServing([&] { return AlreadyRunning({upper}, name); }), HandOverResult::TakenOver);
    EXPECT_EQ(test::WhileServing([&] { return AlreadyRunning({dir.filePath(QStringLiteral("No.pnwrt"))}, name); }),
              HandOverResult::TakenOver);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.size(), 1);

    // A wrong number or a length that does not match the data is answered 0 and not opened.
    const QByteArray data = BuildCopyData({project});
    EXPECT_EQ(test::WhileServing([&] { return SendRaw(name, BuildFrame(kCopyDataMessage, 0x12345678, data)); }), 0);
    QByteArray shortData = BuildFrame(kCopyDataMessage, kCopyDataMagic, data);
    shortData.chop(1);
    shortData += 'x'; // the closing NUL replaced
    EXPECT_EQ(test::WhileServing([&] { return SendRaw(name, shortData); }), 0);
    EXPECT_EQ(test::WhileServing([&] { return SendRaw(name, BuildFrame(kCopyDataMessage, kCopyDataMagic, {})); }), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.size(), 1);
}

// Two program processes: the second hands its project to the first and ends.
TEST(SingleInstanceTest, SecondProgramHandsItsProjectToTheFirst)
{
    const QString program = ProgramRun::Program();
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "program not built";
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("First.pnwrt"));
    const QString second = dir.filePath(QStringLiteral("Second.pnwrt"));
    for (const QString& path : {first, second})
        test::WriteProject(path,
                           {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
    const ProgramRun run(dir);
    const QString& user = run.user;
    const QString& runtime = run.runtime;
    const QProcessEnvironment& env = run.env;

    QProcess running;
    running.setProcessEnvironment(env);
    running.start(program, {first});
    ASSERT_TRUE(running.waitForStarted(5000));
    const QString settings = user + QStringLiteral("/Settings.ini");
    auto recent = [&] { return ReadRecentProjects(IniFile(settings), 10); };
    QElapsedTimer clock;
    clock.start();
    while (recent().value(0) != first && clock.elapsed() < 15000)
        QThread::msleep(50);
    ASSERT_EQ(recent().value(0), first);

    QProcess secondStart;
    secondStart.setProcessEnvironment(env);
    secondStart.start(program, {second});
    ASSERT_TRUE(secondStart.waitForFinished(10000));
    EXPECT_EQ(secondStart.exitCode(), 0);
    clock.restart();
    while (recent().value(0) != second && clock.elapsed() < 10000)
        QThread::msleep(50);
    EXPECT_EQ(recent(), QStringList({second, first}));
    EXPECT_EQ(running.state(), QProcess::Running);

    // With a user folder of its own a start is an instance of its own: it opens its project itself.
    const QString otherUser = dir.filePath(QStringLiteral("other user"));
    QDir().mkpath(otherUser);
    QProcessEnvironment otherEnv = env;
    otherEnv.insert(QStringLiteral("PANELWRIGHT_USER_DIR"), otherUser);
    QProcess other;
    other.setProcessEnvironment(otherEnv);
    other.start(program, {first});
    ASSERT_TRUE(other.waitForStarted(5000));
    auto otherRecent = [&] { return ReadRecentProjects(IniFile(otherUser + QStringLiteral("/Settings.ini")), 10); };
    clock.restart();
    while (otherRecent().value(0) != first && clock.elapsed() < 15000)
        QThread::msleep(50);
    EXPECT_EQ(otherRecent().value(0), first);
    EXPECT_EQ(other.state(), QProcess::Running);
    EXPECT_EQ(recent(), QStringList({second, first}));
    // Each instance keeps its socket in the private folder of the runtime folder.
    const QString socketFolder = runtime + QStringLiteral("/Tessel.Panelwright-") + QString::number(::geteuid());
    EXPECT_EQ(QDir(socketFolder).entryList(QDir::System | QDir::NoDotAndDotDot).size(), 2);

    for (QProcess* process : {&running, &other}) {
        process->kill();
        process->waitForFinished(5000);
    }
}

// A start that reaches our running instance but is not taken over (no answer in time, a refusal, a
// connection closed unanswered) ends with a failure status and its reason on the error output: run
// beside, it would open the project a second time once the running instance answers.
TEST(SingleInstanceTest, StartNotTakenOverEndsWithAFailure)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("Hand.pnwrt"));
    test::WriteProject(project,
                       {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
    struct Case {
        const char* name;
        std::function<void(QLocalSocket*)> onFrame; // what the listener does with a whole frame
    } cases[] = {
        {"no answer", [](QLocalSocket*) {}},
        {"answer 0", [](QLocalSocket* socket) { socket->write(QByteArray(4, '\0')); }},
        {"closed", [](QLocalSocket* socket) { socket->abort(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLocalServer listener;
        const QString name = UniqueServerName();
        ASSERT_TRUE(listener.listen(name));
        QObject::connect(&listener, &QLocalServer::newConnection, [&] {
            QLocalSocket* socket = listener.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::readyRead, [socket, &c] {
                if (socket->bytesAvailable() >= kFrameHeaderSize)
                    c.onFrame(socket);
            });
        });
        EXPECT_EQ(test::WhileServing([&] { return AlreadyRunning({project}, name, 2000, 500); }),
                  HandOverResult::Failed);
    }

    // The program itself: a listener of ours that closes the connection unanswered holds the name.
    const QString program = ProgramRun::Program();
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "program not built";
    const ProgramRun run(dir);
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", run.runtime.toLocal8Bit());
    const QString name = SingleInstanceServerName(run.user);
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    ASSERT_FALSE(name.isEmpty());
    QLocalServer listener;
    ASSERT_TRUE(listener.listen(name));
    QObject::connect(&listener, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* socket = listener.nextPendingConnection())
            socket->abort();
    });
    QProcess start;
    start.setProcessEnvironment(run.env);
    start.start(program, {project});
    ASSERT_TRUE(start.waitForStarted(5000));
    const bool ended = test::ServeUntil([&] { return start.state() == QProcess::NotRunning; }, 20000);
    if (!ended) {
        start.kill();
        start.waitForFinished(5000);
    }
    EXPECT_TRUE(ended) << "the start went on as an instance of its own";
    EXPECT_EQ(start.exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(start.readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("did not take ") + project)) << errors.toStdString();
}

TEST(SingleInstanceTest, ServerNameIsPrivateToTheUserAndTheUserFolder)
{
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", savedRuntime); });
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    const QString one = dir.filePath(QStringLiteral("one"));
    const QString two = dir.filePath(QStringLiteral("two"));
    QDir().mkpath(one);
    QDir().mkpath(two);
    QFile::link(one, dir.filePath(QStringLiteral("one-link")));
    const QString nameOne = SingleInstanceServerName(one);
    const QString nameTwo = SingleInstanceServerName(two);
    const QString folder = runtime + QStringLiteral("/Tessel.Panelwright-") + QString::number(::geteuid());
    EXPECT_EQ(QFileInfo(nameOne).path(), folder);
    EXPECT_NE(nameOne, nameTwo);
    // One folder however it is written.
    EXPECT_EQ(SingleInstanceServerName(dir.filePath(QStringLiteral("one-link"))), nameOne);
    EXPECT_EQ(SingleInstanceServerName(one + QStringLiteral("/./")), nameOne);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());

    // Two running instances with different user folders never see each other's hand-overs.
    SingleInstanceServer serverOne, serverTwo;
    ASSERT_TRUE(serverOne.Listen(nameOne));
    ASSERT_TRUE(serverTwo.Listen(nameTwo));
    int restoredOne = 0, restoredTwo = 0;
    QObject::connect(&serverOne, &SingleInstanceServer::RestoreRequested, [&] { ++restoredOne; });
    QObject::connect(&serverTwo, &SingleInstanceServer::RestoreRequested, [&] { ++restoredTwo; });
    EXPECT_EQ(test::WhileServing([&] { return AlreadyRunning({}, nameTwo, 2000); }), HandOverResult::TakenOver);
    QCoreApplication::processEvents();
    EXPECT_EQ(restoredOne, 0);
    EXPECT_EQ(restoredTwo, 1);

    // No runtime folder: a folder of our own in the temporary folder.
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(QFileInfo(SingleInstanceServerName(one)).path(), QDir::cleanPath(QDir::tempPath()) +
                                                                   QStringLiteral("/Tessel.Panelwright-") +
                                                                   QString::number(::geteuid()));
}

TEST(SingleInstanceTest, SocketFolderMustBeAFolderOnlyTheUserCanEnter)
{
    QTemporaryDir dir;
    auto mode = [](const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0u;
    };
    QString why;
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    EXPECT_TRUE(MakePrivateFolder(fresh, &why)) << qPrintable(why);
    EXPECT_EQ(mode(fresh), 0700u);

    const QString open = dir.filePath(QStringLiteral("open"));
    ::mkdir(QFile::encodeName(open).constData(), 0777);
    ::chmod(QFile::encodeName(open).constData(), 0777);
    EXPECT_TRUE(MakePrivateFolder(open, &why)) << qPrintable(why);
    EXPECT_EQ(mode(open), 0700u);

    const QString file = dir.filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_FALSE(MakePrivateFolder(file, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("is not a folder")));

    const QString link = dir.filePath(QStringLiteral("link"));
    QFile::link(fresh, link);
    EXPECT_FALSE(MakePrivateFolder(link, &why));

    if (::geteuid() == 0) {
        const QString foreign = dir.filePath(QStringLiteral("foreign"));
        ::mkdir(QFile::encodeName(foreign).constData(), 0700);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        EXPECT_FALSE(MakePrivateFolder(foreign, &why));
        EXPECT_TRUE(why.contains(QStringLiteral("belongs to another user")));
    }
}

TEST(SingleInstanceTest, OnlyAPeerOfTheSameUserIsAccepted)
{
    struct Case {
        std::optional<uid_t> peer;
        uid_t self;
        bool accepted;
    } cases[] = {
        {1000, 1000, true}, {0, 0, true},     {1001, 1000, false},
        {0, 1000, false},   {1000, 0, false}, {std::nullopt, 1000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSameUserPeer(c.peer, c.self), c.accepted) << (c.peer ? int(*c.peer) : -1) << " " << c.self;

    // A real connection tells the peer's user id.
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_EQ(PeerUserId(pair[0]), std::optional<uid_t>(::geteuid()));
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_EQ(PeerUserId(-1), std::nullopt);
}

// A process of another user (nobody) at the other end: only root can start one.
class OtherUserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "changing the user id needs root";
        ASSERT_TRUE(dir.isValid());
        // Open to nobody: the test stands in for a folder another user can reach.
        ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
        socketPath = dir.filePath(QStringLiteral("s"));
    }
    // Runs body in a child process under user nobody; returns the child's id.
    static pid_t AsNobody(const std::function<int()>& body)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGPIPE, SIG_IGN); // a peer that closes first ends a write, not the child
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            ::_exit(body());
        }
        return child;
    }
    // Serves this process's events until the child ends; its exit code, or -1.
    static int WaitServing(pid_t child, int timeoutMs = 10000)
    {
        int status = 0;
        bool ended = false;
        if (!test::ServeUntil([&] { return ended = ended || ::waitpid(child, &status, WNOHANG) == child; },
                              timeoutMs)) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static sockaddr_un Address(const QByteArray& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        return address;
    }

    QTemporaryDir dir;
    QString socketPath;
};

TEST_F(OtherUserTest, RunningInstanceClosesAConnectionOfAnotherUserUnanswered)
{
    QTemporaryDir projects;
    const QString project = projects.filePath(QStringLiteral("Hand.pnwrt"));
    test::WriteProject(project,
                       {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
    SingleInstanceServer server;
    ASSERT_TRUE(server.Listen(socketPath));
    ::chmod(QFile::encodeName(server.FullServerName()).constData(), 0777);
    int received = 0;
    QObject::connect(&server, &SingleInstanceServer::ProjectFileReceived, [&] { ++received; });
    QObject::connect(&server, &SingleInstanceServer::RestoreRequested, [&] { ++received; });

    const QByteArray path = QFile::encodeName(server.FullServerName());
    const QByteArray frame =
        BuildFrame(kCopyDataMessage, kCopyDataMagic, BuildCopyData({project})) + BuildFrame(kRestoreMessage, 0, {});
    const int code = WaitServing(AsNobody([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = Address(path);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return 3;
        if (::write(fd, frame.constData(), size_t(frame.size())) != frame.size())
            return 0; // already closed
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 5000) <= 0)
            return 4; // neither answered nor closed
        char answer[4];
        return ::read(fd, answer, sizeof answer) > 0 ? 1 : 0;
    }));
    if (code == 2 || code == 3)
        GTEST_SKIP() << "no process of another user here";
    EXPECT_EQ(code, 0) << "1: answered, 4: left open";
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
    EXPECT_EQ(server.ConnectionCount(), 0);
}

TEST_F(OtherUserTest, SecondStartSendsNothingToAListenerOfAnotherUser)
{
    const QByteArray path = QFile::encodeName(socketPath);
    const pid_t squatter = AsNobody([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = Address(path);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
            return 3;
        ::chmod(path.constData(), 0777);
        pollfd incoming{fd, POLLIN, 0};
        if (::poll(&incoming, 1, 10000) <= 0)
            return 5;
        const int connection = ::accept(fd, nullptr, nullptr);
        // Whatever comes is answered 1, as a squatter would, and counted.
        ssize_t total = 0;
        pollfd readable{connection, POLLIN, 0};
        char buffer[512];
        while (::poll(&readable, 1, 2000) > 0) {
            const ssize_t count = ::read(connection, buffer, sizeof buffer);
            if (count <= 0)
                break;
            total += count;
            const char one[4] = {1, 0, 0, 0};
            (void)!::write(connection, one, sizeof one);
        }
        return total == 0 ? 0 : 1;
    });
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(socketPath) && clock.elapsed() < 5000)
        QThread::msleep(10);
    HandOverResult result = HandOverResult::TakenOver;
    if (QFileInfo::exists(socketPath))
        result = AlreadyRunning({QStringLiteral("/tmp/secret.pnwrt")}, socketPath, 2000);
    const int code = WaitServing(squatter);
    if (code == 2 || code == 3)
        GTEST_SKIP() << "no process of another user here";
    EXPECT_EQ(result, HandOverResult::NoInstance);
    EXPECT_EQ(code, 0) << "1: the squatter received bytes";
}

TEST(SingleInstanceTest, HalfSentFrameIsDroppedAfterItsTimeAndConnectionsAreFew)
{
    SingleInstanceServer server;
    const QString name = UniqueServerName();
    ASSERT_TRUE(server.Listen(name));

    QLocalSocket half;
    half.connectToServer(name);
    ASSERT_TRUE(half.waitForConnected(1000));
    half.write(BuildFrame(kCopyDataMessage, kCopyDataMagic, BuildCopyData({QStringLiteral("a.pnwrt")})).left(20));
    half.flush();
    test::ServeUntil([&] { return server.ConnectionCount() == 1; }, 1000);
    EXPECT_EQ(server.ConnectionCount(), 1);
    // A timer of the frame's time started along with the clock shows how late this machine fires one:
    // the reference for the upper limit, so that a loaded machine does not fail the test.
    QElapsedTimer clock;
    clock.start();
    qint64 waited = -1, reference = -1;
    QObject::connect(&half, &QLocalSocket::disconnected, [&] { waited = clock.elapsed(); });
    QTimer::singleShot(kFrameTimeoutMs, [&] { reference = clock.elapsed(); });
    test::ServeUntil([&] { return waited >= 0 && reference >= 0; }, 5 * kFrameTimeoutMs);
    EXPECT_EQ(half.state(), QLocalSocket::UnconnectedState);
    ASSERT_GE(waited, 0);
    EXPECT_GE(waited, kFrameTimeoutMs - 200);
    EXPECT_LE(waited, reference + 1000);
    EXPECT_EQ(server.ConnectionCount(), 0);
    EXPECT_TRUE(half.readAll().isEmpty()); // dropped without an answer

    // Connections beyond the few allowed are closed at once; the first ones stay until their time.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 10; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(name);
    }
    auto closed = [&] {
        return std::count_if(idle.begin(), idle.end(),
                             [](const auto& s) { return s->state() == QLocalSocket::UnconnectedState; });
    };
    test::ServeUntil([&] { return closed() == 10 - kMaxConnections; }, 1500);
    EXPECT_EQ(closed(), 10 - kMaxConnections);
    EXPECT_EQ(server.ConnectionCount(), kMaxConnections);
    test::ServeUntil([&] { return closed() == 10; }, kFrameTimeoutMs + 1500);
    EXPECT_EQ(server.ConnectionCount(), 0);
    EXPECT_EQ(test::WhileServing([&] { return AlreadyRunning({}, name, 2000); }), HandOverResult::TakenOver);
}

// A running instance that serves its most connections closes a new one at once: the start tries
// again for a while and then says that the program is busy, not how the socket ended.
TEST(SingleInstanceTest, StartToAnInstanceFloodedWithIdleConnectionsSaysItIsBusy)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("Hand.pnwrt"));
    test::WriteProject(project,
                       {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
    SingleInstanceServer server;
    const QString name = UniqueServerName();
    ASSERT_TRUE(server.Listen(name));
    int opened = 0;
    QObject::connect(&server, &SingleInstanceServer::ProjectFileReceived, [&] { ++opened; });
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < kMaxConnections; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(name);
    }
    ASSERT_TRUE(test::ServeUntil([&] { return server.ConnectionCount() == kMaxConnections; }, 2000));

    const CapturedWarnings warnings;
    // Shorter than the idle connections' time: the flood lasts the whole wait.
    EXPECT_EQ(test::WhileServing([&] { return AlreadyRunning({project}, name, 1000, kFrameTimeoutMs / 2); }),
              HandOverResult::Failed);
    const QString text = warnings.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("did not take ") + project +
                              QStringLiteral(" over: it is busy with "
                                             "other connections")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Remote closed"))) << text.toStdString();
    EXPECT_EQ(opened, 0);

    // Once the flood has had its time, the start goes through.
    EXPECT_TRUE(test::ServeUntil([&] { return server.ConnectionCount() == 0; }, kFrameTimeoutMs * 3));
    EXPECT_EQ(test::WhileServing([&] { return AlreadyRunning({project}, name); }), HandOverResult::TakenOver);
    test::ServeUntil([&] { return opened == 1; }, 1000);
    EXPECT_EQ(opened, 1);
}

// Two starts at the same moment, or half a second apart: the later one finds the earlier one
// listening (or waits to look until it does) and hands its project over; one instance opens both.
TEST(SingleInstanceTest, StartsThatOverlapMakeOneInstanceThatOpensBothProjects)
{
    const QString program = ProgramRun::Program();
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "program not built";
    for (const int apartMs : {0, 500}) {
        SCOPED_TRACE(apartMs);
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("First.pnwrt"));
        const QString second = dir.filePath(QStringLiteral("Second.pnwrt"));
        for (const QString& path : {first, second})
            test::WriteProject(
                path, {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
        const ProgramRun run(dir);
        QProcess starts[2];
        const QString projects[2] = {first, second};
        for (int i = 0; i < 2; ++i) {
            starts[i].setProcessEnvironment(run.env);
            starts[i].start(program, {projects[i]});
            ASSERT_TRUE(starts[i].waitForStarted(5000));
            if (i == 0 && apartMs > 0)
                QThread::msleep(apartMs);
        }
        const auto cleanUp = qScopeGuard([&] {
            for (QProcess& start : starts) {
                start.kill();
                start.waitForFinished(5000);
            }
        });
        auto ended = [&](int i) { return starts[i].state() == QProcess::NotRunning; };
        const bool oneEnded = test::ServeUntil([&] { return ended(0) || ended(1); }, 40000);
        ASSERT_TRUE(oneEnded) << "two instances run";
        const int gone = ended(0) ? 0 : 1;
        EXPECT_EQ(starts[gone].exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(starts[gone].exitCode(), 0) << starts[gone].readAllStandardError().toStdString();
        // The instance opens both projects in turn and goes on running.
        auto recent = [&] { return ReadRecentProjects(IniFile(run.user + QStringLiteral("/Settings.ini")), 10); };
        auto both = [&] {
            QStringList list = recent();
            list.sort();
            return list == QStringList({first, second});
        };
        EXPECT_TRUE(test::ServeUntil(both, 30000)) << recent().join(u' ').toStdString();
        EXPECT_FALSE(ended(1 - gone));
        const QString socketFolder =
            run.runtime + QStringLiteral("/Tessel.Panelwright-") + QString::number(::geteuid());
        EXPECT_EQ(QDir(socketFolder).entryList(QDir::System | QDir::NoDotAndDotDot).size(), 1);
    }
}

} // namespace
