// The main window offscreen as the receiving end of the hand-over: a project handed over while a
// modal dialog is up waits until the dialog has closed, the dialog kept in front of the window that
// comes forward, and a crowd of idle connections leaves the window responsive.
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "dialogs/DialogTestSupport.h"

#include "dialogs/OptionsDialog.h"
#include "dialogs/QtDialogs.h"
#include "platform/FakeDialogs.h"
#include "shell/HandOver.h"
#include "shell/MainWindow.h"
#include "shell/SingleInstance.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <functional>
#include <future>
#include <gtest/gtest.h>

using namespace pw;

namespace {

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        user = work.filePath(QStringLiteral("user"));
        QDir().mkpath(user);
        qputenv("PANELWRIGHT_USER_DIR", user.toLocal8Bit());
        first = work.filePath(QStringLiteral("First.pnwrt"));
        second = work.filePath(QStringLiteral("Second.pnwrt"));
        test::WriteProject(first,
                           {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
        test::WriteProject(second,
                           {QStringLiteral("quillC PRO for PIC"), QStringLiteral("T6963C"), QStringLiteral("240x128")});
        serverName = work.filePath(QStringLiteral("instance"));
        ASSERT_TRUE(server.Listen(serverName));
        window = std::make_unique<test::WindowUnderTest>();
        window->handOver().AcceptHandOvers(server);
        window->FirstShow({first});
        ASSERT_EQ(window->project().ProjectFileName(), first);
    }
    void TearDown() override { window.reset(); }

    // A second start handing `path` over, served from whatever event loop runs now.
    bool HandOver(const QString& path)
    {
        return test::WhileServing([&] { return AlreadyRunning({path}, serverName, 3000); }) ==
               HandOverResult::TakenOver;
    }

    QTemporaryDir work;
    QString user, first, second, serverName;
    ScopedFakeDialogs dialogs;
    SingleInstanceServer server;
    std::unique_ptr<MainWindow> window;
};

TEST_F(HandOverTest, ProjectHandedOverUnderAModalDialogOpensWhenTheDialogHasClosed)
{
    const QByteArray secondBytes = test::ReadBytes(second);
    // The second project's settings as it opens on its own.
    window->project().files().OpenProject(second);
    const std::string controller = window->project().target().ShownController.toStdString();
    ASSERT_EQ(controller, "T6963C");
    const std::string size = window->project().target().DisplaySize.toStdString();
    QtDialogs realDialogs; // the message box is a real one here
    struct Case {
        const char* name;
        const char* dialogClass;
        std::function<void()> showDialog;
    } cases[] = {
        {"Project Settings", "pw::OptionsDialog",
         [&] { window->windowActions().Action(QStringLiteral("actProjectSettings"))->trigger(); }},
        {"message box", "QMessageBox",
         [&] {
             SetDialogs(&realDialogs);
             dmDialogs().MessageBox(QStringLiteral("Note"), MsgIcon::Information, MsgButtons::Ok);
             SetDialogs(&dialogs.fake);
         }},
        {"file dialog", "QFileDialog",
         [&] { window->windowActions().Action(QStringLiteral("actOpenProject"))->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->project().files().OpenProject(first);
        ASSERT_EQ(window->project().ProjectFileName(), first);
        window->windowActions().UpdateActions();
        QString seenClass;
        bool takenOver = false;
        QString openUnderDialog;
        bool dialogInFront = false;
        test::whenModal<QDialog>([&](QDialog* dialog) {
            seenClass = QString::fromLatin1(dialog->metaObject()->className());
            takenOver = HandOver(second);
            // Let the waiting hand-over look a few times.
            test::ServeUntil([] { return false; }, 300);
            openUnderDialog = window->project().ProjectFileName();
            // The window came to the front with the dialog before it: the user sees what the
            // hand-over waits for and can answer it.
            dialogInFront = QApplication::activeWindow() == dialog;
            dialog->reject(); // Cancel
        });
        // Opening the new project closes the old one, whose save question comes after the dialog.
        dialogs.fake.clear();
        dialogs.fake.answers = {mrNo};
        c.showDialog();
        ASSERT_EQ(seenClass.toStdString(), c.dialogClass);
        EXPECT_TRUE(takenOver);
        EXPECT_EQ(openUnderDialog.toStdString(), first.toStdString());
        EXPECT_TRUE(dialogInFront);
        EXPECT_TRUE(test::ServeUntil([&] { return window->project().ProjectFileName() == second; }, 3000));
        EXPECT_TRUE(window->handOver().PendingHandOvers().isEmpty());
        for (const FakeDialogs::Shown& shown : dialogs.fake.shown)
            EXPECT_EQ(shown.instruction.toStdString(), "Save First ?");
        // The new project keeps its own settings: the closed dialog's Cancel did not reach it.
        EXPECT_EQ(window->project().target().ShownController.toStdString(), controller);
        EXPECT_EQ(window->project().target().DisplaySize.toStdString(), size);
        EXPECT_FALSE(window->project().IsModified());
        EXPECT_EQ(test::ReadBytes(second), secondBytes);
    }
}

TEST_F(HandOverTest, HundredIdleConnectionsLeaveTheWindowResponsive)
{
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    int connected = 0;
    for (int i = 0; i < 100; ++i) {
        auto* socket = idle.emplace_back(std::make_unique<QLocalSocket>()).get();
        QObject::connect(socket, &QLocalSocket::connected, [socket, &connected] {
            ++connected;
            socket->write(QByteArray(6, '\x4A')); // half a header, never finished
        });
    }
    // The event loop keeps turning: a 10 ms tick is never held up for long.
    qint64 longestGap = 0, last = 0;
    int maxConnections = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - last);
        last = clock.elapsed();
        maxConnections = std::max(maxConnections, server.ConnectionCount());
    });
    tick.start();
    // How long this machine holds the tick up now, with no client at all: the reference for the
    // limit below, so that a loaded machine does not fail the test.
    test::ServeUntil([] { return false; }, 200);
    const qint64 referenceGap = longestGap;
    longestGap = 0;
    for (auto& socket : idle)
        socket->connectToServer(serverName);
    EXPECT_TRUE(test::ServeUntil([&] { return connected == 100; }, kFrameTimeoutMs * 5));
    test::ServeUntil([] { return false; }, 300);
    // A connection waited for would hold the loop for the whole frame timeout (2 s); without that
    // the gaps stay near the reference.
    EXPECT_LT(longestGap, std::min<qint64>(kFrameTimeoutMs * 3 / 4 + 4 * referenceGap, kFrameTimeoutMs - 1))
        << "reference gap " << referenceGap << " ms";
    EXPECT_LE(maxConnections, kMaxConnections);

    // Once the idle ones have had their time, a second start is served as usual.
    EXPECT_TRUE(test::ServeUntil([&] { return server.ConnectionCount() == 0; }, kFrameTimeoutMs * 5));
    EXPECT_TRUE(HandOver(second));
    EXPECT_TRUE(test::ServeUntil([&] { return window->project().ProjectFileName() == second; }, 3000));
}

} // namespace
