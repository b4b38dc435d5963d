#include "editor/LineDiff.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

namespace pw {
namespace {

// The old lines with the stretches applied, from the last to the first.
QStringList Applied(const QStringList& oldLines, const QStringList& newLines, const std::vector<LineStretch>& stretches)
{
    QStringList result = oldLines;
    for (auto s = stretches.rbegin(); s != stretches.rend(); ++s) {
        result.remove(s->oldFirst, s->oldCount);
        for (qsizetype i = 0; i < s->newCount; ++i)
            result.insert(s->oldFirst + i, newLines[s->newFirst + i]);
    }
    return result;
}

std::vector<LineStretch> Stretches(const QStringList& oldLines, const QStringList& newLines, int maxEdits = 400)
{
    const QString oldText = oldLines.join(u'\n');
    const QString newText = newLines.join(u'\n');
    return ChangedStretches(SplitLines(oldText), SplitLines(newText), maxEdits);
}

TEST(LineDiff, FindsEachChangedStretchApart)
{
    QStringList file;
    for (int i = 0; i < 200; ++i)
        file << (i % 7 == 0 ? QStringLiteral("end;") : QStringLiteral("line %1").arg(i));
    QStringList changed = file;
    changed[10] = QStringLiteral("changed");         // one line replaced
    changed.insert(100, QStringLiteral("inserted")); // one inserted
    changed.removeAt(150);                           // one removed
    const std::vector<LineStretch> stretches = Stretches(file, changed);
    ASSERT_EQ(stretches.size(), 3u);
    EXPECT_EQ(stretches[0].oldFirst, 10);
    EXPECT_EQ(stretches[0].oldCount, 1);
    EXPECT_EQ(stretches[0].newCount, 1);
    EXPECT_EQ(stretches[1].oldCount, 0);
    EXPECT_EQ(stretches[1].newCount, 1);
    EXPECT_EQ(stretches[2].oldCount, 1);
    EXPECT_EQ(stretches[2].newCount, 0);
    EXPECT_EQ(Applied(file, changed, stretches), changed);
    EXPECT_TRUE(Stretches(file, file).empty());
}

TEST(LineDiff, RandomEditsAreReplayedExactly)
{
    QRandomGenerator random(82);
    for (int round = 0; round < 300; ++round) {
        QStringList oldLines;
        const int count = int(random.bounded(1, 60));
        for (int i = 0; i < count; ++i)
            oldLines << QString::number(random.bounded(6)); // few distinct lines: many equal ones
        QStringList newLines = oldLines;
        const int edits = int(random.bounded(0, 8));
        for (int e = 0; e < edits; ++e) {
            const int at = int(random.bounded(qsizetype(newLines.size() + 1)));
            switch (random.bounded(3)) {
            case 0: newLines.insert(at, QString::number(random.bounded(6))); break;
            case 1:
                if (at < newLines.size() && newLines.size() > 1)
                    newLines.removeAt(at);
                break;
            default:
                if (at < newLines.size())
                    newLines[at] = QStringLiteral("x");
            }
        }
        // A small bound makes some rounds take the whole middle as one stretch.
        for (const int bound : {400, 2}) {
            const std::vector<LineStretch> stretches = Stretches(oldLines, newLines, bound);
            ASSERT_EQ(Applied(oldLines, newLines, stretches), newLines) << round;
            for (size_t i = 1; i < stretches.size(); ++i)
                ASSERT_GT(stretches[i].oldFirst, stretches[i - 1].oldFirst + stretches[i - 1].oldCount - 1) << round;
        }
    }
}

TEST(LineDiff, EmptyLinesAndTextsCount)
{
    EXPECT_EQ(SplitLines(u"").size(), 1u);
    EXPECT_EQ(SplitLines(u"a\n").size(), 2u);
    const QStringList one{QString()};
    const QStringList three{QStringLiteral("a"), QString(), QStringLiteral("b")};
    EXPECT_EQ(Applied(one, three, Stretches(one, three)), three);
    EXPECT_EQ(Applied(three, one, Stretches(three, one)), one);
}

QStringList TextLines(const std::vector<QByteArrayView>& lines)
{
    QStringList text;
    for (const QByteArrayView line : lines)
        text << QString::fromLatin1(line);
    return text;
}

// A file's lines are the lines its text shows: every line end one break, a final one ending the
// last line.
TEST(LineDiff, FileLinesAreTheLinesOfTheTextShown)
{
    struct Case {
        const char* bytes;
        QStringList lines;
    } const cases[] = {
        {"", {""}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"a\rb\r\nc\nd", {"a", "b", "c", "d"}},
        {"a\r\r\n", {"a", ""}},
        {"\r\n\r\n", {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextLines(SplitFileLines(c.bytes)), c.lines) << c.bytes;
}

// A file changed in a few places, its line ends of every kind, with the changes at its ends and
// next to line ends too: the stretches turn the lines shown into the new file's lines, and the
// lines kept are the new file's own.
TEST(LineDiff, AChangedFileGivesTheStretchesOfItsLines)
{
    QRandomGenerator random(17);
    const char* const pieces[] = {"a", "b", "ab", "", "\r", "\n", "\r\n", "\n\r"};
    const auto randomBytes = [&](int size) {
        QByteArray bytes;
        for (int i = 0; i < size; ++i)
            bytes += pieces[random.bounded(8)];
        return bytes;
    };
    for (int round = 0; round < 2000; ++round) {
        // Now and then a file past the runs of bytes compared at once.
        const QByteArray before = randomBytes(round % 20 == 0 ? 5000 : int(random.bounded(0, 40)));
        QByteArray after = before;
        const int edits = int(random.bounded(0, 4));
        for (int e = 0; e < edits; ++e) {
            const int at = int(random.bounded(qsizetype(after.size() + 1)));
            const int length = int(random.bounded(0, 4));
            after.replace(at, std::min<qsizetype>(length, after.size() - at), randomBytes(int(random.bounded(0, 3))));
        }
        FileLines file(before);
        const QStringList oldLines = TextLines(file.Lines());
        const std::vector<LineStretch> stretches = file.Change(after);
        const QStringList newLines = TextLines(SplitFileLines(after));
        ASSERT_EQ(TextLines(file.Lines()), newLines) << round << " " << before.toPercentEncoding().constData() << " -> "
                                                     << after.toPercentEncoding().constData();
        ASSERT_EQ(Applied(oldLines, newLines, stretches), newLines) << round;
        const QByteArrayView bytes(file.Bytes());
        for (const QByteArrayView line : file.Lines())
            ASSERT_TRUE(line.data() >= bytes.data() && line.data() + line.size() <= bytes.data() + bytes.size())
                << round;
        ASSERT_TRUE(before != after || stretches.empty()) << round;
    }
}

} // namespace
} // namespace pw
