// The colour themes: the theme table (parts a theme leaves alone keep their style), the main
// window restyled through its theme combo, the choice kept in Settings.ini, and screenshots of two
// themes.
#include "shell/AppFonts.h"
#include "shell/MainWindow.h"
#include "shell/Themes.h"
#include "platform/FakeDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace pw;

namespace {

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

        colors->setCurrentIndex(5);
        QApplication::processEvents();
        EXPECT_EQ(window.Styles().ToolBars, QStringLiteral("bsOffice2007Obsidian"));
        EXPECT_NE(window.styleSheet(), blueSheet);
        EXPECT_TRUE(window.styleSheet().contains(ColorsOfStyle(QStringLiteral("bsOffice2007Obsidian")).Dark.name()));
        EXPECT_TRUE(window.grab().save(QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/theme_office2007obsidian.png")));
        window.close();
    }
    TfrmMain again;
    again.FirstShow({});
    EXPECT_EQ(again.ColorsCB()->currentIndex(), 5);
    EXPECT_EQ(again.Styles().ToolBars, QStringLiteral("bsOffice2007Obsidian"));
    again.close();
}

} // namespace
