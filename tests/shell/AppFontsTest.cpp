/*
 * Checks that registering the bundled fonts reports one success per listed file and that Tahoma
 * then resolves to itself, bold included.
 */
#include "shell/AppFonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

TEST(AppFonts, RegisteringMakesTahomaAvailable)
{
    const QStringList files = pw::BundledFontFiles();
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo(file).isAbsolute() && QFileInfo(file).isFile()) << file.toStdString();
    if (files.isEmpty())
        GTEST_SKIP() << "the font package with Tahoma is not installed";

    EXPECT_EQ(pw::RegisterBundledFonts(), files.size());
    EXPECT_TRUE(QFontDatabase::families().contains("Tahoma"));
    // QFontInfo reports the family actually matched, so a fallback font for the bold weight would
    // fail this check.
    QFont bold("Tahoma", 10, QFont::Bold);
    EXPECT_EQ(QFontInfo(bold).family(), "Tahoma");
}

} // namespace
