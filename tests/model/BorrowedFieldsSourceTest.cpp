// The project file keeps some properties of the object kinds in the diagram's Tag and block
// shadow. Only the diagram component (its controls and the property binder) and the object kinds'
// own reader and writer (DisplayObjects) may name those fields; everywhere else an object's visible
// flag, maximum length, font colour, press colour and picture marks are its own typed members.
// This reads the program's sources and fails on code that names Tag or the shadow's fields
// anywhere else.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kSourceRoot = QStringLiteral(PW_TARGET_DIR "/../..");

// The source with comments, string literals and character literals blanked (line breaks kept, so
// that line numbers still hold).
QString CodeOnly(const QString& source)
{
    QString code = source;
    const qsizetype n = code.size();
    const auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k)
            if (code[k] != u'\n')
                code[k] = u' ';
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = source[i];
        if (c == u'/' && i + 1 < n && source[i + 1] == u'/') {
            qsizetype end = source.indexOf(u'\n', i);
            end = end < 0 ? n : end;
            blank(i, end);
            i = end;
        } else if (c == u'/' && i + 1 < n && source[i + 1] == u'*') {
            qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            blank(i, end);
            i = end - 1;
        } else if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            for (; j < n && source[j] != c && source[j] != u'\n'; ++j)
                if (source[j] == u'\\')
                    ++j;
            blank(i, j + 1);
            i = j;
        }
    }
    return code;
}

// Files that may name the borrowed fields: the diagram component, where Tag and the block shadow
// are stored values of its own controls, and the object kinds, whose BindTag and BindShadow put
// their members there.
bool MayNameBorrowedFields(const QString& relativePath)
{
    return relativePath.startsWith(QLatin1String("src/diagram/")) ||
           relativePath == QLatin1String("src/model/DisplayObjects.h") ||
           relativePath == QLatin1String("src/model/DisplayObjects.cpp");
}

// "file:line: text" of every line of code elsewhere that names Tag or a shadow field.
QStringList BorrowedFieldUses()
{
    static const QRegularExpression field(
        QStringLiteral(R"(\b(Tag|Shadow|HOffset|VOffset|BlockShadow|ShadowFields)\b)"));
    QStringList uses;
    for (const char* folder : {"src", "bench"}) {
        QDirIterator it(kSourceRoot + u'/' + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(kSourceRoot).relativeFilePath(path);
            if (MayNameBorrowedFields(relative))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString source = QString::fromUtf8(file.readAll());
            const QStringList code = CodeOnly(source).split(u'\n');
            const QStringList lines = source.split(u'\n');
            for (qsizetype i = 0; i < code.size(); ++i)
                if (field.match(code[i]).hasMatch())
                    uses << QStringLiteral("%1:%2: %3").arg(relative).arg(i + 1).arg(lines.value(i).trimmed());
        }
    }
    return uses;
}

} // namespace

TEST(BorrowedFields, OnlyTheReaderAndWriterNameTagAndTheShadow)
{
    ASSERT_TRUE(QFile::exists(kSourceRoot + QStringLiteral("/src/model/DisplayObjects.h")));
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
