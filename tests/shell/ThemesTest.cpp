// The colour themes: the theme table (parts a theme leaves alone keep their style), the main
// window restyled through its theme combo, the choice kept in Settings.ini, and screenshots of two
// themes.
#include "shell/AppFonts.h"
#include "shell/MainWindow.h"
#include "shell/Themes.h"
#include "platform/FakeDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMap>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// How far the ink of an action's tool bar button stands out: the largest difference in grey
// level from the level most of its pixels have, with the tool bar's own background behind it.
int InkContrast(const TfrmMain& window, const QString& action)
{
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
        QWidget* button = bar->widgetForAction(window.Action(action));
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
void ExpectReadableToolBar(const TfrmMain& window)
{
    const int enabled = InkContrast(window, QStringLiteral("actNewProject"));
    const int disabled = InkContrast(window, QStringLiteral("actUndo"));
    EXPECT_GE(enabled, 120) << window.Styles().ToolBars.toStdString();
    EXPECT_GE(disabled, 40) << window.Styles().ToolBars.toStdString();
    EXPECT_GE(enabled - disabled, 30) << window.Styles().ToolBars.toStdString() << " " << enabled << " " << disabled;
}

TEST(Themes, TableKeepsWhatAThemeLeavesAlone)
{
    ASSERT_EQ(ThemeNames().size(), 9);
    EXPECT_EQ(ThemeNames()[2], QStringLiteral("Office2003Olive "));
    const ThemeStyles blue = ThemeStylesFor(0, {});
    EXPECT_EQ(blue.ToolBars, QStringLiteral("bsOffice2003Blue"));
    EXPECT_EQ(blue.Panels, QStringLiteral("psOffice2007Luna"));
    EXPECT_EQ(blue.ResourceGrids, 1);
    const ThemeStyles whidbey = ThemeStylesFor(7, blue);
    EXPECT_EQ(whidbey.ToolBars, QStringLiteral("bsWhidbeyStyle"));
    EXPECT_EQ(whidbey.CodePages, QStringLiteral("psOffice2007Luna"));
    EXPECT_EQ(whidbey.ResourcePanel, QStringLiteral("psOffice2003Blue"));
    EXPECT_EQ(whidbey.ResourceGrids, 1);
    EXPECT_EQ(ThemeStylesFor(3, ThemeStylesFor(5, {})).ResourceGrids, 4);
    EXPECT_EQ(ThemeStylesFor(9, whidbey), whidbey);
    EXPECT_EQ(ThemeStylesFor(-1, whidbey), whidbey);
    // Every style of the table has colours of its own.
    EXPECT_NE(ColorsOfStyle(QStringLiteral("bsOffice2007Obsidian")).Light, ColorsOfStyle(QStringLiteral("bsOffice2003Blue")).Light);
}

TEST(Themes, TheComboRestylesTheWindowAndIsKept)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    RegisterBundledFonts();
    qputenv("PANELWRIGHT_USER_DIR", work.filePath(QStringLiteral("user")).toLocal8Bit());
    QDir().mkpath(work.filePath(QStringLiteral("user")));
    ScopedFakeDialogs dialogs;
    {
        TfrmMain window;
        window.resize(1000, 640);
        window.FirstShow({});
        QApplication::processEvents();
        QComboBox* colors = window.ColorsCB();
        ASSERT_NE(colors, nullptr);
        EXPECT_EQ(colors->count(), 9);
        EXPECT_EQ(colors->currentIndex(), 0);
        EXPECT_EQ(window.Styles().ToolBars, QStringLiteral("bsOffice2003Blue"));
        const QString blueSheet = window.styleSheet();
        EXPECT_TRUE(blueSheet.contains(ColorsOfStyle(QStringLiteral("bsOffice2003Blue")).Dark.name())) << blueSheet.toStdString();
        EXPECT_TRUE(window.grab().save(QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/theme_office2003blue.png")));
        ASSERT_TRUE(window.Action(QStringLiteral("actNewProject"))->isEnabled());
        ASSERT_FALSE(window.Action(QStringLiteral("actUndo"))->isEnabled());
        ExpectReadableToolBar(window);

        colors->setCurrentIndex(5);
        QApplication::processEvents();
        EXPECT_EQ(window.Styles().ToolBars, QStringLiteral("bsOffice2007Obsidian"));
        EXPECT_NE(window.styleSheet(), blueSheet);
        EXPECT_TRUE(window.styleSheet().contains(ColorsOfStyle(QStringLiteral("bsOffice2007Obsidian")).Dark.name()));
        EXPECT_TRUE(window.grab().save(QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/theme_office2007obsidian.png")));
        ExpectReadableToolBar(window);
        window.close();
    }
    TfrmMain again;
    again.FirstShow({});
    EXPECT_EQ(again.ColorsCB()->currentIndex(), 5);
    EXPECT_EQ(again.Styles().ToolBars, QStringLiteral("bsOffice2007Obsidian"));
    again.close();
}

} // namespace
