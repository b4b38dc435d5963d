// Reading component text from lines, and the quick conversions the reader uses, against the
// plain forms they stand in for.
#include "platform/ComponentText.h"
#include "FixtureText.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <cstring>

using namespace pw;
using pw::test::ReadFixture;

namespace {

// The objects read and the lines they begin on, or the error's line and message.
struct Outcome {
    std::vector<ComponentObject> objects;
    std::vector<int> objectLines;
    int errorLine = 0;
    QString error;

    bool operator==(const Outcome&) const = default;
};

template <typename Read>
Outcome OutcomeOf(Read read)
{
    Outcome o;
    try {
        o.objects = read();
        for (const ComponentObject& object : o.objects)
            o.objectLines.push_back(object.line);
    } catch (const ComponentTextError& e) {
        o.errorLine = e.line();
        o.error = e.message();
    }
    return o;
}

// Lines read as lines give what their joined text gives, for every prefix of the lines; so do
// lines taken (emptied as they are read), which leave the lines after the prefix as they were.
void ExpectLinesReadAsJoined(const QStringList& lines, const QString& label)
{
    for (qsizetype count = 0; count <= lines.size(); ++count) {
        const Outcome joined = OutcomeOf([&] { return ReadComponentTexts(JoinLines(lines.mid(0, count))); });
        const Outcome direct = OutcomeOf([&] { return ReadComponentTexts(lines, count); });
        EXPECT_EQ(direct, joined) << label.toStdString() << ", " << count << " lines: " << direct.error.toStdString()
                                  << " / " << joined.error.toStdString();
        QStringList taken = lines;
        const Outcome took = OutcomeOf([&] { return TakeComponentTexts(taken, count); });
        EXPECT_EQ(took, joined) << label.toStdString() << ", " << count << " lines taken";
        EXPECT_EQ(taken.mid(count), lines.mid(count)) << label.toStdString() << ", " << count << " lines taken";
    }
}

} // namespace

TEST(ComponentTextLines, LinesReadAsTheirJoinedText)
{
    const QString fixture = ReadFixture("ComponentTextAll.txt");
    ExpectLinesReadAsJoined(SplitLines(fixture), QStringLiteral("fixture"));

    // Values at line ends, values continued on the next line, and broken text.
    const char* texts[] = {
        "object A: TB\n  S = 'ab'\n    #13#10\n  T = 'x' +\n    'y'\n  N = 12\n  F = 1.5\nend",
        "object A: TB\n  B = {\n    0A0B\n    0C}\n  L = (\n    1\n    'a')\nend\nobject C: TD\nend",
        "object A: TB\n  X = 'abc\nend",
        "object A: TB\n  X = {\n  00",
        "object A: TB\n  Font\n  .Name = 'T'\n  Y = Form1\n  .Menu\nend",
        "object A: TB\n  X = 5\n  abc\nend",
        "object A: TB\n  X = @\nend",
        "\n\n  object A: TB\n\n  end\n\n",
    };
    for (const char* text : texts)
        ExpectLinesReadAsJoined(SplitLines(QString::fromLatin1(text)), QString::fromLatin1(text));

    // Long strings (decoded where they stand when the lines are taken): alone, with quotes and
    // codes inside, continued, followed by more on their line, in lists, and broken.
    const QString longRun(70000, u'x');
    const QString longTexts[] = {
        "object A: TB\n  S = '" + longRun + "'\nend",
        "object A: TB\n  S = '" + longRun + "''q'#13#10'" + longRun + "'#233\n  N = 1\nend",
        "object A: TB\n  S = 'a' +\n    '" + longRun + "' +\n    '" + longRun + "'\n  T = 'b'\nend",
        "object A: TB\n  S = '" + longRun + "' + 'tail' L = ('" + longRun + "' 5)\nend\nobject C: TD\nend",
        "object A: TB\n  S = '" + longRun + "\nend",
        "object A: TB\n  S = '" + longRun + "'#99999\nend",
    };
    for (const QString& text : longTexts)
        ExpectLinesReadAsJoined(SplitLines(text), text.left(20) + QString::number(text.size()));

    // Lines built in code may hold line ends of their own.
    ExpectLinesReadAsJoined({"object A: TB\r", "\n  X = 1\r\n  Y = 'a", "'\r", "end"},
                            QStringLiteral("line ends inside"));
    ExpectLinesReadAsJoined({"object A: TB\r  X = ?", "end"}, QStringLiteral("lone CR"));

    // More lines asked for than there are: all of them.
    EXPECT_EQ(ReadComponentTexts(QStringList{"object A: TB", "end"}, 10).size(), 1u);
}

