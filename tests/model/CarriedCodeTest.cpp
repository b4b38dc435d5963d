// A code box taken to another language and back: what the user wrote there stands in the other
// language's box as comments of that language, inside its routine, and comes back exactly; the
// box's own text is the base text of the language where the user wrote nothing.
#include "model/Constants.h"
#include "model/settings/CarriedCode.h"
#include "model/settings/TargetRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace pw;

namespace {

QStringList Template(int language, CodeBlock block = CodeBlock::McuInit)
{
    return CodeBlockTemplate(block, language, _arPIC);
}

// The template of the language with lines typed before its last line.
QStringList Typed(int language, const QStringList& lines, CodeBlock block = CodeBlock::McuInit)
{
    QStringList box = Template(language, block);
    for (const QString& line : lines)
        box.insert(box.size() - 1, line);
    return box;
}

std::string Text(const QStringList& lines)
{
    return lines.join(u'\n').toStdString();
}

const char* const kNames[] = {"", "C", "Pascal", "Basic"};

} // namespace

// The form the project file keeps: the header with the places and the check, each line behind the
// mark and "|", before the line that closes the routine.
TEST(CarriedCode, AnotherLanguagesBoxCarriesTheLinesAsCommentsInsideItsRoutine)
{
    const QStringList c = Typed(LanguageC, {QStringLiteral("  OSCCAL = 0x42;")});
    EXPECT_EQ(Text(CodeBoxInLanguage(c, LanguageC, Template(LanguageC), LanguageBasic, Template(LanguageBasic))),
              Text({"sub procedure Init_MCU()", "  ' Place your code here",
                    "  ' Your C lines, restored when back in C (2 1 1 def5b5fd):", "  '|  OSCCAL = 0x42;", "end sub"}));
    EXPECT_EQ(
        Text(CodeBoxInLanguage(c, LanguageC, Template(LanguageC), LanguagePascal, Template(LanguagePascal))),
        Text({"procedure Init_MCU();", "  begin", "    // Place your code here",
              "    // Your C lines, restored when back in C (2 1 1 def5b5fd):", "    //|  OSCCAL = 0x42;", "  end;"}));
    // The global declarations close no routine: the lines go at the end.
    const QStringList declarations = {QStringLiteral("dim counter as byte")};
    const QStringList toC =
        CodeBoxInLanguage(declarations, LanguageBasic, Template(LanguageBasic, CodeBlock::Declarations), LanguageC,
                          Template(LanguageC, CodeBlock::Declarations));
    ASSERT_EQ(toC.size(), 3);
    EXPECT_EQ(toC[0], QStringLiteral("// Place your global declarations here"));
    EXPECT_EQ(toC[2], QStringLiteral("//|dim counter as byte"));
}

// Every pair of languages, and lines that a plain comment would not give back: blank and empty
// lines, a C line ending in a backslash (which would take the next line into the comment), lines
// ending in "|", a header of the form written by hand, the base text itself changed and deleted.
TEST(CarriedCode, TheLinesComeBackExactlyOverEveryPairOfLanguages)
{
    const std::vector<std::pair<const char*, std::function<QStringList(int)>>> boxes = {
        {"a line typed", [](int l) { return Typed(l, {QStringLiteral("  OSCCAL = 0x42;")}); }},
        {"the placeholder replaced",
         [](int l) {
             QStringList box = Template(l);
             box[box.size() - 2] = QStringLiteral("  x = 1;");
             return box;
         }},
        {"blank, empty and spliced lines",
         [](int l) {
             return Typed(l, {QString(), QStringLiteral("   "), QStringLiteral("  #define A(x) \\"),
                              QStringLiteral("    (x) \\  "), QStringLiteral("  a = b |"), QStringLiteral("  c ||")});
         }},
        {"a header of the program's form typed by the user",
         [](int l) {
             return Typed(l, {QStringLiteral("  // Your Basic lines, restored when back in Basic (0 0 1 00000000):"),
                              QStringLiteral("  '|x")});
         }},
        {"the frame changed and the base deleted", [](int) { return QStringList{QStringLiteral("void f(void) {}")}; }},
        {"nothing left", [](int) { return QStringList(); }},
    };
    for (const auto& [what, box] : boxes) {
        for (int from = 1; from <= 3; ++from) {
            for (int to = 1; to <= 3; ++to) {
                if (from == to)
                    continue;
                SCOPED_TRACE(std::string(what) + " " + kNames[from] + " -> " + kNames[to]);
                const QStringList written = box(from);
                const QStringList there = CodeBoxInLanguage(written, from, Template(from), to, Template(to));
                // In the other language the box is its template with the lines as comments.
                EXPECT_EQ(SplitCodeBox(there, to).Own, Template(to));
                EXPECT_EQ(there.last(), Template(to).last());
                EXPECT_EQ(CodeBoxLinesIn(there, to, from, Template(from)), written);
                EXPECT_EQ(Text(CodeBoxInLanguage(there, to, Template(to), from, Template(from))), Text(written));
            }
        }
    }
}

