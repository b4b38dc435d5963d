// Source text read as the target compilers read it: comments and the insides of literals are no
// code, also over several lines; the routines of an events-code file are those in its code and,
// in Pascal and Basic, inside its unit; routines added go before the "end." that closes it; and
// the check of a generated program tells two things of one name from one thing declared twice.
#include "codegen/CodegenTestSupport.h"

#include "codegen/EventRoutineIndex.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/ProgramCheck.h"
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
    // A line comment ends with its line; a block comment goes on over lines.
    EXPECT_EQ(CodeLines({"a // b", "c /* d", "e */ f"}, LanguageC), QStringList({"a     ", "c     ", "     f"}));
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

TEST(ProgramCheck, OneThingDeclaredTwiceIsNoClashTwoThingsOfOneNameAre)
{
    const struct {
        const char* what;
        int language;
        std::vector<std::pair<const char*, QString>> files;
        const char* clash; // nullptr: none
    } cases[] = {
        {"C: extern and definition agree, statics live in their files, a macro and a constant of "
         "another file, the branches of a conditional",
         LanguageC,
         {{"a.h", "extern char A_Caption[];\nextern TButton A;\nvoid F(int x);\n#define R 0x10"},
          {"a.c", "#include \"a.h\"\nchar A_Caption[4] = \"abc\";\nTButton A;\nstatic int h;\n"
                  "void F(int y) { G(1); }"},
          {"b.c", "static int h;\nconst unsigned long R = 16;\n#ifdef FAST\nint d = 1;\n#else\nint d = 2;\n#endif"}},
         nullptr},
        {"C: a caption array and an object",
         LanguageC,
         {{"a.h", "extern char A_Caption[];\nextern TBox A_Caption;"}, {"a.c", "#include \"a.h\""}},
         "A_Caption"},
        {"C: a macro and a variable compiled together",
         LanguageC,
         {{"r.h", "#define Pic 0x10"}, {"d.c", "#include \"r.h\"\nTBox Pic;"}},
         "Pic"},
        {"C: a variable named after a routine the program calls",
         LanguageC,
         {{"d.c", "TBox Glcd_Box;\nvoid Draw() { Glcd_Box(0, 0, 1, 1, 1); }"}},
         "Glcd_Box"},
        {"Pascal: forward constant, interface routine and its body; a variable of a routine type",
         LanguagePascal,
         {{"u.qpas", "unit u;\ntype TEv = procedure();\nvar P : TEv;\nconst T : array[1] of byte; forward;\n"
                     "const T : array[1] of byte = (1);\nprocedure F();\nimplementation\nprocedure F();\n"
                     "begin P(); end;\nend."}},
         nullptr},
        {"Pascal: a unit declares what a unit it uses declares",
         LanguagePascal,
         {{"r.qpas", "unit r;\nconst Font : array[2] of byte = (1, 2);\nimplementation\nend."},
          {"d.qpas", "unit d;\nuses r;\nvar Font : TBox;\nimplementation\nend."}},
         "Font"},
        {"Basic: a variable and a routine of one module",
         LanguageBasic,
         {{"d.qbas", "module d\ndim Init_MCU as TBox\nimplements\nsub procedure Init_MCU()\nend sub\nend."}},
         "Init_MCU"},
    };
    for (const auto& c : cases) {
        std::vector<SourceFacts> files;
        for (const auto& [name, text] : c.files)
            files.push_back(ReadSourceFacts(QLatin1String(name), text.toLatin1(), c.language));
        const QString fault = GeneratedProgramFault(files, c.language, {}, {});
        if (!c.clash)
            EXPECT_TRUE(fault.isEmpty()) << c.what << ": " << fault.toStdString();
        else
            EXPECT_TRUE(fault.contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.clash))) ||
                        fault.contains(QStringLiteral("routine %1,").arg(QLatin1String(c.clash))))
                << c.what << ": " << fault.toStdString();
    }
}
