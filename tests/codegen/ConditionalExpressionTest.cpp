// The conditions of C's "#if" read as the compiler reads them: intmax_t and uintmax_t with the usual
// arithmetic conversions, every operator, character constants, the macros the file defines
// replaced by their text; unsure where the value depends on what the file does not decide or on
// the compiler. The host's gcc is the oracle: every decided row must be decided as gcc decides it,
// on each road the code is read by (the conditionals alone, the events code's lines, the bytes of
// a program file). A line of any depth is read without exhausting the stack.
#include "codegen/ProgramReader.h"
#include "model/Constants.h"
#include "model/files/Conditionals.h"
#include "model/files/EventRoutineIndex.h"
#include "model/files/SourceScanner.h"
#include "model/files/UserCodeRoutines.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pw;

namespace {

// The macros every row may use, as a file defines them.
const QStringList kDefinitions = {
    "#define LEVEL 2",   "#define TWICE (LEVEL * 2)", "#define SUM 1 + 1",
    "#define NEG -1",    "#define UONE 1u",           "#define SELF SELF",
    "#define PING PONG", "#define PONG PING",         "#define EMPTY",
    "#define CH 'A'",    "#define CALL(x) x",         "#undef GONE",
};

enum Expect : quint8 { AsGcc, Unsure };

struct Row {
    const char* expression;
    Expect expect;
};

const Row kRows[] = {
    // unsigned values and the usual arithmetic conversions
    {"-1 < 0u", AsGcc},
    {"-1 > 0u", AsGcc},
    {"NEG < UONE", AsGcc},
    {"-1 < 0", AsGcc},
    {"0u - 1 > 0", AsGcc},
    {"-1 == 0xffffffffffffffff", AsGcc},
    {"~0u == 18446744073709551615", AsGcc},
    {"0x8000000000000000 > 0", AsGcc},
    {"9223372036854775807 > 0", AsGcc},
    {"1ULL << 63 > 0", AsGcc},
    {"(1 ? -1 : 0u) > 0", AsGcc},
    {"(0 ? 1u : -1) > 0", AsGcc},
    {"-1 >> 1 == -1", AsGcc},
    {"-1 >> 1u < 0", AsGcc},
    {"-7 / 2 == -3 && -7 % 2 == -1", AsGcc},
    {"7u % 3 == 1 && 10L == 10ul && 100LLU == 100 && 1lu == 1", AsGcc},
    {"0x10 == 16 && 010 == 8 && 0XfF == 255", AsGcc},
    {"-1 / 2u > 0", AsGcc},
    // character constants
    {"'a' == 97", AsGcc},
    {"'\\n' == 10 && '\\t' == 9 && '\\0' == 0", AsGcc},
    {"'\\x41' == 'A' && '\\101' == 65", AsGcc},
    {"'\\'' == 39 && '\\\\' == 92 && '\"' == 34", AsGcc},
    {"'A' - 'a' < 0", AsGcc},
    {"CH == 65", AsGcc},
    {"'B' > 'A' ? 1 : 0", AsGcc},
    {"'\\377' < 0", Unsure}, // char is signed for some compilers and unsigned for others
    {"'ab' == 24930", Unsure},
    {"L'a' == 97", Unsure},
    // macro arithmetic: the replacement is text
    {"SUM * 2 == 3", AsGcc},
    {"TWICE == 4", AsGcc},
    {"LEVEL > 2", AsGcc},
    {"SELF", AsGcc},
    {"PING", AsGcc},
    {"EMPTY + 1 == 1", AsGcc},
    {"GONE", AsGcc},
    {"defined LEVEL && defined(SELF) && !defined(GONE)", AsGcc},
    // what the file does not define counts where its value cannot matter
    {"0 && UNDEFINED_X", AsGcc},
    {"1 || UNDEFINED_X", AsGcc},
    {"UNDEFINED_X && 0", AsGcc},
    {"0 && (1 / 0)", AsGcc},
    {"1 ? 2 : 1 / 0", AsGcc},
    {"0 ? UNDEFINED_X : 3", AsGcc},
    {"UNDEFINED_X ? 2 : 2", AsGcc},
    {"UNDEFINED_X", Unsure},
    {"defined UNDEFINED_X", Unsure},
    {"(1 ? 1 : UNDEFINED_X) - 2 < 0", Unsure}, // UNDEFINED_X may be 1u
    {"UNDEFINED_X + 1 > 0", Unsure},
    // precedence and nesting
    {"((((1))))", AsGcc},
    {"!!!!!0", AsGcc},
    {"-(-(-(1))) == -1 && - - 1 == 1", AsGcc},
    {"1 ? 0 ? 1 : 0 : 1", AsGcc},
    {"0 ? 1 : 0 ? 1 : 1", AsGcc},
    {"(2 || 0) + 1 == 2", AsGcc},
    {"1 + 2 * 3 == 7 && (1 + 2) * 3 == 9", AsGcc},
    {"(6 & 3 ^ 1 | 8) == 11", AsGcc},
    {"1 < 2 == 1 && 2 <= 2 && 3 >= 4 == 0 && 1 != 2", AsGcc},
    {"~0 == -1 && +3 == 3", AsGcc},
    // what the compiler refuses or each compiler takes its own way
    {"1 / 0", Unsure},
    {"9223372036854775807 + 1 < 0", Unsure},
    {"1 << 64", Unsure},
    {"CALL(1)", Unsure},
    {"(1", Unsure},
    {"1 ? 2", Unsure},
    {"1)", Unsure},
    {"1.0", Unsure},
    {"\"s\"", Unsure},
    {"99999999999999999999", Unsure},
    {"08", Unsure},
    {"", Unsure},
};

// gcc's verdict on each expression ('1' or '0'), from one run of its preprocessor over them all.
std::string GccVerdicts(const std::vector<const Row*>& rows)
{
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    if (gcc.isEmpty())
        return {};
    QByteArray source = kDefinitions.join(u'\n').toLatin1() + '\n';
    for (const Row* row : rows)
        source += QByteArray("#if ") + row->expression + "\nverdict 1\n#else\nverdict 0\n#endif\n";
    QProcess process;
    process.start(gcc, {"-E", "-P", "-w", "-x", "c", "-"});
    process.write(source);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "gcc: " << process.readAllStandardError().toStdString();
        return {};
    }
    std::string verdicts;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if (line.startsWith("verdict "))
            verdicts += line.back();
    return verdicts;
}

