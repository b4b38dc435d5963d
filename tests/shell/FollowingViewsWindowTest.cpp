// Views of the main window that must show what the project holds, driven offscreen as a user
// would: the screen inspector after Import Screen, the status bar after a click beside the
// display, the zoom box after Close Project, the inspector's scroll position from one object to
// the next, and the resource-file bar under View Resource Panel. A picture of the scrolled
// inspector is written beside the test binary.
#include "DemoWindowTest.h"
#include "NewProjectSteps.h"
#include "PixelChecks.h"

#include "designer/InspectorPanel.h"
#include "platform/TextFile.h"

#include <QAction>
#include <QDockWidget>
#include <QFileDialog>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pw;

namespace {

class FollowingViewsTest : public test::DemoWindowTest {
protected:
    void SetUp() override
    {
        test::DemoWindowTest::SetUp();
        ShowActive();
    }
    PropertyGrid* ObjectGrid() const { return window->Inspector()->ObjInspector(); }
    QComboBox* ZoomBox() const { return window->findChild<QComboBox*>(QStringLiteral("DgrZoomSelector1")); }
    QSlider* ZoomSlider() const { return window->findChild<QSlider*>(QStringLiteral("JvxSlider1")); }
    QWidget* ResourceBar() const { return window->findChild<QWidget*>(QStringLiteral("resourcePanel")); }

    // Import Screen with the file picked in its open dialog.
    void ImportScreen(const QString& path)
    {
        bool picked = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->setDirectory(QFileInfo(path).absolutePath());
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name) {
                QTest::keyClicks(name, QFileInfo(path).fileName());
                QTest::keyClick(name, Qt::Key_Return);
                picked = !dialog->isVisible();
            }
            if (dialog->isVisible())
                dialog->reject();
        });
        window->windowActions().UpdateActions();
        Action("actImportScreen")->trigger();
        ASSERT_TRUE(picked);
    }

    // A click on the scroll bar's groove below its handle: one page down.
    void PageDown(QScrollBar* bar) const
    {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 2));
        QApplication::processEvents();
    }
};

TEST_F(FollowingViewsTest, ImportedScreenInspectorShowsTheStartFlagTheProjectKeeps)
{
    Project& p = window->project();
    ASSERT_TRUE(p.CurrentScreen()->StartScreen);
    // The exported start screen says so in its file; the project has its start screen already.
    const QString file = work.filePath(QStringLiteral("Start.scr"));
    p.screenFiles().ExportScreenToFile(*p.CurrentScreen(), file);
    ASSERT_TRUE(ReadTextLines(file).join(u'\n').contains(QStringLiteral("StartScreen=True")));

    ImportScreen(file);
    ASSERT_EQ(p.Screens().size(), 2u);
    const TMyScreen& imported = *p.Screens().back();
    ASSERT_EQ(p.CurrentScreen(), &imported);
    EXPECT_FALSE(imported.StartScreen);
    EXPECT_TRUE(p.Screens().front()->StartScreen);
    QTreeWidgetItem* row = window->Inspector()->ScreenInspector()->ItemOf(QStringLiteral("StartScreen"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1), QStringLiteral("False"));
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
}

TEST_F(FollowingViewsTest, ZoomBoxIsEmptyAfterCloseProject)
{
    ASSERT_EQ(ZoomBox()->currentText(), QStringLiteral("400%"));
    window->windowActions().UpdateActions();
    Action("actCloseProject")->trigger();
    QApplication::processEvents();
    ASSERT_FALSE(window->project().IsProjectOpen());
    window->windowActions().UpdateActions();
    EXPECT_EQ(ZoomBox()->currentText(), QString());
    EXPECT_FALSE(ZoomBox()->isEnabled());
    // Opened again, the box shows the screen's zoom.
    ASSERT_TRUE(window->project().files().OpenProject(project));
    window->windowActions().UpdateActions();
    EXPECT_EQ(ZoomBox()->currentText(), QStringLiteral("400%"));
    EXPECT_TRUE(ZoomBox()->isEnabled());
}

// File > New Project for a small display sets the zoom to 400 %: the slider stands where the box
// says, and both follow Zoom In.
TEST_F(FollowingViewsTest, ZoomSliderFollowsTheZoomBoxOfANewProject)
{
    test::NewProject(*window, work.filePath(QStringLiteral("Fresh.pnwrt")), [](OptionsDialog* options) {
        EXPECT_TRUE(
            test::pick(options->findChild<QComboBox*>(QStringLiteral("ControllerCB")), QStringLiteral("KS0108")));
        EXPECT_TRUE(test::pick(options->findChild<QComboBox*>(QStringLiteral("SizeCB")), QStringLiteral("128x64")));
    });
    QApplication::processEvents();
    ASSERT_EQ(ZoomBox()->currentText(), QStringLiteral("400%"));
    EXPECT_EQ(ZoomSlider()->value(), 400);
    EXPECT_EQ(diagram().Zoom, 400);
    window->windowActions().UpdateActions();
    Action("actZoomIn")->trigger();
    EXPECT_EQ(ZoomBox()->currentText(), QStringLiteral("410%"));
    EXPECT_EQ(ZoomSlider()->value(), 410);
}