// A large file's lines go as its objects are read: the lines of every object but the one read
// last are empty afterwards, whatever else stands before the lines asked for.
TEST(ComponentTextLines, TakenLinesAreLetGoOnceRead)
{
    QStringList lines = SplitLines(
        QStringLiteral("\nobject A: TB\n  X = 'a' +\n    'b'\nend\n\nobject C: TD\n  Y = 1\nend\n\nSECTION"));
    const std::vector<ComponentObject> objects = TakeComponentTexts(lines, 10);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].line, 2);
    EXPECT_EQ(objects[1].line, 7);
    EXPECT_EQ(objects[0].find(QStringLiteral("X"))->text, QStringLiteral("ab"));
    EXPECT_EQ(lines.mid(0, 9), QStringList(9, QString()));
    EXPECT_EQ(lines.mid(10), QStringList{QStringLiteral("SECTION")});
}

TEST(ComponentTextLines, QuickConversionsAgreeWithQt)
{
    const char* floats[] = {"0.0",
                            "-0.0",
                            "1.5",
                            "-12.75",
                            "2.5E-5",
                            "1e+5",
                            "00012.5",
                            "5.",
                            "0.1",
                            "1.7976931348623157e308",
                            "4.9e-324",
                            "1e-400",
                            "1e400",
                            " 1.5",
                            "+1.5",
                            "1.5 ",
                            "1,5",
                            "",
                            "-",
                            "e5",
                            "12345678901234567890123456789012345.5"};
    for (const char* text : floats) {
        ComponentValue v;
        v.type = ComponentValue::Type::Float;
        v.text = QString::fromLatin1(text);
        bool ok = false;
        const double value = v.toDouble(&ok);
        bool qtOk = false;
        double qtValue = QString::fromLatin1(text).toDouble(&qtOk);
        if (!qtOk)
            qtValue = 0.0;
        EXPECT_EQ(ok, qtOk) << text;
        EXPECT_EQ(std::memcmp(&value, &qtValue, sizeof value), 0) << text << ": " << value << " / " << qtValue;
    }

    const char* integers[] = {"0",
                              "-0",
                              "7",
                              "-12",
                              "0005",
                              "999999999999999999",
                              "-999999999999999999",
                              "9223372036854775807",
                              "-9223372036854775808",
                              "9223372036854775808",
                              "+5",
                              " 5",
                              "5 ",
                              "",
                              "-",
                              "1.5",
                              "12a"};
    for (const char* text : integers) {
        ComponentValue v;
        v.type = ComponentValue::Type::Integer;
        v.text = QString::fromLatin1(text);
        bool ok = false;
        const qint64 value = v.toInt(&ok);
        bool qtOk = false;
        const qint64 qtValue = QString::fromLatin1(text).toLongLong(&qtOk);
        EXPECT_EQ(ok, qtOk) << text;
        EXPECT_EQ(value, qtOk ? qtValue : 0) << text;
    }

    // Letter case as Qt folds it, also beyond ASCII (the Kelvin sign folds to k).
    const std::pair<QString, QString> names[] = {
        {"Font.Name", "font.name"},
        {"Font.Name", "Font.Nam"},
        {"ab", "aB"},
        {"a@", "a`"},
        {QString::fromUtf8("\u212A"), "k"},
        {QString::fromUtf8("\u00C9t\u00E9"), QString::fromUtf8("\u00E9T\u00C9")},
        {QString::fromUtf8("\u00E9"), "e"},
        {"", ""},
    };
    for (const auto& [a, b] : names) {
        EXPECT_EQ(SameTextIgnoringCase(a, b), a.compare(b, Qt::CaseInsensitive) == 0)
            << a.toStdString() << " / " << b.toStdString();
        // Lowered as Qt lowers, the ASCII-only quick road included; a null text stays null.
        for (const QString& text : {a, b})
            EXPECT_EQ(LowerCase(text), text.toLower()) << text.toStdString();
    }
    EXPECT_EQ(LowerCase(QStringLiteral("TDgrButton@[Z]")), QStringLiteral("tdgrbutton@[z]"));
    EXPECT_EQ(LowerCase(QString()).isNull(), QString().toLower().isNull());
}
