// Where the keys go in a real window system (an X server with a window manager, Qt's xcb platform):
// the start-up update check finds no network and its notice slides in over the window, which must
// keep the keys the user types. The entry real_window_keys runs these under bench/real_window.sh;
// on other platforms they are skipped, as only a window manager decides which window is active.
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"
#include "online/HttpStub.h"

#include "editor/CodeView.h"
#include "model/files/CopyFolder.h"
#include "platform/FakeDialogs.h"
#include "platform/IniFile.h"
#include "shell/AppFonts.h"
#include "shell/CodePanels.h"
#include "shell/MainWindow.h"
#include "shell/TipOfDay.h"
#include "shell/UpdateCheck.h"
#include "shell/UpdateNotice.h"
#include "shell/online/UpdateInfo.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace pw;

namespace {

class RealWindowKeys : public ::testing::Test, public test::ShellTestFolder {
public:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a window manager (bench/real_window.sh)";
        // The start-up check is on, and its address refuses the connection: no network.
        IniFile versions;
        versions.WriteString("UPDATE_VERSION", "Version", "2.6.0.0");
        versions.WriteString("UPDATE_URL", "URL", test::HttpStub::RefusedUrl(QStringLiteral("/setup.inf")).toString());
        versions.Save(user + "/UpdateVersion.ini");
        IniFile settings;
        settings.WriteString("frmOptions", "cb_auto_updates_Checked", "True");
        settings.Save(user + "/Settings.ini");
        RegisterBundledFonts();
    }

    // Keys as the X server sends them: to the window it gave the focus, which Qt follows.
    static void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        if (QWindow* focus = QGuiApplication::focusWindow())
            QTest::keyClick(focus, key, modifiers);
        QApplication::processEvents();
    }

    // The notice, while shown, lies within the area the desktop's panels leave, but for the one
    // step of the slide the window manager may still be making (it may move the window before it
    // takes the new size).
    static bool WithinTheScreen(const UpdateNotice& notice)
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect shown = notice.geometry();
        return notice.isHidden() || (available.contains(shown.topLeft()) && shown.bottom() <= available.bottom() + 6);
    }

    // What the window manager is told of the window's keyboard input (ICCCM's WM_HINTS), as xprop
    // reads it from the X server: a window manager gives a window clicked on the keys only when
    // it says it accepts them.
    static QString InputHint(const QWidget& window)
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("WM_HINTS")});
        xprop.waitForFinished(5000);
        for (const QString& line : QString::fromLocal8Bit(xprop.readAllStandardOutput()).split(u'\n'))
            if (line.contains(QLatin1String("input")))
                return line.trimmed();
        return {};
    }

    ScopedFakeDialogs dialogs;
};

TEST_F(RealWindowKeys, TheUpdateNoticeAtStartLeavesTheKeysToTheMainWindow)
{
    const QString source = work.filePath(QStringLiteral("Thermostat"));
    ASSERT_TRUE(CopyFolder(QStringLiteral(PW_DATA_DIR "/Examples/Thermostat"), source, QStringLiteral("*.*")));
    const QString projectFile = source + QStringLiteral("/Thermostat.pnwrt");
    test::WindowUnderTest window;
    window.settings().GenerateCodeOnSave = false;
    // No tip of the day: the user reads it first, and it would rightly have the keys.
    WriteShowTipsOnStartup(window.programSettings(), false);
    window.FirstShow({projectFile});
    ASSERT_EQ(window.project().ProjectFileName(), projectFile);
    UpdateNotice* notice = window.updateCheck().notice();
    ASSERT_TRUE(notice);
    ASSERT_TRUE(test::ServeUntil(
        [&] { return notice->isVisible() && notice->SlidingIn() && !notice->Sliding() && window.isActiveWindow(); },
        10000))
        << "notice shown " << notice->isVisible() << ", main window active " << window.isActiveWindow()
        << ", notice active " << notice->isActiveWindow() << ", active "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none")
        << ", focus window "
        << (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName().toStdString() : "none");
    EXPECT_EQ(notice->updateInfoLabel()->text(), NotOnlineText(QStringLiteral("Connection refused")));
    // A while later the window still has them: nothing took them back.
    test::ServeUntil([] { return false; }, 300);
    EXPECT_TRUE(window.isActiveWindow());
    EXPECT_FALSE(notice->isActiveWindow());
    EXPECT_TRUE(WithinTheScreen(*notice));
    // A click on the notice leaves the keys where they are: it takes none.
    EXPECT_EQ(InputHint(*notice), QStringLiteral("Client accepts input or input focus: False"));
    EXPECT_EQ(InputHint(window), QStringLiteral("Client accepts input or input focus: True"));

    // The user types in the User Code panel and saves with Ctrl+S.
    CodeView* editor = window.codePanels().SrcEditorView();
    window.codePanels().ActivateUserCode();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), editor);
    editor->moveCursor(QTextCursor::End);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Slash, Qt::Key_Slash, Qt::Key_Q})
        Type(key);
    EXPECT_EQ(window.project().SrcEditor().Lines.value(window.project().SrcEditor().Lines.size() - 1),
              QStringLiteral("//q"));
    ASSERT_TRUE(window.project().IsModified());
    Type(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window.project().IsModified());
    EXPECT_TRUE(test::ReadBytes(window.project().EventsFileName(projectFile)).endsWith("//q\r\n"));

    // A click on its "X": the notice slides out within the screen and is gone, and the keys stay.
    QTest::mouseClick(notice->CloseButton(), Qt::LeftButton);
    QRect outside;
    ASSERT_TRUE(test::ServeUntil(
        [&] {
            if (!WithinTheScreen(*notice) && outside.isNull())
                outside = notice->geometry();
            return notice->isHidden() && !notice->Sliding() && window.isActiveWindow();
        },
        10000))
        << "notice shown " << notice->isVisible() << ", main window active " << window.isActiveWindow();
    EXPECT_TRUE(outside.isNull()) << outside.x() << "," << outside.y() << " " << outside.width() << "x"
                                  << outside.height();
    ASSERT_EQ(QApplication::focusWidget(), editor);
    for (const Qt::Key key : {Qt::Key_W})
        Type(key);
    EXPECT_EQ(window.project().SrcEditor().Lines.value(window.project().SrcEditor().Lines.size() - 1),
              QStringLiteral("//qw"));
    Type(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window.project().IsModified());
}

} // namespace
