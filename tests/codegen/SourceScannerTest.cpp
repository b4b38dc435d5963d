// Source text read as the target compilers read it: comments and the insides of literals are no
// code, also over several lines; the routines of an events-code file are those in its code and,
// in Pascal and Basic, inside its unit; routines added go before the "end." that closes it.
#include "codegen/CodegenTestSupport.h"

#include "codegen/EventRoutineIndex.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/SourceScanner.h"

#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

TEST(SourceScanner, CommentsAndLiteralsAreBlankedAcrossLines)
{
    const struct {
        int language;
        QStringList text;
        QStringList code;
    } cases[] = {
        {LanguageC,
         {"a = \"/* x */\"; /* b", "c */ d; // e", "'\\'' f"},
         {"a = \"       \";     ", "     d;     ", "'  ' f"}},
        {LanguagePascal,
         {"a := '{'; { b", "} c (* d", "*) e // f", "'it''s' g"},
         {"a := ' ';    ", "  c     ", "   e     ", "'  '' ' g"}},
        {LanguageBasic,
         {"a = \"'\" ' b", "Rem c", "premium = 1 rem d", "/* e */"},
         {"a = \" \"    ", "     ", "premium = 1      ", "/* e */"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodeLines(c.text, c.language), c.code) << c.language;
    // A whole text keeps its line ends; a line comment ends with its line.
    EXPECT_EQ(CodeText(QStringLiteral("a // b\nc /* d\ne */ f"), LanguageC), QStringLiteral("a     \nc     \n     f"));
}

TEST(SourceScanner, RoutinesCountInTheCodeInsideTheUnitOnly)
{
    const struct {
        int language;
        QStringList lines;
        QStringList defined;
        QStringList missing;
    } cases[] = {
        {LanguageC,
         {"void Shown() {", "}", "/*", "void InComment() {", "}", "*/", "void Declared();",
          "char* s = \"void InLiteral() {\";", "// void InLineComment() {"},
         {"Shown"},
         {"InComment", "Declared", "InLiteral", "InLineComment", "shown"}},
        {LanguagePascal,
         {"unit U;", "procedure Interface();", "implementation", "PROCEDURE Shown();", "  begin", "  end;", "{",
          "procedure InBraces();", "}", "(*", "procedure InParens();", "*)", "end.", "procedure AfterEnd();"},
         {"Shown", "shown"},
         {"Interface", "InBraces", "InParens", "AfterEnd"}},
        {LanguageBasic,
         {"module U", "implements", "Sub Procedure Shown()", "end sub", "' sub procedure InComment()",
          "rem sub procedure InRem()", "end.", "sub procedure AfterEnd()", "end sub"},
         {"Shown", "SHOWN"},
         {"InComment", "InRem", "AfterEnd"}},
    };
    for (const auto& c : cases) {
        const EventRoutineIndex index(c.lines, c.language);
        for (const QString& name : c.defined)
            EXPECT_TRUE(index.Defines(name)) << c.language << " " << name.toStdString();
        EXPECT_EQ(index.Missing(c.missing + c.defined), c.missing) << c.language;
    }
    // The range of a routine: its body between the block's opening and its close, comments aside.
    const QStringList pascal = {"implementation", "procedure A();", "  begin { end }", "    x := 1;", "  end;", "end."};
    const EventRoutineRange r = FindEventRoutine(pascal, LanguagePascal, QStringLiteral("A"));
    EXPECT_TRUE(r.found && r.complete);
    EXPECT_EQ(std::vector<int>({r.header, r.bodyBegin, r.bodyEnd, r.end}), std::vector<int>({1, 3, 4, 4}));
}

TEST(SourceScanner, AddedRoutinesGoInsideTheUnitWhateverFollowsItsEnd)
{
    const QStringList stub = EventRoutineLines(LanguagePascal, QStringLiteral("B"), {QString()});
    const struct {
        QStringList lines;
        QStringList expected;
    } cases[] = {
        {{"implementation", "end.", "// notes", "{ end. }", ""},
         QStringList{"implementation"} + stub + QStringList{"end.", "// notes", "{ end. }", ""}},
        {{"implementation", "{ end. }", "procedure A();", "  begin", "  end; end."},
         QStringList{"implementation", "{ end. }", "procedure A();", "  begin", "  end; "} + stub +
             QStringList{"end."}},
        {{"implementation"}, QStringList{"implementation"} + stub}, // no end: after the last line
    };
    for (const auto& c : cases) {
        QStringList lines = c.lines;
        AppendEventRoutines(lines, LanguagePascal, {stub});
        EXPECT_EQ(lines, c.expected) << c.lines.join(u'|').toStdString();
    }
    // C routines follow one another after an empty line each.
    QStringList c = {"int x;"};
    AppendEventRoutines(c, LanguageC, {EventRoutineLines(LanguageC, "A", {}), EventRoutineLines(LanguageC, "B", {})});
    EXPECT_EQ(c, QStringList({"int x;", "", "void A() {", "}", "", "void B() {", "}"}));
}