// Untouched boxes carry nothing; what the user wrote in each language travels through the third
// and comes back in its own, the box there showing what was written in the other two.
TEST(CarriedCode, EachLanguageKeepsItsOwnLinesThroughTheThird)
{
    const auto to = [](const QStringList& box, int from, int language) {
        return CodeBoxInLanguage(box, from, Template(from), language, Template(language));
    };
    EXPECT_EQ(to(Template(LanguageC), LanguageC, LanguageBasic), Template(LanguageBasic));

    const QStringList c = Typed(LanguageC, {QStringLiteral("  OSCCAL = 0x42;")});
    QStringList pascal = to(c, LanguageC, LanguagePascal);
    pascal.insert(2, QStringLiteral("    OSCCAL := $42;"));
    const QStringList basic = to(pascal, LanguagePascal, LanguageBasic);
    const CodeBoxParts parts = SplitCodeBox(basic, LanguageBasic);
    EXPECT_EQ(parts.Own, Template(LanguageBasic));
    ASSERT_TRUE(parts.Carried[LanguageC - 1] && parts.Carried[LanguagePascal - 1]);
    EXPECT_EQ(parts.Carried[LanguagePascal - 1]->Lines, QStringList{QStringLiteral("    OSCCAL := $42;")});

    const QStringList backInC = to(basic, LanguageBasic, LanguageC);
    EXPECT_EQ(SplitCodeBox(backInC, LanguageC).Own, c);
    const QStringList backInPascal = to(backInC, LanguageC, LanguagePascal);
    EXPECT_EQ(SplitCodeBox(backInPascal, LanguagePascal).Own, pascal.mid(0, 3) + Template(LanguagePascal).mid(2));
}

// Carried lines the user edits (to port them, say) are the user's own comments of that language:
// they do not come back as code, they travel back as that language's lines.
TEST(CarriedCode, EditedCarriedLinesAreTheUsersOwnOfThatLanguage)
{
    const QStringList c = Typed(LanguageC, {QStringLiteral("  OSCCAL = 0x42;")});
    QStringList basic = CodeBoxInLanguage(c, LanguageC, Template(LanguageC), LanguageBasic, Template(LanguageBasic));
    basic.replace(3, QStringLiteral("  '|  OSCCAL = 0x43;"));
    EXPECT_FALSE(SplitCodeBox(basic, LanguageBasic).Carried[LanguageC - 1]);

    const QStringList back =
        CodeBoxInLanguage(basic, LanguageBasic, Template(LanguageBasic), LanguageC, Template(LanguageC));
    const CodeBoxParts parts = SplitCodeBox(back, LanguageC);
    EXPECT_EQ(parts.Own, Template(LanguageC));
    ASSERT_TRUE(parts.Carried[LanguageBasic - 1]);
    EXPECT_EQ(parts.Carried[LanguageBasic - 1]->Lines.last(), QStringLiteral("  '|  OSCCAL = 0x43;"));
}

// A base text that changed since the lines were carried keeps as many of its lines around them as
// it has.
TEST(CarriedCode, RestoredIntoAChangedBase)
{
    const CarriedLines typed{LanguageC, 2, 1, {QStringLiteral("  x = 1;")}};
    EXPECT_EQ(RestoredLines(typed, {"head", "body", "tail"}), (QStringList{"head", "body", "  x = 1;", "tail"}));
    EXPECT_EQ(RestoredLines(typed, {"only"}), (QStringList{"only", "  x = 1;"}));
    EXPECT_EQ(RestoredLines(typed, {}), (QStringList{"  x = 1;"}));
}
