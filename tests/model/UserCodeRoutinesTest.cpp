// Event routines in the user-code text: skeletons, finding and renaming in the three languages,
// each checked against the whole expected text.
#include "model/Constants.h"
#include "model/files/UserCodeRoutines.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

QString Show(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += u'[' + line + QStringLiteral("]\n");
    return text;
}

struct SkeletonCase {
    const char* what;
    int language;
    QStringList before;
    QStringList after;
    int header;
};

TEST(UserCodeRoutines, SkeletonsGoToTheEndOrBeforeEndDot)
{
    const SkeletonCase cases[] = {
        {"C",
         LanguageC,
         {"#include \"Demo_objects.h\"", "// Event Handlers"},
         {"#include \"Demo_objects.h\"", "// Event Handlers", "", "void Button1OnClick() {", "", "}"},
         3},
        {"C, empty text", LanguageC, {}, {"", "void Button1OnClick() {", "", "}"}, 1},
        {"Pascal with end.",
         LanguagePascal,
         {"implementation", "// Event Handlers", "end."},
         {"implementation", "// Event Handlers", "procedure Button1OnClick();", "begin", "", "end;", "", "end.", ""},
         2},
        {"Pascal without end.",
         LanguagePascal,
         {"implementation", "// Event Handlers"},
         {"implementation", "// Event Handlers", "", "procedure Button1OnClick();", "begin", "", "end;"},
         3},
        {"Basic with end.",
         LanguageBasic,
         {"implements", "' Event Handlers", "end."},
         {"implements", "' Event Handlers", "sub procedure Button1OnClick()", "", "end sub", "", "end.", ""},
         2},
        {"Basic without end.",
         LanguageBasic,
         {"implements", "' Event Handlers"},
         {"implements", "' Event Handlers", "", "sub procedure Button1OnClick()", "", "end sub"},
         3},
        // The unit ends where its compiler reads the end: in any letter case, indented, with a
        // comment after it; an "end." in a comment or after the end is none.
        {"Pascal, End. and a comment",
         LanguagePascal,
         {"implementation", "{ end. }", "  End. // notes", "end."},
         {"implementation", "{ end. }", "procedure Button1OnClick();", "begin", "", "end;", "", "  End. // notes",
          "end.", ""},
         2},
        {"Pascal, code before end.",
         LanguagePascal,
         {"implementation", "procedure A(); begin end; end."},
         {"implementation", "procedure A(); begin end; ", "procedure Button1OnClick();", "begin", "", "end;", "",
          "end.", ""},
         2},
        {"Pascal, end and its dot apart",
         LanguagePascal,
         {"implementation", "end\t.", "end", "", "  . // twice"},
         {"implementation", "procedure Button1OnClick();", "begin", "", "end;", "", "end\t.", "end", "", "  . // twice",
          ""},
         1},
        {"Basic, End.",
         LanguageBasic,
         {"implements", "End."},
         {"implements", "sub procedure Button1OnClick()", "", "end sub", "", "End.", ""},
         1},
        {"no language", 0, {"x"}, {"x", ""}, -1},
    };
    for (const SkeletonCase& c : cases) {
        QStringList lines = c.before;
        const int header = AddEventsRoutine(lines, c.language, QStringLiteral("Button1OnClick"));
        EXPECT_EQ(Show(lines), Show(c.after)) << c.what;
        EXPECT_EQ(header, c.header) << c.what;
        if (c.language != 0) {
            EXPECT_EQ(FindEventsRoutine(lines, c.language, QStringLiteral("Button1OnClick")), c.header) << c.what;
        }
    }
}