Conditionals::Value Of(char verdict)
{
    return verdict == '1' ? Conditionals::Value::True : Conditionals::Value::False;
}

// The value of the row on the events code's road: the state of a line under the condition.
Conditionals::Value ByTheLines(const char* expression)
{
    const QStringList lines = kDefinitions + QStringList{"#if " + QString::fromLatin1(expression), "int a;", "#endif"};
    const CodeState s = ReadCode(lines, LanguageC).States[size_t(lines.size() - 2)];
    return s == CodeState::Read      ? Conditionals::Value::True
           : s == CodeState::Skipped ? Conditionals::Value::False
                                     : Conditionals::Value::Unknown;
}

// The value of the row on the program check's road: whether a declaration under it is read, and
// how.
Conditionals::Value ByTheBytes(const QByteArray& text)
{
    const SourceFacts facts = ReadSourceFacts(QStringLiteral("e.c"), text, LanguageC);
    for (const SourceDeclaration& d : facts.Declarations)
        if (d.Name == "a")
            return d.Unsure ? Conditionals::Value::Unknown : Conditionals::Value::True;
    return Conditionals::Value::False;
}

Conditionals::Value ByTheBytes(const char* expression)
{
    return ByTheBytes(kDefinitions.join(u'\n').toLatin1() + "\n#if " + expression + "\nint a;\n#endif\n");
}

} // namespace

TEST(CConditions, EveryRoadDecidesAsGccOrIsUnsure)
{
    std::vector<const Row*> decided;
    for (const Row& row : kRows)
        if (row.expect == AsGcc)
            decided.push_back(&row);
    const std::string verdicts = GccVerdicts(decided);
    ASSERT_EQ(verdicts.size(), decided.size()) << "gcc did not judge every row";
    Conditionals c(LanguageC);
    for (const QString& line : kDefinitions)
        c.Directive(QStringView(line).mid(1).toLatin1());
    size_t next = 0;
    for (const Row& row : kRows) {
        const Conditionals::Value expected = row.expect == AsGcc ? Of(verdicts[next++]) : Conditionals::Value::Unknown;
        EXPECT_EQ(int(c.Evaluate(row.expression)), int(expected)) << "alone: " << row.expression;
        EXPECT_EQ(int(ByTheLines(row.expression)), int(expected)) << "lines: " << row.expression;
        EXPECT_EQ(int(ByTheBytes(row.expression)), int(expected)) << "bytes: " << row.expression;
    }
}

