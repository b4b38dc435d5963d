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
        // "end." must be the whole line: an indented one does not count.
        {"Pascal, indented end.",
         LanguagePascal,
         {"  end."},
         {"  end.", "", "procedure Button1OnClick();", "begin", "", "end;"},
         2},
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

    // Pascal: the declaration of the interface part is not the routine.
    const QStringList pascal{"procedure Go();", "implementation", "procedure Go();", "begin", "end;", "end."};
    EXPECT_EQ(FindEventsRoutine(pascal, LanguagePascal, QStringLiteral("Go")), 2);
    EXPECT_EQ(FindEventsRoutine({"procedure Go();", "implementation"}, LanguagePascal, QStringLiteral("Go")), -1);
    EXPECT_EQ(FindEventsRoutine({"procedure Go();"}, LanguagePascal, QStringLiteral("Go")), 0);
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
        {"C indented", LanguageC, {"  void Old() {", "}"}, {"  void Old() {", "}"}, 0},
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
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsReservedWord(c.language, QLatin1String(c.name)), c.reserved) << c.language << " " << c.name;
}

} // namespace
