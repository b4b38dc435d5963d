#pragma once
// A test fixture: the demo project (ShellTestSupport.h) opened in a main window of its own, with a
// user folder of its own and recording message dialogs; the window is offscreen.
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "designer/DesignerPanel.h"
#include "designer/ObjectPalette.h"
#include "designer/PropertyGrid.h"
#include "editor/CodeView.h"
#include "platform/FakeDialogs.h"
#include "shell/AppFonts.h"
#include "shell/CodePanels.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace pw::test {

class DemoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        RegisterBundledFonts(); // the default face "Tahoma", as at start-up
        project = PrepareDemoProject(work.path());
        window = std::make_unique<test::WindowUnderTest>();
        window->resize(1180, 780);
        window->FirstShow({project});
        ASSERT_TRUE(window->project().IsProjectOpen());
        window->ActivateDisplayPanel();
        QApplication::processEvents();
    }
    void TearDown() override { window.reset(); }
    TatDiagram& diagram() const { return *window->project().CurrentScreen()->Diagram; }
    QAction* Action(const char* name) const { return window->windowActions().Action(QLatin1String(name)); }
    // The window shown and active, as the user has it in front of them.
    void ShowActive() const
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }

    // A key as the user presses it: to the widget that has the focus (the window without one).
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) const
    {
        QWidget* to = QApplication::focusWidget();
        QTest::keyClick(to ? to : window.get(), key, modifiers);
        QApplication::processEvents();
    }
    // The dock tab whose text starts with the prefix, clicked.
    void ClickDockTab(const QString& prefix) const
    {
        for (QTabBar* bar : window->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
            for (int i = 0; i < bar->count(); ++i)
                if (bar->tabText(i).startsWith(prefix)) {
                    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                    QApplication::processEvents();
                    return;
                }
        FAIL() << "no dock tab " << prefix.toStdString();
    }

    // A line typed at the end of the User Code panel's text, on a line of its own.
    void TypeLineAtEndOfUserCode(const QString& line) const
    {
        ShowActive();
        ClickDockTab(QStringLiteral("User Code"));
        CodeView* editor = window->codePanels().SrcEditorView();
        editor->setFocus();
        editor->moveCursor(QTextCursor::End);
        if (!editor->toPlainText().isEmpty())
            QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, line);
        QApplication::processEvents();
    }

    // A click in the middle of the object on the design surface.
    void ClickObject(const QString& name, Qt::KeyboardModifiers modifiers = {}) const
    {
        auto* block = static_cast<Block*>(diagram().FindControl(name));
        ASSERT_NE(block, nullptr) << name.toStdString();
        DiagramView* view = window->Designer()->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          view->ToWindow(block->Bounds().center()).toPoint());
        QApplication::processEvents();
    }
    // A click on the palette's button of the kind, then one on the surface at the diagram point.
    void PlaceFromPalette(const QString& caption, QPointF at) const
    {
        ObjectPalette& palette = *window->Designer()->palette();
        const QRect button = palette.ButtonRect(caption);
        ASSERT_FALSE(button.isEmpty()) << caption.toStdString();
        QTest::mouseClick(palette.tree()->viewport(), Qt::LeftButton, {}, button.center());
        DiagramView* view = window->Designer()->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->ToWindow(at).toPoint());
        QApplication::processEvents();
    }
    // Opens the row's editor, types the text over the old value and presses Enter; in a list to
    // pick from, typing the text picks the item and Enter takes it.
    static void TypeInto(PropertyGrid* grid, const QString& caption, const QString& text)
    {
        grid->EditRow(caption);
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr) << caption.toStdString();
        if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !combo->isEditable()) {
            QTest::keyClicks(combo, text);
            QTest::keyClick(combo, Qt::Key_Return);
            QApplication::processEvents();
            return;
        }
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            editor = combo->lineEdit();
        auto* line = qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(line, nullptr) << caption.toStdString();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
    }

    QTemporaryDir work;
    QString project;
    ScopedFakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

} // namespace pw::test
