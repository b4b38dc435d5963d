// The colour themes: the theme table (parts a theme leaves alone keep their style), the main
// window restyled through its theme combo, the choice kept in Settings.ini, text that reads in
// every theme and state (measured on the painted pixels), and screenshots of two themes.
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "designer/DesignerPanel.h"
#include "designer/InspectorPanel.h"
#include "designer/ObjectPalette.h"
#include "designer/PropertyGrid.h"
#include "shell/AppFonts.h"
#include "shell/FocusRing.h"
#include "shell/MainWindow.h"
#include "shell/Themes.h"
#include "shell/WelcomeCommands.h"
#include "shell/WelcomePage.h"
#include "shell/WindowFrame.h"
#include "platform/FakeDialogs.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// How far the ink of an action's tool bar button stands out: the largest difference in grey
// level from the level most of its pixels have, with the tool bar's own background behind it.
int InkContrast(const MainWindow& window, const QString& action)
{
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
        QWidget* button = bar->widgetForAction(window.windowActions().Action(action));
        if (!button || !button->isVisible())
            continue;
        const QImage image = bar->grab(button->geometry()).toImage();
        QMap<int, int> levels;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ++levels[qGray(image.pixel(x, y))];
        int background = 0;
        for (auto it = levels.cbegin(); it != levels.cend(); ++it)
            if (it.value() > levels.value(background))
                background = it.key();
        int contrast = 0;
        for (auto it = levels.cbegin(); it != levels.cend(); ++it)
            contrast = std::max(contrast, std::abs(it.key() - background));
        return contrast;
    }
    ADD_FAILURE() << "no tool bar button for " << action.toStdString();
    return 0;
}

// Enabled buttons read clearly against their bar; disabled ones stand out less.
void ExpectReadableToolBar(const MainWindow& window)
{
    const int enabled = InkContrast(window, QStringLiteral("actNewProject"));
    const int disabled = InkContrast(window, QStringLiteral("actUndo"));
    EXPECT_GE(enabled, 120) << window.frame().Styles().ToolBars.toStdString();
    EXPECT_GE(disabled, 40) << window.frame().Styles().ToolBars.toStdString();
    EXPECT_GE(enabled - disabled, 30) << window.frame().Styles().ToolBars.toStdString() << " " << enabled << " "
                                      << disabled;
}

// A main window of the test's own, with a user folder of its own and recording message dialogs.
class ThemedWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        RegisterBundledFonts();
        qputenv("PANELWRIGHT_USER_DIR", work.filePath(QStringLiteral("user")).toLocal8Bit());
        QDir().mkpath(work.filePath(QStringLiteral("user")));
    }
    QTemporaryDir work;
    ScopedFakeDialogs dialogs;
};

// How well the text in a picture stands out from its ground: the ground of each row is the
// colour most of its pixels have (grounds may run as gradients from top to bottom), the ink the
// colour in that row that contrasts most with it; the result is the best row's contrast ratio.
double TextContrast(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    double best = 1;
    for (int y = 0; y < image.height(); ++y) {
        QMap<QRgb, int> colours;
        for (int x = 0; x < image.width(); ++x)
            ++colours[image.pixel(x, y)];
        QRgb ground = colours.firstKey();
        for (auto it = colours.cbegin(); it != colours.cend(); ++it)
            if (it.value() > colours.value(ground))
                ground = it.key();
        for (auto it = colours.cbegin(); it != colours.cend(); ++it)
            best = std::max(best, ContrastRatio(QColor(ground), QColor(it.key())));
    }
    return best;
}

QImage Grab(QWidget* widget)
{
    QApplication::processEvents();
    return widget->grab().toImage();
}

