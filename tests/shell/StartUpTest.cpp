// The start behind the splash, offscreen: a bad board file and a custom object that does not read
// are told in one box, shown only once the splash is gone, so that nothing hides it.
#include "ShellTestSupport.h"

#include "platform/FakeDialogs.h"
#include "shell/MainWindow.h"
#include "shell/Splash.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// Records, with each message, the windows that stay on top of others and are visible then.
class WindowStackDialogs : public FakeDialogs {
public:
    QList<QStringList> onTopWhenShown;

    void ShowErrorDialog(const QString& i, const QString& c, const QString& d) override
    {
        onTopWhenShown.append(VisibleOnTop());
        FakeDialogs::ShowErrorDialog(i, c, d);
    }
    int MessageBox(const QString& text, MsgIcon icon, MsgButtons buttons) override
    {
        onTopWhenShown.append(VisibleOnTop());
        return FakeDialogs::MessageBox(text, icon, buttons);
    }

private:
    static QStringList VisibleOnTop()
    {
        QStringList names;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                names.append(w->objectName());
        return names;
    }
};

TEST(StartUp, FilesThatFailAreToldInOneBoxAfterTheSplashHasGone)
{
    test::ShellTestFolder folder;
    const QString badBoard = folder.user + QStringLiteral("/Board Defs/Broken.xml");
    const QString badObject = folder.user + QStringLiteral("/Libs/dlib_Default/Broken.vto");
    for (const QString& path : {badBoard, badObject}) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<not what it should be");
    }
    WindowStackDialogs dialogs;
    SetDialogs(&dialogs);

    auto splash = std::make_unique<SplashScreen>();
    splash->show();
    ASSERT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QPointer<SplashScreen> watched = splash.get();
    auto window = CreateMainWindowBehindSplash(std::move(splash));
    SetDialogs(nullptr);

    EXPECT_TRUE(watched.isNull());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.onTopWhenShown, QList<QStringList>{QStringList{}});
    const auto& box = dialogs.shown[0];
    EXPECT_EQ(box.kind, FakeDialogs::Kind::Error);
    EXPECT_EQ(box.instruction, QStringLiteral("Some files could not be read at start-up."));
    EXPECT_TRUE(box.content.contains(QDir::toNativeSeparators(badBoard))) << box.content.toStdString();
    EXPECT_TRUE(box.content.contains(QDir::toNativeSeparators(badObject))) << box.content.toStdString();
    EXPECT_TRUE(box.content.startsWith(QStringLiteral("Error occurred during loading boards")))
        << box.content.toStdString();
}

} // namespace
