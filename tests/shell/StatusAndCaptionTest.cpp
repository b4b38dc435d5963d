// The status bar's panels, the tool bars and the Display panel's caption in the main window: new
// texts, long and short, show in full, a panel grows and shrinks with its text as a label in the
// status bar does, and a text or a command's state that needs no other room does not lay out the
// whole window again.
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "designer/DesignerPanel.h"
#include "diagram/Diagram.h"
#include "platform/FakeDialogs.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace pw;

namespace {

// Counts the layout requests the main window itself gets.
struct LayoutRequests : test::EventCount {
    explicit LayoutRequests(QWidget* window) : EventCount(window, QEvent::LayoutRequest) {}
};

using test::Settle;

class StatusAndCaptionTest : public ::testing::Test, protected test::ShellTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        window = std::make_unique<test::WindowUnderTest>();
        window->resize(1180, 780);
        window->FirstShow({project});
        ASSERT_EQ(window->project().ProjectFileName(), QFileInfo(project).absoluteFilePath());
        // The actions as the idle update leaves them, so that its next rounds change nothing.
        window->windowActions().UpdateActions();
        Settle();
    }
    void TearDown() override { window.reset(); }

    // The label showing a status panel's text.
    QLabel* Panel(int panel) const
    {
        // The project's panel carries the file name as its tip.
        static const char* const hints[] = {"Current object name", "Current Screen Name", "", ""};
        for (QLabel* label : window->statusBar()->findChildren<QLabel*>())
            if (panel == 2 ? label->toolTip() == QDir::toNativeSeparators(window->project().ProjectFileName())
                           : label->toolTip() == QLatin1String(hints[panel]) &&
                                 label->text() == window->status().StatusText(panel))
                return label;
        return nullptr;
    }

    QList<QRect> PanelGeometries() const
    {
        QList<QRect> rects;
        for (int panel = 0; panel < 4; ++panel)
            rects << QRect(Panel(panel)->mapTo(window->statusBar(), QPoint(0, 0)), Panel(panel)->size());
        return rects;
    }

    // The panels stand where a full layout of the window puts them: as wide as their texts
    // where the bar has room (at least 120 pixels), shrunk where it has not.
    void ExpectLaidOutAfresh(const QString& what)
    {
        const QList<QRect> shown = PanelGeometries();
        window->statusBar()->layout()->invalidate();
        window->layout()->invalidate();
        Settle();
        EXPECT_EQ(shown, PanelGeometries()) << what.toStdString();
    }

    // The object count keeps room for three digits.
    int CountRoom() const
    {
        return Panel(3)->fontMetrics().boundingRect(QStringLiteral("Total objects on screen: 999")).width();
    }

    void ExpectShownInFull(int panel, const QString& text)
    {
        QLabel* label = Panel(panel);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), text);
        EXPECT_EQ(window->status().StatusText(panel), text);
        EXPECT_TRUE(label->isVisible());
        const int least = panel == 3 ? std::max(120, CountRoom()) : 120;
        EXPECT_EQ(label->width(), std::max(least, label->sizeHint().width())) << text.toStdString();
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }

    void ShowStatus(const QString& selection, const QString& screen)
    {
        window->status().UpdateStatusBar(selection, screen, window->project().ProjectFileName());
        Settle();
    }

    ScopedFakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

TEST_F(StatusAndCaptionTest, StatusPanelsFollowLongAndShortTextsInFull)
{
    const QString longName = QStringLiteral("AVeryLongObjectNameThatNeedsMoreRoomThanThePanel");
    const QString longScreen = QStringLiteral("MainMenuScreenWithAnUnusuallyLongName");
    const struct {
        QString selection, screen;
    } steps[] = {
        {QStringLiteral("Button1"), QStringLiteral("Screen1")},
        {longName, QStringLiteral("Screen1")},
        {QStringLiteral("Button2"), longScreen},
        {longName + QStringLiteral("X"), longScreen},
        {QString(), QStringLiteral("Screen1")},
    };
    // At 1180 pixels the bar has no room for the long texts; at 1900 it has.
    for (const int width : {1180, 1900}) {
        window->resize(width, 780);
        Settle();
        for (const auto& step : steps) {
            ShowStatus(step.selection, step.screen);
            EXPECT_EQ(window->status().StatusText(0), step.selection);
            EXPECT_EQ(window->status().StatusText(1), step.screen);
            ExpectLaidOutAfresh(step.selection + QLatin1Char(' ') + step.screen + QStringLiteral(" at ") +
                                QString::number(width));
            if (width > 1180) {
                ExpectShownInFull(0, step.selection);
                ExpectShownInFull(1, step.screen);
                ExpectShownInFull(3, QStringLiteral("Total objects on screen: 3"));
            }
        }
    }
}