// A name typed into the inspector: the status bar names the selected object by it.
TEST_F(FollowingViewsTest, StatusBarNamesTheObjectRenamedInTheInspector)
{
    ClickObject(QStringLiteral("Button1"));
    ASSERT_EQ(window->status().StatusText(0), QStringLiteral("Button1"));
    TypeInto(ObjectGrid(), QStringLiteral("Name"), QStringLiteral("OkButton"));
    ASSERT_NE(diagram().FindControl(QStringLiteral("OkButton")), nullptr);
    EXPECT_EQ(window->status().StatusText(0), QStringLiteral("OkButton"));
}

// Another object of the kind shown keeps the rows where the user scrolled them, so that a
// double-click lands on the row it aims at; rows of another kind start at the top.
TEST_F(FollowingViewsTest, InspectorKeepsItsScrollPositionWhileTheRowsStayTheSame)
{
    PlaceFromPalette(QStringLiteral("Button"), QPointF(80, 44));
    ASSERT_NE(diagram().FindControl(QStringLiteral("Button2")), nullptr);
    ClickObject(QStringLiteral("Button1"));
    QScrollBar* bar = ObjectGrid()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the button's rows must need scrolling";
    PageDown(bar);
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    const QRect onUp = ObjectGrid()->visualItemRect(ObjectGrid()->ItemOf(QStringLiteral("OnUp")));

    ClickObject(QStringLiteral("Button2"));
    ASSERT_EQ(ObjectGrid()->ItemOf(QStringLiteral("Name"))->text(1), QStringLiteral("Button2"));
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(ObjectGrid()->visualItemRect(ObjectGrid()->ItemOf(QStringLiteral("OnUp"))), onUp);
    QDockWidget* dock = window->frame().Dock(QStringLiteral("OBJECT_INSPECTOR"));
    dock->raise();
    QApplication::processEvents();
    EXPECT_TRUE(test::Shot(dock).Save(QStringLiteral("inspector_scroll_kept.png")));

    ClickObject(QStringLiteral("Label1"));
    ASSERT_EQ(ObjectGrid()->ItemOf(QStringLiteral("Name"))->text(1), QStringLiteral("Label1"));
    EXPECT_EQ(bar->value(), 0);
    ClickObject(QStringLiteral("Button1"));
    EXPECT_EQ(bar->value(), 0);
}

// On a project that keeps its resources in a binary file but has no resource collection, Ctrl+Alt+R
// shows and hides the bar, its check mark with it.
TEST_F(FollowingViewsTest, ResourcePanelKeyShowsAndHidesTheBarWithItsCheckMark)
{
    const QString external = work.filePath(QStringLiteral("External.pnwrt"));
    test::WriteProject(external, {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"),
                                  QStringLiteral("128x64"), QStringLiteral("Custom"), true});
    ASSERT_TRUE(window->project().files().OpenProject(external));
    ASSERT_TRUE(window->project().target().Resources.External);
    ASSERT_FALSE(window->project().ExternalResources());
    window->windowActions().UpdateActions();
    QAction* command = Action("actViewResourcePanel");
    ASSERT_TRUE(command->isEnabled());
    ASSERT_FALSE(command->isChecked());
    ASSERT_FALSE(ResourceBar()->isVisible());
    for (const bool shown : {true, false, true}) {
        QTest::keyClick(window->Designer()->view(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(command->isChecked(), shown);
        EXPECT_EQ(ResourceBar()->isVisible(), shown);
    }
}

// A click on a screen's tab below the display: the selection field names that screen's present
// selection, as the inspector shows it.
TEST_F(FollowingViewsTest, StatusBarNamesTheSelectionOfTheScreenChosenByItsTab)
{
    ClickObject(QStringLiteral("Button1"));
    ASSERT_EQ(window->status().StatusText(0), QStringLiteral("Button1"));
    window->windowActions().UpdateActions();
    Action("actNewScreen")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(window->project().Screens().size(), 2u);
    EXPECT_EQ(window->status().StatusText(0), QStringLiteral("No object selected"));

    QTabBar* tabs = nullptr;
    for (QTabBar* bar : window->frame().Dock(QStringLiteral("DISPLAY"))->findChildren<QTabBar*>())
        if (bar->count() == 2 && bar->tabText(0) == QLatin1String("Screen1"))
            tabs = bar;
    ASSERT_NE(tabs, nullptr);
    const struct {
        int tab;
        const char* selection;
    } clicks[] = {{0, "Button1"}, {1, "No object selected"}, {0, "Button1"}};
    for (const auto& click : clicks) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(click.tab).center());
        QApplication::processEvents();
        ASSERT_EQ(window->project().CurrentScreen(), window->project().Screens()[size_t(click.tab)].get());
        EXPECT_EQ(window->status().StatusText(0), QLatin1String(click.selection)) << click.tab;
        EXPECT_EQ(window->status().StatusText(1), window->project().CurrentScreen()->Name);
        EXPECT_EQ(window->Inspector()->ComponentsCB()->currentText(),
                  click.tab == 0 ? QStringLiteral("Button1") : QString());
    }
}

} // namespace