// Every theme, chosen in the window's theme combo: the tool bar buttons' captions read when the
// button is at rest, under the mouse and pressed, and still read, less strongly, when switched
// off; so do the menu bar under the mouse and the welcome page's links, on the page and on a link
// panel under the mouse.
TEST_F(ThemedWindow, EveryThemeReadsInEveryState)
{
    test::WindowUnderTest window;
    window.resize(1000, 640);
    window.FirstShow({});
    QApplication::processEvents();
    const auto button = [&](const char* action) {
        for (QToolBar* bar : window.findChildren<QToolBar*>())
            if (auto* b = qobject_cast<QToolButton*>(
                    bar->widgetForAction(window.windowActions().Action(QLatin1String(action))));
                b && b->isVisible())
                return b;
        return static_cast<QToolButton*>(nullptr);
    };
    QToolButton* enabled = button("actNewProject");
    QToolButton* disabled = button("actUndo");
    ASSERT_TRUE(enabled && disabled);
    ASSERT_FALSE(disabled->isEnabled());
    WelcomePage* welcome = window.welcome().page();
    ASSERT_NE(welcome, nullptr);
    QLabel* pageLink = nullptr;  // a link on the page itself
    QLabel* panelLink = nullptr; // a link on a link panel
    for (QLabel* label : welcome->findChildren<QLabel*>()) {
        if (!label->text().contains(QLatin1String("href")) || !label->isVisible())
            continue;
        const bool onPanel = label->parentWidget()->property("linkPanel").toBool();
        QLabel*& found = onPanel ? panelLink : pageLink;
        if (!found)
            found = label;
    }
    ASSERT_TRUE(pageLink && panelLink);
    auto* panel = qobject_cast<QFrame*>(panelLink->parentWidget());

    // A button that an earlier test left down would turn every move below into a drag.
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(1, 1));
    for (int theme = 0; theme < ThemeNames().size(); ++theme) {
        SCOPED_TRACE(ThemeNames()[theme].toStdString());
        window.frame().ThemeCombo()->setCurrentIndex(theme);
        QApplication::processEvents();
        // The page's style sheet reaches the recent list through the list's object name.
        EXPECT_TRUE(welcome->styleSheet().contains(QLatin1Char('#') + welcome->RecentList()->objectName() +
                                                   QLatin1String("::item:hover")));
        QWidget* bar = enabled->parentWidget();
        const double rest = TextContrast(bar->grab(enabled->geometry()).toImage());
        QTest::mouseMove(enabled, enabled->rect().center());
        const double hovered = TextContrast(Grab(enabled));
        enabled->setDown(true);
        const double pressed = TextContrast(Grab(enabled));
        enabled->setDown(false);
        QTest::mouseMove(disabled->parentWidget(), QPoint(1, 1));
        const double off = TextContrast(disabled->parentWidget()->grab(disabled->geometry()).toImage());
        EXPECT_GE(rest, kReadableRatio);
        EXPECT_GE(hovered, kReadableRatio);
        EXPECT_GE(pressed, kReadableRatio);
        EXPECT_GE(off, kReadableDisabledRatio);
        EXPECT_LT(off, rest);

        QMenuBar* menu = window.menuBar();
        const QRect item = menu->actionGeometry(menu->actions().front());
        QTest::mouseMove(menu, item.center());
        EXPECT_GE(TextContrast(Grab(menu).copy(item)), kReadableRatio) << "menu under the mouse";

        EXPECT_GE(TextContrast(window.grab(QRect(pageLink->mapTo(&window, QPoint()), pageLink->size())).toImage()),
                  kReadableRatio)
            << "link on the page";
        QTest::mouseMove(panel, panel->rect().center());
        QApplication::processEvents();
        ASSERT_TRUE(panel->underMouse());
        EXPECT_GE(TextContrast(window.grab(QRect(panelLink->mapTo(&window, QPoint()), panelLink->size())).toImage()),
                  kReadableRatio)
            << "link on a panel under the mouse";
        if (ThemeNames()[theme] == QLatin1String("Office2007Obsidian")) {
            QTest::mouseMove(enabled, enabled->rect().center());
            window.grab().save(QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/theme_obsidian_hovered.png"));
        }
        QTest::mouseMove(disabled->parentWidget(), QPoint(1, 1));
    }
}

TEST(Themes, TableKeepsWhatAThemeLeavesAlone)
{
    ASSERT_EQ(ThemeNames().size(), 9);
    EXPECT_EQ(ThemeNames()[2], QStringLiteral("Office2003Olive "));
    const ThemeStyles blue = ThemeStylesFor(0, {});
    EXPECT_EQ(blue.ToolBars, QStringLiteral("bsOffice2003Blue"));
    EXPECT_EQ(blue.Panels, QStringLiteral("psOffice2007Luna"));
    const ThemeStyles whidbey = ThemeStylesFor(7, blue);
    EXPECT_EQ(whidbey.ToolBars, QStringLiteral("bsWhidbeyStyle"));
    EXPECT_EQ(whidbey.CodePages, QStringLiteral("psOffice2007Luna"));
    EXPECT_EQ(whidbey.ResourcePanel, QStringLiteral("psOffice2003Blue"));
    EXPECT_EQ(ThemeStylesFor(9, whidbey), whidbey);
    EXPECT_EQ(ThemeStylesFor(-1, whidbey), whidbey);
    // Every style of the table has colours of its own.
    EXPECT_NE(ColorsOfStyle(QStringLiteral("bsOffice2007Obsidian")).Light,
              ColorsOfStyle(QStringLiteral("bsOffice2003Blue")).Light);
}