TEST(UserCodeRoutines, FindingAHeader)
{
    // C: anywhere in the text, the lowest line wins.
    const QStringList c{"void Go() {", "}", "// void Go() { was here", "void Go() {"};
    EXPECT_EQ(FindEventsRoutine(c, LanguageC, QStringLiteral("Go")), 0);
    EXPECT_EQ(FindEventsRoutine(c, LanguageC, QStringLiteral("go")), -1); // letter case counts
    EXPECT_EQ(FindEventsRoutine(c, LanguageC, QStringLiteral("G")), -1);
    // Never a copy the compiler does not read: in a comment, under "#if 0", after a spliced comment.
    const QStringList copies{"/*",        "void Go() {", "}", "*/",          "#if 0", "void Go() {", "}", "#endif",
                             "// old \\", "void Go() {", "}", "void Go() {", "}"};
    EXPECT_EQ(FindEventsRoutine(copies, LanguageC, QStringLiteral("Go")), 11);
    // A compiler's extension before the name names nothing.
    EXPECT_EQ(FindEventsRoutine({"void __attribute__((used)) Go() {", "}"}, LanguageC, QStringLiteral("Go")), 0);

    // Pascal: the declaration of the interface part is not the routine.
    const QStringList pascal{"procedure Go();", "implementation", "procedure Go();", "begin", "end;", "end."};
    EXPECT_EQ(FindEventsRoutine(pascal, LanguagePascal, QStringLiteral("Go")), 2);
    EXPECT_EQ(FindEventsRoutine({"procedure Go();", "implementation"}, LanguagePascal, QStringLiteral("Go")), -1);
    // A unit without its implementation part defines no routine.
    EXPECT_EQ(FindEventsRoutine({"procedure Go();"}, LanguagePascal, QStringLiteral("Go")), -1);
    // Basic: the search starts at the last "implements" line.
    const QStringList basic{"sub procedure Go()", "implements", "implements", "sub procedure Go()"};
    EXPECT_EQ(FindEventsRoutine(basic, LanguageBasic, QStringLiteral("Go")), 3);
    EXPECT_EQ(FindEventsRoutine(basic, 0, QStringLiteral("Go")), -1);

    EXPECT_EQ(GetLineNo({"a", "end.", "end."}, QStringLiteral("end.")), 1);
    EXPECT_EQ(GetLineNo({"a", " end."}, QStringLiteral("end.")), -1);
}

struct RenameCase {
    const char* what;
    int language;
    QStringList before;
    QStringList after;
    int renamed;
};

TEST(UserCodeRoutines, RenamingReplacesOnlyTheHeader)
{
    const RenameCase cases[] = {
        {"C", LanguageC, {"void Old() {", "  Count++;", "}"}, {"void New() {", "  Count++;", "}"}, 1},
        // A one-line routine keeps its body.
        {"C one line", LanguageC, {"void Old() { Count++; }"}, {"void New() { Count++; }"}, 1},
        // The routine the compiler reads, wherever its header stands, and not a copy in a comment.
        {"C indented", LanguageC, {"  void Old() {", "}"}, {"  void New() {", "}"}, 1},
        {"C commented copy",
         LanguageC,
         {"// void Old() {", "void Old() { // was Old", "}"},
         {"// void Old() {", "void New() { // was Old", "}"},
         1},
        {"C other routine", LanguageC, {"void OldOne() {", "}"}, {"void OldOne() {", "}"}, 0},
        // Pascal: the declaration and the routine.
        {"Pascal",
         LanguagePascal,
         {"procedure Old();", "implementation", "procedure Old(); // kept", "begin", "end;", "end."},
         {"procedure New();", "implementation", "procedure New(); // kept", "begin", "end;", "end."},
         2},
        {"Basic",
         LanguageBasic,
         {"implements", "sub procedure Old()", "  n = 1", "end sub"},
         {"implements", "sub procedure New()", "  n = 1", "end sub"},
         1},
    };
    for (const RenameCase& c : cases) {
        QStringList lines = c.before;
        EXPECT_EQ(RenameEventsRoutine(lines, c.language, QStringLiteral("Old"), QStringLiteral("New")), c.renamed)
            << c.what;
        EXPECT_EQ(Show(lines), Show(c.after)) << c.what;
    }
}

TEST(UserCodeRoutines, ReservedWordsPerLanguage)
{
    struct Case {
        int language;
        const char* name;
        bool reserved;
        TArchitecture architecture = _arPIC;
    };
    const Case cases[] = {
        {LanguageC, "while", true},
        {LanguageC, "While", false},
        {LanguageC, "void", true},
        {LanguageC, "sbit", true},
        {LanguageC, "begin", false},
        {LanguageC, "Button1OnClick", false},
        {LanguagePascal, "Begin", true},
        {LanguagePascal, "END", true},
        {LanguagePascal, "procedure", true},
        {LanguagePascal, "while", true},
        {LanguagePascal, "void", false},
        {LanguageBasic, "Sub", true},
        {LanguageBasic, "dim", true},
        {LanguageBasic, "Byte", true},
        {LanguageBasic, "begin", true},
        {LanguageBasic, "at", true},
        {0, "while", false},
        // C writes its constants "far" on AVR and dsPIC alone: elsewhere a routine may bear it.
        {LanguageC, "far", false, _arPIC},
        {LanguageC, "far", true, _arAVR},
        {LanguageC, "far", true, _arDsPIC},
        {LanguageC, "small", false, _arAVR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsReservedWord(c.language, c.architecture, QLatin1String(c.name)), c.reserved)
            << c.language << " " << c.name;
}

} // namespace
