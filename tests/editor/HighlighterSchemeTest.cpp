/*
 * Checks that colour scheme files (.col) load into the attributes of the three highlighters. Each
 * scheme is written to a temporary folder as Latin-1 sections and keys with CRLF line ends.
 * AttributesChanged signals are counted to check when a load causes a repaint. The tests cover how
 * sections match attributes, which keys are read, files that cannot be read, and the default
 * schemes shipped with the program.
 */
#include "editor/CppHighlighter.h"
#include "editor/PasHighlighter.h"
#include "editor/VbHighlighter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace pw {
namespace {

// Lines are joined with CRLF and the last one also ends with CRLF. A failed open marks the test as
// failed but still returns the path.
QString WriteScheme(const QTemporaryDir& dir, const QString& name, const QStringList& lines)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((lines.join("\r\n") + "\r\n").toLatin1());
    return path;
}

// The connection is removed before returning, so later signals cannot reach the lambda that holds
// a reference to the local counter.
int CountChanges(Highlighter& highlighter, const std::function<void()>& action)
{
    int changes = 0;
    const auto connection = QObject::connect(&highlighter, &Highlighter::AttributesChanged, [&changes] { ++changes; });
    action();
    QObject::disconnect(connection);
    return changes;
}

TEST(HighlighterScheme, AppliesTheSectionsOfItsAttributes)
{
    QTemporaryDir dir;
    const QString path = WriteScheme(dir, "scheme.col",
                                     {
                                         "[Reserved Word]",
                                         "Foreground=255",
                                         "Style=3",
                                         "[comment]",
                                         "Background=$00FFFF", // sections found regardless of case; no Style
                                         "[String]",
                                         "Foreground=-16777211", // a system colour
                                         "[Octal]",
                                         "Foreground=1", // Pascal has no such attribute
                                         "[Symbol]",     // no keys: unchanged
                                         "[Number]",
                                         "Foreground=green",
                                         "Style=8", // not a number: kept
                                         "[Unknown Section]",
                                         "Foreground=2",
                                     });

    TSynPasSyn pas;
    // Set before the load, so the keyless [Symbol] section can be seen to leave the colour alone.
    pas.SymbolAttri()->SetForeground(clMaroon);
    int changes = CountChanges(pas, [&] { EXPECT_TRUE(pas.LoadScheme(path)); });
    // Several attributes change, yet only one signal is sent for the whole file.
    EXPECT_EQ(changes, 1); // one repaint for the whole scheme
    EXPECT_EQ(pas.KeyAttri()->Foreground(), 255);
    // Style=3 sets the two lowest flags, bold and italic.
    EXPECT_EQ(pas.KeyAttri()->Style(), StyleBold | StyleItalic);
    EXPECT_EQ(pas.KeyAttri()->Background(), clNone);
    // A value starting with "$" is read as hex. A section without Style leaves the style alone.
    EXPECT_EQ(pas.CommentAttri()->Background(), 0x00FFFF);
    EXPECT_EQ(pas.CommentAttri()->Foreground(), clNone);
    EXPECT_EQ(pas.CommentAttri()->Style(), StyleItalic); // the constructor's style stays
    EXPECT_EQ(pas.StringAttri()->Foreground(), TColor(0xFF000005));
    EXPECT_EQ(pas.SymbolAttri()->Foreground(), clMaroon);
    EXPECT_EQ(pas.NumberAttri()->Foreground(), clNone);
    // Style=8 is strikeout. "green" is not a number, so the foreground stays clNone.
    EXPECT_EQ(pas.NumberAttri()->Style(), StyleStrikeOut);
    // Attribute looks up by name and gives null when the language has no attribute of that name.
    EXPECT_EQ(pas.Attribute("Octal"), nullptr);

    TSynCppSyn cpp;
    EXPECT_TRUE(cpp.LoadScheme(path));
    // The same file sets Octal in C, which has that attribute.
    EXPECT_EQ(cpp.OctalAttri()->Foreground(), 1);
    EXPECT_EQ(cpp.SpaceAttri()->Foreground(), TColor(0xFF000005)); // no section: as constructed

    // Applying the same scheme again changes nothing and repaints nothing.
    changes = CountChanges(pas, [&] { pas.LoadScheme(path); });
    // Values equal to the current ones send no signal.
    EXPECT_EQ(changes, 0);
}

TEST(HighlighterScheme, MissingOrUnreadableFileChangesNothing)
{
    QTemporaryDir dir;
    // A folder with a scheme's name exists but cannot be read as a file.
    QDir(dir.path()).mkdir("folder.col");
    TSynVBSyn vb;
    const int changes = CountChanges(vb, [&] {
        EXPECT_FALSE(vb.LoadScheme(dir.filePath("missing.col")));
        EXPECT_FALSE(vb.LoadScheme(dir.filePath("folder.col")));
        // An empty path fails too, also without a signal.
        EXPECT_FALSE(vb.LoadScheme(QString()));
    });
    EXPECT_EQ(changes, 0);
    // The constructor's values are left as they were.
    EXPECT_EQ(vb.KeyAttri()->Style(), StyleBold);
    EXPECT_EQ(vb.KeyAttri()->Foreground(), clNone);
}

TEST(HighlighterScheme, ProgramSchemesLoadIntoEachLanguage)
{
    TSynCppSyn cpp;
    TSynPasSyn pas;
    TSynVBSyn vb;
    // The form's Pascal colours are applied before the scheme, so the last check shows what the
    // scheme sets wins.
    ApplyGeneratedCodeFormColors(pas);
    for (Highlighter* highlighter : std::initializer_list<Highlighter*>{&cpp, &pas, &vb}) {
        SCOPED_TRACE(highlighter->SchemeFileName().toStdString());
        EXPECT_TRUE(highlighter->LoadDefaultScheme());
        EXPECT_NE(highlighter->Attribute("Reserved Word")->Foreground(), clNone);
        // Index 4 is the Space attribute, which the scheme must give a background.
        EXPECT_NE(highlighter->DefaultAttribute(4)->Background(), clNone); // the page colour
    }
    // The form's own Pascal colours lie under the scheme: what the scheme sets wins.
    EXPECT_EQ(pas.CommentAttri()->Foreground(), cpp.CommentAttri()->Foreground());
}

} // namespace
} // namespace pw
