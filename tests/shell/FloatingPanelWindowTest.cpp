// Floating panels come back above the main window: a layout with floating panels, saved and kept
// at closing, is shown again by the next start and by Set Layout with each floating panel a window
// of the main window's own, put on the screen after the main window (a window manager stacks a
// panel shown before its main window as a stranger, below it).
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "platform/FakeDialogs.h"
#include "shell/MainWindow.h"
#include "shell/WindowFrame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QWindow>
#include <gtest/gtest.h>

using namespace pw;

namespace {

const QStringList kFloated = {QStringLiteral("USER_CODE"), QStringLiteral("OBJECT_INSPECTOR")};

// Notes the floated panels already on the screen when the main window comes to it.
class ShownBeforeTheWindow : public QObject {
public:
    explicit ShownBeforeTheWindow(MainWindow& window) : m_window(window) { window.installEventFilter(this); }
    QStringList panels;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show)
            for (const QString& name : kFloated)
                if (m_window.frame().Dock(name)->isVisible())
                    panels << name;
        return false;
    }

private:
    MainWindow& m_window;
};

void Trigger(MainWindow& window, const char* action)
{
    QAction* found = window.findChild<QAction*>(QLatin1String(action));
    ASSERT_NE(found, nullptr) << action;
    found->trigger();
}

// Each floated panel shows as a window of the main window's own.
void ExpectFloatingAboveTheWindow(MainWindow& window)
{
    for (const QString& name : kFloated) {
        SCOPED_TRACE(name.toStdString());
        QDockWidget* dock = window.frame().Dock(name);
        EXPECT_TRUE(dock->isFloating());
        EXPECT_TRUE(dock->isVisible());
        ASSERT_NE(dock->windowHandle(), nullptr);
        EXPECT_EQ(dock->windowHandle()->transientParent(), window.windowHandle());
    }
}

TEST(FloatingPanelWindowTest, FloatingPanelsComeBackAfterTheMainWindowAtStartAndOnSetLayout)
{
    test::ShellTestFolder folder;
    ScopedFakeDialogs dialogs;
    {
        test::WindowUnderTest window;
        window.resize(1180, 780);
        window.FirstShow({});
        for (const QString& name : kFloated)
            window.frame().Dock(name)->show();
        for (const QString& name : kFloated)
            window.frame().Dock(name)->setFloating(true);
        window.frame().LayoutCombo()->setCurrentText(QStringLiteral("Mine"));
        Trigger(window, "actSaveLayout");
        test::Settle();
        ExpectFloatingAboveTheWindow(window);
        ASSERT_TRUE(window.close());
    }
    ASSERT_TRUE(dialogs.fake.shown.isEmpty());

    test::WindowUnderTest window;
    ShownBeforeTheWindow early(window);
    window.FirstShow({});
    test::Settle();
    EXPECT_EQ(window.frame().LayoutCombo()->currentText(), QStringLiteral("Mine"));
    EXPECT_TRUE(early.panels.isEmpty()) << early.panels.join(u' ').toStdString();
    ExpectFloatingAboveTheWindow(window);

    // To the default arrangement and back.
    window.frame().LayoutCombo()->setCurrentText(QStringLiteral("Default"));
    Trigger(window, "actSetLayout");
    test::Settle();
    EXPECT_FALSE(window.frame().Dock(QStringLiteral("USER_CODE"))->isFloating());
    window.frame().LayoutCombo()->setCurrentText(QStringLiteral("Mine"));
    Trigger(window, "actSetLayout");
    test::Settle();
    ExpectFloatingAboveTheWindow(window);
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    window.close();
}

} // namespace
