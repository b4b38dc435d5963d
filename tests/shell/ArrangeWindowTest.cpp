// The designer's commands on the selection in the main window, offscreen: reachable from the Edit
// menu, the "Align and Distribute" tool bar and the design surface's pop-up menu, enabled as the
// selection and the layer locks allow, and one undo step each. A screenshot of the pop-up menu is
// written beside the binary.
#include "DemoWindowTest.h"

#include "designer/DesignerPanel.h"
#include "designer/DiagramView.h"
#include "model/objects/DisplayObjects.h"
#include "platform/FakeDialogs.h"
#include "shell/AppFonts.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// Object names of the align, size, spacing and stick commands; each must be found in the Edit
// menu, the ToolBarAlign tool bar and the pop-up menu.
const char* const kAlignCommands[] = {"actAlignLeft",        "actAlignRight",       "actAlignVertialCenters",
                                      "actAlignTop",         "actAlignBottom",      "actAlignHorizontalCenters",
                                      "actMakeSameWidth",    "actMakeSameHeight",   "actMakeSameSize",
                                      "actSpaceEquallyHorz", "actSpaceEquallyVert", "actStickHorizontal",
                                      "actStickVertical"};
// Order and grouping commands are checked in the Edit menu and the pop-up menu only, not on the
// tool bar.
const char* const kOrderCommands[] = {"actBringToFront", "actSendToBack", "actGroupSelecteds", "actUngroupSelecteds"};

// Every action of a menu and its sub-menus.
QList<QAction*> ActionsOf(const QMenu* menu)
{
    QList<QAction*> all;
    for (QAction* a : menu->actions()) {
        all << a;
        // Recurses into sub-menus, so a command under a sub-menu, such as the pop-up's align
        // sub-menu, counts as being in the parent menu; the sub-menu's own action is listed too.
        if (a->menu())
            all << ActionsOf(a->menu());
    }
    return all;
}

class ArrangeWindowTest : public test::DemoWindowTest {
protected:
    bool Enabled(const char* name) const
    {
        // Enabled states are refreshed before each query instead of waiting for idle time, so the
        // answer follows the selection just made.
        window->windowActions().UpdateActions();
        return window->windowActions().Action(QLatin1String(name))->isEnabled();
    }
    QMenu* EditMenu() const
    {
        for (QAction* a : window->menuBar()->actions())
            if (a->text().remove(u'&') == QLatin1String("Edit"))
                return a->menu();
        return nullptr;
    }
};

