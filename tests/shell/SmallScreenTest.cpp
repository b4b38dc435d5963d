// The window and its messages on a small screen. These cases run in entries of their own whose
// offscreen screen is a laptop's 1366 x 768, or 1920 x 1080 at a scale of 1.5 (tests/CMakeLists):
// the main window opens inside the screen's available area with its status bar in sight, and
// Generate Code on a project of 64 screens whose objects lie off a 128 x 64 display shows its
// message in a box that stays on the screen, its buttons in sight.
#include "ShellTestSupport.h"

#include "model/objects/DisplayObjects.h"
#include "dialogs/QtDialogs.h"
#include "platform/Dialogs.h"
#include "shell/AppFonts.h"
#include "shell/CompileCommands.h"
#include "shell/MainWindow.h"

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
#include <QTimer>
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

TEST_F(SmallScreen, MainWindowOpensWithinTheScreen)
{
    MainWindow window;
    window.FirstShow({project});
    QApplication::processEvents();
    ASSERT_TRUE(window.project().IsProjectOpen());
    const QRect available = Available();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " " << window.frameGeometry().width()
        << "x" << window.frameGeometry().height();
    EXPECT_TRUE(available.contains(GlobalRect(window.statusBar())));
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
    MainWindow window;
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
    window.project().MarkSaved();
}

} // namespace
