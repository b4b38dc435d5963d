// The window and its messages on a small screen. These cases run in entries of their own whose
// offscreen screen is a laptop's 1366 x 768, 1920 x 1080 at a scale of 1.5, 1280 x 720, or the
// laptop's at 144 dpi (tests/CMakeLists): the main window opens inside the screen's available
// area with its status bar in sight, and comes back inside it from a place kept on a larger
// screen; Project Settings with its advanced pages stays on the screen with OK and Cancel in
// sight; the update notice rests on the screen and steps aside for a dialog; and Generate Code on
// a project of 64 screens whose objects lie off a 128 x 64 display shows its message in a box
// that stays on the screen, its buttons in sight.
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"
#include "online/HttpStub.h"

#include "model/objects/DisplayObjects.h"
#include "dialogs/DialogTestSupport.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/QtDialogs.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "shell/AppFonts.h"
#include "shell/CompileCommands.h"
#include "shell/MainWindow.h"
#include "shell/UpdateCheck.h"
#include "shell/UpdateNotice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <iostream>

using namespace pw;

namespace {

QRect Available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QRect GlobalRect(const QWidget* widget)
{
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

class SmallScreen : public ::testing::Test, protected test::ShellTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        RegisterBundledFonts();
        // Only a screen that cannot hold the window's default size tells anything.
        ASSERT_LT(Available().width(), 1500) << "run these cases through their ctest entries";
    }
};

std::string Describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A picture to be looked at, named after the screen's area and scale:
// "small_screen_911x512x1.5_main.png".
void SaveShot(QWidget& window, const char* what)
{
    const QRect available = Available();
    window.grab().save(QStringLiteral(PW_TEST_BINARY_DIR "/small_screen_%1x%2x%3_%4.png")
                           .arg(available.width())
                           .arg(available.height())
                           .arg(QGuiApplication::primaryScreen()->devicePixelRatio())
                           .arg(QLatin1String(what)));
}

void ExpectWithinTheScreen(const MainWindow& window)
{
    const QRect available = Available();
    EXPECT_TRUE(available.contains(window.frameGeometry())) << Describe(window.frameGeometry());
    EXPECT_TRUE(available.contains(GlobalRect(window.statusBar()))) << Describe(GlobalRect(window.statusBar()));
}

TEST_F(SmallScreen, MainWindowOpensWithinTheScreen)
{
    test::WindowUnderTest window;
    window.FirstShow({project});
    QApplication::processEvents();
    ASSERT_TRUE(window.project().IsProjectOpen());
    ExpectWithinTheScreen(window);
    SaveShot(window, "main");
    window.ActivateWelcomePanel();
    test::Settle();
    SaveShot(window, "welcome");
}

// Quit on a 1366 x 768 screen where the window filled the screen's area, start again here.
TEST_F(SmallScreen, MainWindowComesBackWithinTheScreenFromALargerOne)
{
    {
        test::WindowUnderTest window;
        window.FirstShow({project});
        window.setGeometry(4, 30, 1358, 734);
        test::Settle();
        ASSERT_TRUE(window.close());
    }
    test::WindowUnderTest window;
    window.FirstShow({});
    test::Settle();
    ExpectWithinTheScreen(window);
}

// Through the window's command, its advanced pages opened with their button: the dialog stays on
// the screen with OK and Cancel in sight, the pages scrolling what does not fit; opened again, it
// comes back expanded at the size and place it was left, still on the screen.
TEST_F(SmallScreen, ProjectSettingsWithAdvancedSettingsStaysWithinTheScreen)
{
    test::WindowUnderTest window;
    window.FirstShow({project});
    window.settings().GenerateCodeOnSave = false;
    const QRect available = Available();
    for (const char* opening : {"first", "again"}) {
        SCOPED_TRACE(opening);
        bool seen = false;
        test::whenModal<OptionsDialog>([&](OptionsDialog* dialog) {
            seen = true;
            if (dialog->pages()->isHidden())
                dialog->findChild<QToolButton*>(QStringLiteral("AdvSettingsBTN"))->click();
            test::Settle();
            SaveShot(*dialog, "settings");
            EXPECT_TRUE(dialog->pages()->isVisible());
            EXPECT_TRUE(available.contains(dialog->frameGeometry())) << Describe(dialog->frameGeometry());
            for (const char* name : {"Ok_btn", "CancelBtn"}) {
                auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
                EXPECT_TRUE(button->isVisible()) << name;
                EXPECT_TRUE(available.contains(GlobalRect(button))) << name << " " << Describe(GlobalRect(button));
            }
            dialog->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
        });
        window.windowActions().UpdateActions();
        window.windowActions().Action(QStringLiteral("actProjectSettings"))->trigger();
        ASSERT_TRUE(seen);
    }
    EXPECT_FALSE(window.project().IsModified());
}

