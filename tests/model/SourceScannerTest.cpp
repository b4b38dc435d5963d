// Source text read as the target compilers read it: comments and the insides of literals are no
// code, also over several lines and over C's line splices; the conditional compilation is read as
// far as the text decides it (what it passes over is no code, what it may read is unsure); the
// event routines of an events-code text are those the compiler reads, inside the unit in Pascal and
// Basic.
#include "model/Constants.h"
#include "model/files/EventRoutineIndex.h"
#include "model/files/SourceScanner.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

std::string Joined(const QStringList& lines)
{
    return lines.join(u'|').toStdString();
}

// The states of the lines as letters: R read, U unsure, S skipped; a line without code (a
// directive or its continuation, an empty line) as ".".
QString States(const QStringList& lines, int language)
{
    const CodeReading reading = ReadCode(lines, language);
    QString states;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = lines[i].trimmed();
        const CodeState s = reading.States[size_t(i)];
        const bool none = text.isEmpty() || text.startsWith(u'#') || text.startsWith(QLatin1String("{$")) ||
                          (reading.Code[i].trimmed().isEmpty() && s != CodeState::Skipped);
        states += none ? u'.' : s == CodeState::Read ? u'R' : s == CodeState::Unsure ? u'U' : u'S';
    }
    return states;
}

} // namespace