TEST(CConditions, SplicesAreJoinedBeforeNamesAndOperatorsAreRead)
{
    using V = Conditionals::Value;
    const struct {
        const char* text; // "#define LEVEL 2" stands before it
        V value;
        bool lines; // read line by line too (the events code's lines read no mark of a comment
                    // that a splice divides)
    } rows[] = {
        {"#if LEV\\\nEL == 2", V::True, true},
        {"#if LEVEL \\\n== 3", V::False, true},
        {"#if 1 <\\\n< 2 == 4", V::True, true},
        {"#if 'a' \\   \n== 97", V::True, true}, // blanks after the backslash: still a splice
        {"#if LEVEL /\\\n/ == 3\n", V::True, false},
        {"#if 0 /\\\n* comment *\\\n/ || 1", V::True, false},
    };
    for (const auto& row : rows) {
        const QByteArray text = "#define LEVEL 2\n" + QByteArray(row.text) + "\nint a;\n#endif\n";
        EXPECT_EQ(int(ByTheBytes(text)), int(row.value)) << "bytes: " << row.text;
        if (!row.lines)
            continue;
        const QStringList lines = QString::fromLatin1(text).split(u'\n');
        const CodeState s = ReadCode(lines, LanguageC).States[size_t(lines.indexOf(QStringLiteral("int a;")))];
        EXPECT_EQ(int(s == CodeState::Read      ? V::True
                      : s == CodeState::Skipped ? V::False
                                                : V::Unknown),
                  int(row.value))
            << "lines: " << row.text;
    }
    // A name divided by a splice is one name, on the line where it begins.
    const SourceFacts facts =
        ReadSourceFacts(QStringLiteral("e.c"), "int x;\nchar Butt\\\non1_Caption[4];\nint y;\n", LanguageC);
    ASSERT_EQ(facts.Declarations.size(), 3u);
    EXPECT_EQ(facts.Declarations[1].Name, "Button1_Caption");
    EXPECT_EQ(facts.Declarations[1].Line, 2);
    EXPECT_EQ(facts.Declarations[2].Line, 4);
}

TEST(CConditions, ALineOfAnyDepthIsReadOnEveryRoad)
{
    const int depth = 60000;
    const QByteArray parentheses = "#if " + QByteArray(depth, '(') + "1" + QByteArray(depth, ')');
    const QByteArray nots = "#if " + QByteArray(depth, '!') + "1"; // an even count
    const QByteArray chained = "#define M0 1\n" + [] {
        QByteArray text;
        for (int i = 1; i <= 300; ++i) // deeper than the replacement follows
            text += "#define M" + QByteArray::number(i) + " M" + QByteArray::number(i - 1) + "\n";
        return text;
    }() + "#if M300";
    for (const QByteArray& line : {parentheses, nots, chained}) {
        const QByteArray text = line + "\nvoid Button1Click() {\n}\n#endif\n";
        const QStringList lines = QString::fromLatin1(text).split(u'\n');
        const int header = int(lines.indexOf(QStringLiteral("void Button1Click() {")));
        // The designer's lookup, the generator's index and the check's reading.
        const bool decided = line != chained;
        EXPECT_EQ(FindEventsRoutine(lines, LanguageC, QStringLiteral("Button1Click")), header) << line.left(20).data();
        EXPECT_EQ(ReadCode(lines, LanguageC).States[size_t(header)], decided ? CodeState::Read : CodeState::Unsure);
        const SourceFacts facts = ReadSourceFacts(QStringLiteral("e.c"), text, LanguageC);
        ASSERT_FALSE(facts.Declarations.empty());
        EXPECT_EQ(facts.Declarations.back().Name, "Button1Click");
        EXPECT_EQ(facts.Declarations.back().Unsure, !decided);
    }
}