// The start-up check finds no network: its notice rests inside the screen, goes while Project
// Settings is up and comes back when it closes.
TEST_F(SmallScreen, UpdateNoticeStaysOnTheScreenAndOutOfADialogsWay)
{
    IniFile versions;
    versions.WriteString("UPDATE_VERSION", "Version", "2.6.0.0");
    versions.WriteString("UPDATE_URL", "URL", test::HttpStub::RefusedUrl(QStringLiteral("/setup.inf")).toString());
    versions.Save(user + "/UpdateVersion.ini");
    IniFile settings(user + "/Settings.ini");
    settings.WriteString("frmOptions", "cb_auto_updates_Checked", "True");
    settings.Save(user + "/Settings.ini");

    test::WindowUnderTest window;
    window.FirstShow({project});
    UpdateNotice* notice = window.updateCheck().notice();
    ASSERT_TRUE(notice);
    ASSERT_TRUE(
        test::ServeUntil([&] { return notice->isVisible() && notice->SlidingIn() && !notice->Sliding(); }, 10000));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(notice->frameGeometry())) << Describe(notice->frameGeometry());

    bool seen = false, stepsAside = false;
    test::whenModal<OptionsDialog>([&](OptionsDialog* dialog) {
        seen = true;
        stepsAside = test::ServeUntil([&] { return !notice->isVisible(); }, 10000);
        dialog->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    });
    window.windowActions().UpdateActions();
    window.windowActions().Action(QStringLiteral("actProjectSettings"))->trigger();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(stepsAside);
    EXPECT_TRUE(test::ServeUntil([&] { return notice->isVisible(); }, 10000));
    EXPECT_TRUE(screen.contains(notice->frameGeometry())) << Describe(notice->frameGeometry());
}

// Screens of 100 objects laid out for a 240 x 128 display (as the bench project has them) on a
// 128 x 64 display: most of each screen's objects lie beyond its edges.
QString WriteShrunkLargeProject(const QString& path)
{
    test::ProjectOnTarget made(
        path, {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
    Project& project = made.project;
    const ObjectKind kinds[] = {ObjectKind::Button, ObjectKind::Label, ObjectKind::Box, ObjectKind::Circle};
    for (int s = 0; s < 64; ++s) {
        auto screen = std::make_unique<TMyScreen>(project.displayContext());
        screen->Name = QStringLiteral("Screen%1").arg(s + 1);
        screen->Diagram->Name = QStringLiteral("Diagram%1").arg(s + 1);
        screen->Diagram->AddLayer(QStringLiteral("Layer0"));
        for (int i = 0; i < 100; ++i) {
            auto control = CreateDisplayObject(kinds[i % 4], *project.displayContext());
            control->Name = QStringLiteral("Object%1_%2").arg(s).arg(i);
            if (auto* block = dynamic_cast<Block*>(control.get()))
                block->SetBounds((i % 10) * 22, (i / 10) * 11, block->Width(), block->Height());
            screen->Diagram->AddControl(std::move(control));
        }
        project.AdoptScreen(std::move(screen));
    }
    project.files().SaveProject(path, false, false);
    return path;
}

struct SeenBox {
    QString text;
    QRect frame;
    QList<QRect> buttons;
};

// Every message box shown while it lives: what it says, where it stands and where its buttons are;
// each is then answered with its default button (or its first).
class BoxWatcher {
public:
    BoxWatcher()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || m_answered.contains(box))
                return;
            m_answered << box;
            SeenBox seen{box->text(), box->frameGeometry(), {}};
            for (QAbstractButton* button : box->buttons())
                if (button->isVisible())
                    seen.buttons << GlobalRect(button);
            Seen << seen;
            QAbstractButton* answer = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
            if (answer)
                answer->click();
        });
        m_timer.start();
    }
    QList<SeenBox> Seen;

private:
    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_answered;
};

TEST_F(SmallScreen, OutsideTheDisplayMessageStaysOnTheScreen)
{
    const QString path = WriteShrunkLargeProject(work.filePath(QStringLiteral("Shrunk.pnwrt")));
    QtDialogs shown;
    SetDialogs(&shown);
    const auto restore = qScopeGuard([] { SetDialogs(nullptr); });
    test::WindowUnderTest window;
    window.FirstShow({path});
    ASSERT_EQ(window.project().Screens().size(), 64u);
    window.settings().QuietCodeGeneration = true;

    BoxWatcher boxes;
    QElapsedTimer clock;
    clock.start();
    window.compile().GenerateCode();
    std::cout << "Generate Code with its messages: " << clock.elapsed() << " ms\n";

    const QRect available = Available();
    const SeenBox* outside = nullptr;
    for (const SeenBox& box : boxes.Seen) {
        if (box.text.contains(QStringLiteral("outside the 128x64 display")))
            outside = &box;
        EXPECT_TRUE(available.contains(box.frame)) << box.text.left(200).toStdString();
        EXPECT_FALSE(box.buttons.isEmpty());
        for (const QRect& button : box.buttons)
            EXPECT_TRUE(available.contains(button)) << box.text.left(200).toStdString();
    }
    ASSERT_NE(outside, nullptr);
    // Each screen names a few of its objects and counts the rest.
    EXPECT_TRUE(outside->text.contains(QStringLiteral("Screen64: Object63_")));
    EXPECT_TRUE(outside->text.contains(QRegularExpression(QStringLiteral("\nand \\d+ more on Screen64\n"))));
    EXPECT_LE(outside->text.count(u'\n'), 2 * 64 + 4);
}

} // namespace