TEST_F(ArrangeWindowTest, CommandsAreInTheMenusToolBarAndPopup)
{
    QMenu* edit = EditMenu();
    ASSERT_NE(edit, nullptr);
    const QList<QAction*> inEdit = ActionsOf(edit);
    auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("ToolBarAlign"));
    ASSERT_NE(toolBar, nullptr);
    QMenu* popup = window->windowActions().PopupMenu();
    ASSERT_NE(popup, nullptr);
    const QList<QAction*> inPopup = ActionsOf(popup);
    // The lookup by name and the containment checks compare QAction pointers, so the same action
    // object must appear in all three places.
    for (const char* name : kAlignCommands) {
        QAction* action = window->windowActions().Action(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(inEdit.contains(action)) << name;
        EXPECT_TRUE(toolBar->actions().contains(action)) << name;
        EXPECT_TRUE(inPopup.contains(action)) << name;
    }
    for (const char* name : kOrderCommands) {
        QAction* action = window->windowActions().Action(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(inEdit.contains(action)) << name;
        EXPECT_TRUE(inPopup.contains(action)) << name;
    }
}

TEST_F(ArrangeWindowTest, EnabledStatesFollowTheSelection)
{
    // With nothing selected, every command is off.
    for (const char* name : kAlignCommands)
        EXPECT_FALSE(Enabled(name)) << name;
    for (const char* name : kOrderCommands)
        EXPECT_FALSE(Enabled(name)) << name;

    DiagramControl* button = diagram().FindControl(QStringLiteral("Button1"));
    DiagramControl* box = diagram().FindControl(QStringLiteral("Box1"));
    DiagramControl* label = diagram().FindControl(QStringLiteral("Label1"));
    // One object selected: ordering is on, but aligning and grouping are still off.
    diagram().Select(button);
    EXPECT_FALSE(Enabled("actAlignLeft"));
    EXPECT_TRUE(Enabled("actSendToBack"));
    EXPECT_TRUE(Enabled("actBringToFront"));
    EXPECT_FALSE(Enabled("actGroupSelecteds"));
    // Select adds to the selection, so the box joins the button: two objects turn on aligning,
    // sticking and grouping, but vertical spacing stays off.
    diagram().Select(box);
    EXPECT_TRUE(Enabled("actAlignLeft"));
    EXPECT_TRUE(Enabled("actStickVertical"));
    EXPECT_FALSE(Enabled("actSpaceEquallyVert"));
    EXPECT_TRUE(Enabled("actGroupSelecteds"));
    // A third object turns both spacing commands on.
    diagram().Select(label);
    EXPECT_TRUE(Enabled("actSpaceEquallyVert"));
    EXPECT_TRUE(Enabled("actSpaceEquallyHorz"));

    // A locked layer under the selection turns the align family off.
    diagram().Layers[0].Editable = false;
    for (const char* name : kAlignCommands)
        EXPECT_FALSE(Enabled(name)) << name;
    diagram().Layers[0].Editable = true;
}

TEST_F(ArrangeWindowTest, MenuCommandsChangeTheScreenInOneUndoStepEach)
{
    // Cast to Block for Top(); the demo's Button1 and Box1 are used as blocks here.
    auto* button = static_cast<Block*>(diagram().FindControl(QStringLiteral("Button1")));
    auto* box = static_cast<Block*>(diagram().FindControl(QStringLiteral("Box1")));
    diagram().Select(button);
    diagram().Select(box);
    window->windowActions().UpdateActions(); // as at idle time
    window->windowActions().Action(QStringLiteral("actAlignTop"))->trigger();
    // Only equality is checked, not which of the two objects moved.
    EXPECT_EQ(box->Top(), button->Top());
    EXPECT_EQ(diagram().UndoActionName(), QStringLiteral("AlignTop"));
    EXPECT_TRUE(window->project().IsModified());

    diagram().Select(button);
    diagram().Select(box);
    window->windowActions().UpdateActions();
    window->windowActions().Action(QStringLiteral("actGroupSelecteds"))->trigger();
    ASSERT_NE(box->group(), nullptr);
    // The first group in the demo gets the name GroupObj1.
    EXPECT_EQ(box->group()->Name, QStringLiteral("GroupObj1"));
    EXPECT_EQ(diagram().UndoActionName(), QStringLiteral("GroupSelected"));
    // After the grouping is undone, the latest step is AlignTop again, so grouping took exactly
    // one undo step.
    ASSERT_TRUE(diagram().Undo());
    EXPECT_EQ(diagram().UndoActionName(), QStringLiteral("AlignTop"));
}

TEST_F(ArrangeWindowTest, PopupLoadImageFollowsTheFirstSelectedObject)
{
    // The raw pointer is taken before the move, because the unique_ptr is empty once ownership
    // passes to the diagram.
    auto image = CreateDisplayObject(ObjectKind::Image, *window->project().displayContext());
    DiagramControl* picture = image.get();
    diagram().AddControl(std::move(image));
    QAction* loadImage = window->windowActions().Action(QStringLiteral("actLoadImage"));
    ASSERT_TRUE(ActionsOf(window->windowActions().PopupMenu()).contains(loadImage));

    // Load Image is off while nothing is selected.
    EXPECT_FALSE(Enabled("actLoadImage"));
    diagram().Select(picture);
    EXPECT_TRUE(Enabled("actLoadImage"));
    // The command loads into the first selected object: an image behind a button does not count.
    diagram().UnselectAll();
    diagram().Select(diagram().FindControl(QStringLiteral("Button1")));
    diagram().Select(picture);
    EXPECT_FALSE(Enabled("actLoadImage"));
}

TEST_F(ArrangeWindowTest, PopupMenuScreenshot)
{
    // The window is shown and events processed so the view has real geometry for mapping diagram
    // positions to viewport pixels.
    window->show();
    QApplication::processEvents();
    auto* button = static_cast<Block*>(diagram().FindControl(QStringLiteral("Button1")));
    auto* box = static_cast<Block*>(diagram().FindControl(QStringLiteral("Box1")));
    diagram().Select(button);
    diagram().Select(box);
    // The right button over the selection opens the pop-up menu there, the selection kept.
    QWidget* surface = window->Designer()->view()->viewport();
    // Four units inside the box's top-left corner, mapped to viewport coordinates, so the right
    // click lands on an object that is already selected.
    const QPoint at = window->Designer()->view()->ToWindow(QPointF(box->Left() + 4, box->Top() + 4)).toPoint();
    QTest::mouseClick(surface, Qt::RightButton, {}, at);
    QApplication::processEvents();
    QMenu* popup = window->windowActions().PopupMenu();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(diagram().SelectedCount(), 2);
    EXPECT_TRUE(window->windowActions().Action(QStringLiteral("actAlignLeft"))->isEnabled());
    EXPECT_FALSE(window->windowActions().Action(QStringLiteral("actSpaceEquallyVert"))->isEnabled());
    // The last pop-up action that has a sub-menu is taken as the align sub-menu.
    QMenu* align = nullptr;
    for (QAction* a : popup->actions())
        if (a->menu())
            align = a->menu();
    ASSERT_NE(align, nullptr);
    // Highlights the sub-menu's item, then opens the sub-menu at the pop-up's right edge, level
    // with that item, as hovering would.
    popup->setActiveAction(align->menuAction());
    align->popup(popup->pos() + QPoint(popup->width(), popup->actionGeometry(align->menuAction()).top()));
    QApplication::processEvents();
    // The window with both menus drawn over it, where they opened.
    QImage image = window->grab().toImage();
    QPainter painter(&image);
    // Menus are separate top-level windows and do not appear in the window's grab, so each one is
    // grabbed on its own and painted at its global position mapped into the window.
    for (QMenu* menu : {popup, align})
        painter.drawPixmap(window->mapFromGlobal(menu->pos()), menu->grab());
    painter.end();
    EXPECT_TRUE(image.save(QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/popup_menu.png")));
    align->hide();
    popup->hide();
}

} // namespace