TEST_F(StatusAndCaptionTest, ATextOfTheSameSizeRepaintsItsPanelOnly)
{
    ShowStatus(QStringLiteral("Button1"), QStringLiteral("Screen1"));
    LayoutRequests requests(window.get());
    ShowStatus(QStringLiteral("Button2"), QStringLiteral("Screen1"));
    ShowStatus(QStringLiteral("Label1"), QStringLiteral("Screen1"));
    EXPECT_EQ(requests.count, 0);
    ExpectLaidOutAfresh(QStringLiteral("Label1"));
    // A text that needs more room still makes room for itself.
    ShowStatus(QStringLiteral("AVeryLongObjectNameThatNeedsMoreRoomThanThePanel"), QStringLiteral("Screen1"));
    EXPECT_GT(requests.count, 0);
    ExpectLaidOutAfresh(QStringLiteral("long"));
}

TEST_F(StatusAndCaptionTest, ACommandTurningEnabledRepaintsItsButtonOnly)
{
    QAction* selectAll = window->windowActions().Action(QStringLiteral("actSelectAll"));
    QAction* cut = window->windowActions().Action(QStringLiteral("actCut"));
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("ToolbarEdit"));
    ASSERT_NE(bar, nullptr);
    QWidget* cutButton = bar->widgetForAction(cut);
    ASSERT_NE(cutButton, nullptr);
    Diagram& d = *window->project().CurrentScreen()->Diagram;
    // Once selected and unselected, so that the status bar's texts of a selection have their room.
    selectAll->trigger();
    d.UnselectAll();
    Settle();
    ASSERT_FALSE(cut->isEnabled());
    LayoutRequests requests(window.get());
    for (const bool selected : {true, false, true}) {
        if (selected)
            selectAll->trigger();
        else
            d.UnselectAll();
        Settle();
        EXPECT_EQ(cut->isEnabled(), selected);
        EXPECT_EQ(cutButton->isEnabled(), selected);
    }
    EXPECT_EQ(requests.count, 0);
    // A command hidden or shown again still takes its button out of the bar or back.
    for (const bool shown : {false, true}) {
        cut->setVisible(shown);
        Settle();
        EXPECT_EQ(cutButton->isVisible(), shown);
    }
    EXPECT_GT(requests.count, 0);
}

TEST_F(StatusAndCaptionTest, DisplayCaptionShowsTheCurrentScreenInTitleAndTab)
{
    Project& p = window->project();
    QDockWidget* display = window->frame().Dock(QStringLiteral("DISPLAY"));
    QTabBar* tabs = nullptr;
    for (QTabBar* bar : window->findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == QLatin1String("User Code") && bar->parentWidget() == window.get())
                tabs = bar;
    ASSERT_NE(tabs, nullptr);
    const QString names[] = {QStringLiteral("Screen2"), QStringLiteral("SettingsScreenWithAVeryLongNameIndeed"),
                             QStringLiteral("S")};
    for (const QString& name : names) {
        window->windowActions().Action(QStringLiteral("actNewScreen"))->trigger();
        p.CurrentScreen()->Name = name;
        p.CurrentScreen()->Diagram->NamesChanged();
        window->RefreshDisplayCaption();
        Settle();
        const QString caption = QStringLiteral("Display: ") + name;
        EXPECT_EQ(display->windowTitle(), caption);
        int tab = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                tab = i;
        ASSERT_GE(tab, 0) << caption.toStdString();
        // The tab is as wide as its text needs (the bar has room for all four).
        EXPECT_GE(tabs->tabRect(tab).width(), tabs->fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(tab))) << caption.toStdString();
    }
}

