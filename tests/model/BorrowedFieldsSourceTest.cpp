// The project file keeps some properties of the object kinds in the diagram's Tag and block
// shadow. Only the diagram component (its controls and the property binder) and the object kinds'
// own reader and writer (DisplayObjects) may name those fields; everywhere else an object's visible
// flag, maximum length, font colour, press colour and picture marks are its own typed members.
// This reads the program's sources and fails on code that names Tag or the shadow's fields
// anywhere else.
#include "SourceScan.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using pw::test::CodeOnly;
using pw::test::kSourceRoot;

// Files that may name the borrowed fields: the diagram component, where Tag and the block shadow
// are stored values of its own controls, and the object kinds, whose BindTag and BindShadow put
// their members there.
bool MayNameBorrowedFields(const QString& relativePath)
{
    return relativePath.startsWith(QLatin1String("src/diagram/")) ||
           relativePath == QLatin1String("src/model/objects/DisplayObjects.h") ||
           relativePath == QLatin1String("src/model/objects/DisplayObjects.cpp");
}

// "file:line: text" of every line of code elsewhere that names Tag or a shadow field.
QStringList BorrowedFieldUses()
{
    static const QRegularExpression field(
        QStringLiteral(R"(\b(Tag|Shadow|HOffset|VOffset|BlockShadow|ShadowFields)\b)"));
    QStringList uses;
    pw::test::ForEachSource([&](const pw::test::SourceFile& f) {
        if (MayNameBorrowedFields(f.relative))
            return;
        for (auto it = field.globalMatch(f.code); it.hasNext();)
            uses << f.LineAt(it.next().capturedStart());
    });
    uses.removeDuplicates();
    return uses;
}

} // namespace

TEST(BorrowedFields, OnlyTheReaderAndWriterNameTagAndTheShadow)
{
    ASSERT_TRUE(QFile::exists(kSourceRoot + QStringLiteral("/src/model/objects/DisplayObjects.h")));
    const QStringList uses = BorrowedFieldUses();
    EXPECT_TRUE(uses.isEmpty()) << uses.join(u'\n').toStdString();
}

// The check itself: code is seen, comments and strings are not.
TEST(BorrowedFields, TheSourceCheckReadsCodeOnly)
{
    const QString code = CodeOnly(QStringLiteral("a.Tag = 1; // Tag\nb(\"Shadow.VOffset\"); /* Shadow */ c = 'x';\n"));
    EXPECT_TRUE(code.contains(QLatin1String("a.Tag = 1;")));
    EXPECT_FALSE(code.contains(QLatin1String("Shadow")));
    EXPECT_EQ(code.count(u'\n'), 2);
}
