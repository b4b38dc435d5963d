// The single-instance hand-over: the payload, the receiver's checks and answers in one process,
// and two real program processes handing a project over.
#include "ShellTestSupport.h"

#include "platform/IniFile.h"
#include "shell/RecentProjects.h"
#include "shell/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QDir>
#include <future>
#include <gtest/gtest.h>

using namespace pw;

namespace {

QString UniqueServerName()
{
    return QStringLiteral("pw-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch());
}

// Runs a blocking client call on another thread while this thread serves the socket.
template <typename F>
auto WhileServing(F&& call)
{
    auto result = std::async(std::launch::async, std::forward<F>(call));
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return result.get();
}

qint32 SendRaw(const QString& server, const QByteArray& frame)
{
    QLocalSocket socket;
    socket.connectToServer(server);
    if (!socket.waitForConnected(2000))
        return -2;
    return SendFrame(socket, frame, 2000);
}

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
    test::WriteProject(project, {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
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
    EXPECT_FALSE(AlreadyRunning({project}, name + QStringLiteral("-none"), 500));

    EXPECT_TRUE(WhileServing([&] { return AlreadyRunning({project, upper}, name); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], project);
    EXPECT_EQ(restored, 1);

    // Without parameters only the restore request goes over.
    EXPECT_TRUE(WhileServing([&] { return AlreadyRunning({}, name); }));
    EXPECT_EQ(restored, 2);

    // Taken over but not opened: another extension's case, a missing file.
    EXPECT_TRUE(WhileServing([&] { return AlreadyRunning({upper}, name); }));
    EXPECT_TRUE(WhileServing([&] { return AlreadyRunning({dir.filePath(QStringLiteral("No.pnwrt"))}, name); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.size(), 1);

    // A wrong number or a length that does not match the data is answered 0 and not opened.
    const QByteArray data = BuildCopyData({project});
    EXPECT_EQ(WhileServing([&] { return SendRaw(name, BuildFrame(kCopyDataMessage, 0x12345678, data)); }), 0);
    QByteArray shortData = BuildFrame(kCopyDataMessage, kCopyDataMagic, data);
    shortData.chop(1);
    shortData += 'x';  // the closing NUL replaced
    EXPECT_EQ(WhileServing([&] { return SendRaw(name, shortData); }), 0);
    EXPECT_EQ(WhileServing([&] { return SendRaw(name, BuildFrame(kCopyDataMessage, kCopyDataMagic, {})); }), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.size(), 1);
}

// Two program processes: the second hands its project to the first and ends.
TEST(SingleInstanceTest, SecondProgramHandsItsProjectToTheFirst)
{
    const QString program = QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/../src/shell/panelwright");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "program not built";
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("First.pnwrt"));
    const QString second = dir.filePath(QStringLiteral("Second.pnwrt"));
    for (const QString& path : {first, second})
        test::WriteProject(path, {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
    const QString user = dir.filePath(QStringLiteral("user"));
    QDir().mkpath(user);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PANELWRIGHT_USER_DIR"), user);
    // A user name of its own, so that the test's instances meet only each other.
    env.insert(QStringLiteral("USER"), QStringLiteral("pwtest%1").arg(QCoreApplication::applicationPid()));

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

    running.kill();
    running.waitForFinished(5000);
}

} // namespace
