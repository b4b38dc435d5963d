// Keys reach only what is shown. The panels behind another in a tab group are out of sight: Tab and
// Shift+Tab pass them by, a panel that holds the keys when its tab goes behind gives them to the
// design surface, and typing never edits the user code of a User Code panel out of sight.
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "designer/DesignerPanel.h"
#include "designer/DiagramView.h"
#include "editor/CodeView.h"
#include "model/files/CopyFolder.h"
#include "platform/FakeDialogs.h"
#include "shell/AppFonts.h"
#include "shell/CodePanels.h"
#include "shell/MainWindow.h"
#include "shell/WindowActions.h"
#include "shell/WindowFrame.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// The widget has the keys where the user sees it: shown, in the active window, and in no panel
// whose tab is behind another's.
::testing::AssertionResult InSight(QWidget* focused)
{
    if (!focused)
        return ::testing::AssertionFailure() << "nothing has the focus";
    const QString name = QString::fromLatin1(focused->metaObject()->className()) + u' ' + focused->objectName();
    if (!focused->isVisible() || focused->window() != QApplication::activeWindow())
        return ::testing::AssertionFailure() << name.toStdString() << " is not shown";
    for (QWidget* widget = focused; widget; widget = widget->parentWidget())
        if (auto* dock = qobject_cast<QDockWidget*>(widget); dock && dock->visibleRegion().isEmpty())
            return ::testing::AssertionFailure()
                   << name.toStdString() << " is in " << dock->objectName().toStdString() << ", behind another panel";
    return ::testing::AssertionSuccess();
}

// Clicks the tab that brings the panel to the front of its tab group.
void ClickTabOf(MainWindow& window, QDockWidget* dock)
{
    for (QTabBar* bar : window.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isVisible() && qvariant_cast<quintptr>(bar->tabData(i)) == quintptr(dock)) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                QApplication::processEvents();
                return;
            }
    ADD_FAILURE() << "no tab of " << dock->objectName().toStdString();
}

// The shipped example after the User Code panel was shown and the Display brought back, by F12
// in the editor or by a click on the Display's tab.
TEST(HiddenPanelKeys, TabAndTypingNeverReachTheUserCodeBehindTheDisplay)
{
    test::ShellTestFolder folders;
    ScopedFakeDialogs dialogs;
    RegisterBundledFonts();
    const QString source = folders.work.filePath(QStringLiteral("Thermostat"));
    ASSERT_TRUE(CopyFolder(QStringLiteral(PW_DATA_DIR "/Examples/Thermostat"), source, QStringLiteral("*.*")));
    const QString projectFile = source + QStringLiteral("/Thermostat.pnwrt");
    test::WindowUnderTest window;
    window.resize(1180, 780);
    window.FirstShow({projectFile});
    ASSERT_EQ(window.project().ProjectFileName(), projectFile);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();

    const QString events = window.project().EventsFileName(projectFile);
    const QByteArray eventsBefore = test::ReadBytes(events);
    const QDateTime eventsWritten = QFileInfo(events).lastModified();
    ASSERT_FALSE(eventsBefore.isEmpty()) << events.toStdString();
    const QStringList codeBefore = window.project().SrcEditor().Lines;
    DiagramView* surface = window.Designer()->view();
    CodeView* editor = window.codePanels().SrcEditorView();
    QDockWidget* display = window.frame().Dock(QStringLiteral("DISPLAY"));
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents();
    };

    const struct {
        const char* way;
        std::function<void()> bringDisplayBack;
    } ways[] = {{"F12 in the editor", [&] { press(Qt::Key_F12); }},
                {"the Display's tab", [&] { ClickTabOf(window, display); }}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        QTest::keyClick(surface, Qt::Key_F12);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), editor);
        way.bringDisplayBack();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), surface);

        QTest::mouseClick(surface->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        QApplication::processEvents();
        for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier})
            for (int tab = 1; tab <= 16; ++tab) {
                press(Qt::Key_Tab, modifiers);
                ASSERT_TRUE(InSight(QApplication::focusWidget())) << "Tab " << tab << " shift " << int(modifiers);
            }
        // Where three Tabs from the surface led into the hidden editor, typing goes nowhere unseen.
        QTest::mouseClick(surface->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        for (int tab = 0; tab < 3; ++tab)
            press(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zzq"));
        QApplication::processEvents();
        EXPECT_EQ(window.project().SrcEditor().Lines, codeBefore);
    }

    // The generation writes the user code as it was.
    dialogs.fake.answers = {mrOk, mrNo};
    window.windowActions().UpdateActions();
    window.windowActions().Action(QStringLiteral("actGenerateCode"))->trigger();
    EXPECT_NE(QFileInfo(events).lastModified(), eventsWritten);
    EXPECT_EQ(test::ReadBytes(events), eventsBefore);
}

} // namespace