// Adding a screen changes the caption, the screen tabs and the object count, none of which needs
// other room: the main window is not laid out again, and what it shows is what a full layout
// shows. A screen tab bar that needs another height still gets it.
TEST_F(StatusAndCaptionTest, AddingAScreenLaysOutOnlyWhatChanged)
{
    Project& p = window->project();
    QTabBar* screenTabs = window->Designer()->screenTabs();
    QWidget* display = window->frame().Dock(QStringLiteral("DISPLAY"));
    QTabBar* dockTabs = nullptr;
    for (QTabBar* bar : window->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == QLatin1String("User Code"))
                dockTabs = bar;
    ASSERT_NE(dockTabs, nullptr);
    // The parts that change, as the window shows them: where they stand and their pixels.
    const auto shown = [&] {
        QList<QRect> places = PanelGeometries();
        QList<QImage> pixels;
        for (QWidget* part : std::initializer_list<QWidget*>{screenTabs, dockTabs, window->statusBar()}) {
            const QRect place(part->mapTo(window.get(), QPoint(0, 0)), part->size());
            places << place;
            pixels << window->screen()
                          ->grabWindow(window->winId(), place.x(), place.y(), place.width(), place.height())
                          .toImage();
        }
        return std::make_pair(places, pixels);
    };
    // They are what a full layout and a full paint of the window give.
    const auto expectAsLaidOutAfresh = [&](const char* what) {
        const auto before = shown();
        for (QWidget* w : std::initializer_list<QWidget*>{window.get(), display, window->Designer()})
            w->layout()->invalidate();
        Settle();
        window->repaint();
        const auto after = shown();
        EXPECT_EQ(before.first, after.first) << what;
        for (int i = 0; i < before.second.size(); ++i)
            EXPECT_TRUE(before.second[i] == after.second[i]) << what << " part " << i;
    };
    QAction* add = window->windowActions().Action(QStringLiteral("actNewScreen"));
    add->trigger(); // the first new screen empties the object count
    Settle();
    LayoutRequests requests(window.get());
    for (int i = 0; i < 3; ++i) {
        add->trigger();
        Settle();
        const QString name = p.CurrentScreen()->Name;
        EXPECT_EQ(display->windowTitle(), QStringLiteral("Display: ") + name);
        EXPECT_EQ(screenTabs->tabText(screenTabs->currentIndex()), name);
        ExpectShownInFull(3, QStringLiteral("Total objects on screen: 0"));
    }
    EXPECT_EQ(requests.count, 0);
    expectAsLaidOutAfresh("after adding screens");

    screenTabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 12px; }"));
    Settle();
    EXPECT_EQ(screenTabs->height(), screenTabs->sizeHint().height());
    EXPECT_EQ(screenTabs->mapTo(window->Designer(), QPoint(0, screenTabs->height())).y(), window->Designer()->height());
    EXPECT_EQ(screenTabs->width(), window->Designer()->width());
    expectAsLaidOutAfresh("after a taller tab style");
}

// The project's panel shows the file name elided to 400 pixels. Told the same name again it shows
// the same; after the panel's font changed, the name is elided again for that font.
TEST_F(StatusAndCaptionTest, TheFileNameIsElidedAgainForANewFont)
{
    const QString file = QDir::cleanPath(work.path() + QStringLiteral("/") + QString(60, u'f') + QStringLiteral("/") +
                                         QString(60, u'g') + QStringLiteral("/Project.pnwrt"));
    const auto shownFor = [&](const QFont& font) { return QFontMetrics(font).elidedText(file, Qt::ElideMiddle, 400); };
    QLabel* label = nullptr;
    for (QLabel* candidate : window->statusBar()->findChildren<QLabel*>())
        if (candidate->text() == window->status().StatusText(2))
            label = candidate;
    ASSERT_NE(label, nullptr);
    window->status().UpdateStatusBar(QString(), QStringLiteral("Screen1"), file);
    EXPECT_EQ(window->status().StatusText(2), shownFor(label->font()));
    EXPECT_NE(window->status().StatusText(2), file);
    QFont larger = label->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    label->setFont(larger);
    ASSERT_NE(shownFor(larger), shownFor(window->font()));
    window->status().UpdateStatusBar(QString(), QStringLiteral("Screen1"), file);
    EXPECT_EQ(window->status().StatusText(2), shownFor(larger));
    EXPECT_EQ(label->toolTip(), file);
}

} // namespace