TEST(SourceScanner, CommentsLiteralsAndSplicesAreBlankedAcrossLines)
{
    const struct {
        int language;
        QStringList text;
        QStringList code;
    } cases[] = {
        {LanguageC,
         {"a = \"/* x */\"; /* b", "c */ d; // e", "'\\'' f"},
         {"a = \"       \";     ", "     d;     ", "'  ' f"}},
        // A line comment ending in a backslash goes on over the next line; so does a literal.
        {LanguageC, {"a; // b \\", "void X() {", "c;"}, {"a;       ", "          ", "c;"}},
        {LanguageC, {"s = \"ab\\", "cd\"; e;"}, {"s = \"   ", "  \"; e;"}},
        {LanguagePascal,
         {"a := '{'; { b", "} c (* d", "*) e // f", "'it''s' g"},
         {"a := ' ';    ", "  c     ", "   e     ", "'  '' ' g"}},
        {LanguageBasic,
         {"a = \"'\" ' b", "Rem c", "premium = 1 rem d", "/* e */"},
         {"a = \" \"    ", "     ", "premium = 1      ", "/* e */"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodeLines(c.text, c.language), c.code) << Joined(c.text);
}

TEST(SourceScanner, ConditionalCompilationAsFarAsTheTextDecidesIt)
{
    const struct {
        int language;
        QStringList lines;
        const char* states;
    } cases[] = {
        {LanguageC, {"#if 0", "a;", "#else", "b;", "#endif", "c;"}, ".S.R.R"},
        {LanguageC, {"#if 1", "a;", "#elif X", "b;", "#else", "c;", "#endif"}, ".R.S.S."},
        // A macro the text does not define may come from a header or the compiler's command line.
        {LanguageC, {"#ifdef DEBUG", "a;", "#else", "b;", "#endif"}, ".U.U."},
        {LanguageC, {"#define DEBUG", "#ifdef DEBUG", "a;", "#else", "b;", "#endif"}, "..R.S."},
        {LanguageC, {"#define DEBUG", "#undef DEBUG", "#if defined(DEBUG)", "a;", "#endif"}, "...S."},
        {LanguageC, {"#define LEVEL 2", "#if LEVEL > 1 || defined(X)", "a;", "#elif X", "b;", "#endif"}, "..R.S."},
        {LanguageC, {"#if X", "a;", "#elif 1", "b;", "#else", "c;", "#endif"}, ".U.U.S."},
        // The include guard is read; an "#ifndef" followed by anything else is an ordinary one.
        {LanguageC, {"#ifndef EVENTS_H", "#define EVENTS_H", "a;", "#endif"}, "..R."},
        {LanguageC, {"#ifndef FAST", "a;", "#define FAST", "#endif"}, ".U.."},
        {LanguageC,
         {"#if 0", "#if 1", "a;", "#endif", "b;", "#else", "#ifdef Y", "c;", "#endif", "#endif"},
         "..S.S..U.."},
        // A directive goes on over a splice; a comment can hide an "#endif".
        {LanguageC, {"#if \\", "0", "a;", "#endif"}, "..S."},
        {LanguageC, {"#if 0", "/*", "#endif", "*/", "a;", "#endif", "b;"}, ".S.SS.R"},
        {LanguagePascal,
         {"{$DEFINE SIM}", "{$IFDEF SIM}", "a;", "{$ELSE}", "b;", "{$ENDIF}", "{$IFDEF NEVER}", "c;", "{$ENDIF}"},
         "..R.S..U."},
        {LanguageBasic, {"#IFDEF NEVER", "a", "#ELSE", "b", "#ENDIF", "c"}, ".U.U.R"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(States(c.lines, c.language), QLatin1String(c.states)) << Joined(c.lines);
    // Pascal's directives stand anywhere in a line: what they leave out is blanked there.
    EXPECT_EQ(CodeLines({"{$DEFINE SIM}", "x; {$IFNDEF SIM} y; {$ENDIF} z;"}, LanguagePascal).last(),
              QStringLiteral("x;") + QString(27, u' ') + QStringLiteral("z;"));
}

TEST(SourceScanner, ConditionsTheTextDecides)
{
    Conditionals c(LanguageC);
    c.Directive("define LEVEL 2");
    c.Directive("define TWICE (LEVEL * 2)");
    c.Directive("define CALL(x) x");
    c.Directive("undef GONE");
    using V = Conditionals::Value;
    const struct {
        const char* expression;
        V value;
    } cases[] = {
        {"0", V::False},
        {"1", V::True},
        {"0x10 == 16 && 010 == 8", V::True},
        {"1 << 3 == 8", V::True},
        {"-1 < 0 && !0", V::True},
        {"~0 == -1", V::True},
        {"TWICE == 4", V::True},
        {"LEVEL > 2", V::False},
        {"GONE", V::False},
        {"defined LEVEL", V::True},
        {"defined(GONE)", V::False},
        {"X", V::Unknown},
        {"defined X", V::Unknown},
        {"0 && X", V::False},
        {"X || 1", V::True},
        {"X ? 2 : 2", V::True},
        {"1 / 0", V::Unknown},
        {"(1", V::Unknown},
        {"'a'", V::True},
        {"CALL(1)", V::Unknown},
    };
    for (const auto& row : cases)
        EXPECT_EQ(int(c.Evaluate(row.expression)), int(row.value)) << row.expression;
}

TEST(EventRoutineIndex, RoutinesCountWhereTheCompilerReadsThem)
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
        // What the compiler passes over defines nothing; what it may read counts as defined.
        {LanguageC,
         {"#if 0", "void Old() {", "}", "#else", "void Live() {", "}", "#endif", "// was Spliced \\",
          "void Spliced() {", "}", "#ifdef SIM", "void Simulated() {", "}", "#endif"},
         {"Live", "Simulated"},
         {"Old", "Spliced"}},
        {LanguagePascal,
         {"unit U;", "procedure Interface();", "implementation", "PROCEDURE Shown();", "  begin", "  end;", "{",
          "procedure InBraces();", "}", "(*", "procedure InParens();", "*)", "procedure Ahead(); forward;",
          "End. // kept", "procedure AfterEnd();"},
         {"Shown", "shown"},
         {"Interface", "InBraces", "InParens", "Ahead", "AfterEnd"}},
        {LanguageBasic,
         {"module U", "implements", "Sub Procedure Shown()", "end sub", "' sub procedure InComment()",
          "rem sub procedure InRem()", "#IFDEF NEVER", "sub procedure Maybe()", "end sub", "#ENDIF", "end.",
          "sub procedure AfterEnd()", "end sub"},
         {"Shown", "SHOWN", "Maybe"},
         {"InComment", "InRem", "AfterEnd"}},
    };
    for (const auto& c : cases) {
        const EventRoutineIndex index(c.lines, c.language);
        for (const QString& name : c.defined)
            EXPECT_TRUE(index.Defines(name)) << c.language << " " << name.toStdString();
        EXPECT_EQ(index.Missing(c.missing + c.defined), c.missing) << c.language;
    }
    // The definition the compiler certainly reads wins over one it may read.
    const QStringList twice = {"#ifdef SIM", "void A() {", "}", "#endif", "void A() {", "}"};
    EXPECT_EQ(EventRoutineIndex(twice, LanguageC).Find(QStringLiteral("A")).header, 4);
    // The range of a routine: its body between the block's opening and its close, comments aside.
    const QStringList pascal = {"implementation", "procedure A();", "  begin { end }", "    x := 1;", "  end;", "end."};
    const EventRoutineRange r = EventRoutineIndex(pascal, LanguagePascal).Find(QStringLiteral("A"));
    EXPECT_TRUE(r.found && r.complete);
    EXPECT_EQ(std::vector<int>({r.header, r.bodyBegin, r.bodyEnd, r.end}), std::vector<int>({1, 3, 4, 4}));
}