TEST_F(ThemedWindow, TheComboRestylesTheWindowAndIsKept)
{
    {
        test::WindowUnderTest window;
        window.resize(1000, 640);
        window.FirstShow({});
        QApplication::processEvents();
        QComboBox* colors = window.frame().ThemeCombo();
        ASSERT_NE(colors, nullptr);
        EXPECT_EQ(colors->count(), 9);
        EXPECT_EQ(colors->currentIndex(), 0);
        EXPECT_EQ(window.frame().Styles().ToolBars, QStringLiteral("bsOffice2003Blue"));
        const QString blueSheet = window.styleSheet();
        EXPECT_TRUE(blueSheet.contains(ColorsOfStyle(QStringLiteral("bsOffice2003Blue")).Dark.name()))
            << blueSheet.toStdString();
        EXPECT_TRUE(
            window.grab().save(QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/theme_office2003blue.png")));
        ASSERT_TRUE(window.windowActions().Action(QStringLiteral("actNewProject"))->isEnabled());
        ASSERT_FALSE(window.windowActions().Action(QStringLiteral("actUndo"))->isEnabled());
        ExpectReadableToolBar(window);

        colors->setCurrentIndex(5);
        QApplication::processEvents();
        EXPECT_EQ(window.frame().Styles().ToolBars, QStringLiteral("bsOffice2007Obsidian"));
        EXPECT_NE(window.styleSheet(), blueSheet);
        EXPECT_TRUE(window.styleSheet().contains(ColorsOfStyle(QStringLiteral("bsOffice2007Obsidian")).Dark.name()));
        EXPECT_TRUE(
            window.grab().save(QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/theme_office2007obsidian.png")));
        ExpectReadableToolBar(window);
        window.close();
    }
    MainWindow again;
    again.FirstShow({});
    EXPECT_EQ(again.frame().ThemeCombo()->currentIndex(), 5);
    EXPECT_EQ(again.frame().Styles().ToolBars, QStringLiteral("bsOffice2007Obsidian"));
    again.close();
}

// How much of a widget's edges, as it is painted with what lies on it, is drawn in the colour: the
// share of the pixels of its outermost rows and columns.
double EdgeShare(QWidget* widget, const QColor& color)
{
    const QImage image = Grab(widget).convertToFormat(QImage::Format_RGB32);
    int on = 0, all = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y : {0, image.height() - 1}) {
            on += image.pixel(x, y) == color.rgb();
            ++all;
        }
    for (int y = 0; y < image.height(); ++y)
        for (int x : {0, image.width() - 1}) {
            on += image.pixel(x, y) == color.rgb();
            ++all;
        }
    return all ? double(on) / all : 0;
}

// The palette, both inspector grids and the combo boxes show that they have the focus, in a light
// and in a dark theme; so does whatever a few Tabs from the palette reach, boxes with a caret
// aside. The ring stands out on the theme's panels.
TEST_F(ThemedWindow, TheFocusShowsInEveryTheme)
{
    const QString project = work.filePath(QStringLiteral("Demo.pnwrt"));
    test::WriteProject(project,
                       {QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64")});
    test::WindowUnderTest window;
    window.resize(1180, 780);
    window.FirstShow({project});
    ASSERT_TRUE(window.project().IsProjectOpen());
    window.activateWindow();
    QApplication::processEvents();
    InspectorPanel& inspector = *window.Inspector();
    QWidget* const targets[] = {window.Designer()->palette()->tree(), inspector.ObjInspector(),
                                inspector.ScreenInspector(), inspector.ComponentsCB(), window.frame().ThemeCombo()};
    for (const auto& [theme, picture] :
         {std::pair{0, "focus_office2003blue.png"}, std::pair{5, "focus_obsidian.png"}}) {
        window.frame().ThemeCombo()->setCurrentIndex(theme);
        QApplication::processEvents();
        const QColor ring = FocusRingColor(window.frame().Styles());
        const StyleColors panels = ColorsOfStyle(window.frame().Styles().Panels);
        EXPECT_GE(ContrastRatio(ring, panels.Light), kReadableDisabledRatio) << theme;
        EXPECT_GE(ContrastRatio(ring, panels.Dark), kReadableDisabledRatio) << theme;
        for (QWidget* target : targets) {
            if (!target->isVisible())
                continue;
            target->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_TRUE(target->hasFocus()) << target->metaObject()->className();
            EXPECT_GT(EdgeShare(target, ring), 0.95) << theme << " " << target->metaObject()->className();
            if (target == targets[0])
                window.grab().save(QStringLiteral(PW_TEST_BINARY_DIR "/") + QLatin1String(picture));
        }
        targets[0]->setFocus(Qt::TabFocusReason);
        for (int tab = 0; tab < 12; ++tab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QAbstractSpinBox*>(focused) ||
                qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused))
                continue; // a box that shows its caret
            EXPECT_EQ(window.frame().focusRing()->Target(), focused) << focused->metaObject()->className();
            EXPECT_GT(EdgeShare(focused, ring), 0.95) << theme << " " << focused->metaObject()->className();
        }
    }
}

} // namespace
