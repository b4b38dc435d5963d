// A routine is found by its tokens whatever its layout over the lines: its range (where the
// designer puts the caret, what the generator carries over to another language) and its name's
// place (what a rename changes) come out right for each, and what only looks like a header in
// one of them (a procedural type, a nested routine, a call in a value) is none.
#include "model/Constants.h"
#include "model/files/EventRoutineIndex.h"
#include "model/files/UserCodeRoutines.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

// One row of the table. `shape` only labels failure messages, `language` picks the frame that
// `Unit` wraps around `lines`, and `unsure` is compared with the finder's result only when `range`
// is not empty.
struct Layout {
    const char* shape;
    int language;
    QStringList lines;
    std::vector<int> range; // header, bodyBegin, bodyEnd, end of Go; empty: Go is not defined
    QStringList renamed;    // the lines after Go is renamed Went (empty: as the lines, Go for Went)
    // True only in the rows where the text itself leaves the routine's surroundings undecided: an
    // `#ifdef` the text cannot resolve, or a block above it that is never closed.
    bool unsure = false;
};

// Wraps the row's lines in the frame its language needs, so the index reads a whole unit. Pascal
// and Basic get two lines in front and "end." after, and C comes back as it is. The two lines in
// front shift every expected Pascal or Basic line number by 2.
QStringList Unit(int language, const QStringList& lines)
{
    if (language == LanguagePascal)
        return QStringList{"unit U;", "implementation"} + lines + QStringList{"end."};
    if (language == LanguageBasic)
        return QStringList{"module U", "implements"} + lines + QStringList{"end."};
    return lines;
}

} // namespace

TEST(EventRoutineLayout, EachLayoutGivesTheRoutineItsRangeAndItsName)
{
    // Expected ranges count lines of the wrapped unit. For example, "Pascal, the name on the next
    // line" becomes unit U;(0) implementation(1) procedure(2) Go();(3) begin(4) x := 1;(5)
    // end;(6). That gives header 2, bodyBegin 5 (the first line after begin), and bodyEnd and end
    // 6. In C, "void"(0) through "}"(4) gives {0, 3, 4, 4}: bodyBegin is the line after the brace.
    const Layout rows[] = {
        {"C, the GNU layout", LanguageC, {"void", "Go (void)", "{", "  x++;", "}"}, {0, 3, 4, 4}, {}},
        {"C, attribute before the type",
         LanguageC,
         {"__attribute__((used)) static", "void Go(void) {", "}"},
         {0, 2, 2, 2},
         {}},
        {"C, extern and a pointer returned", LanguageC, {"extern char *Go(void) { return 0; }"}, {0, 0, 0, 0}, {}},
        {"C, two routines on a line",
         LanguageC,
         {"void A(void) { } void Go(void) { x++; } void B(void) {}"},
         {0, 0, 0, 0},
         {"void A(void) { } void Went(void) { x++; } void B(void) {}"}},
        {"C, the header over lines", LanguageC, {"void", "Go", "(", "  void", ")", "{", "}"}, {0, 6, 6, 6}, {}},
        {"C, the name parted by a splice",
         LanguageC,
         {"void G\\", "o(void) {", "  x++;", "}"},
         {0, 2, 3, 3},
         {"void Went\\", "(void) {", "  x++;", "}"}},
        {"C, a compiler's words after the parameters",
         LanguageC,
         {"void Go() iv IVT_INT_TIMER1 ilevel 7 ics ICS_SRS {", "}"},
         {0, 1, 1, 1},
         {}},
        {"C, an old-style definition, its parameters declared before the body",
         LanguageC,
         {"void Go(c, p)", "char c;", "struct S *p;", "{", "  x++;", "}"},
         {0, 4, 5, 5},
         {}},
        {"C, an old-style definition after a macro's use with a body",
         LanguageC,
         {"MAKE(run) { }", "void Go(level)", "int level;", "{", "}"},
         {1, 4, 4, 4},
         {}},
        {"C, a macro's use before a declaration, then a definition",
         LanguageC,
         {"DECLARE(c) char c;", "int d;", "void Go(void)", "{", "}"},
         {2, 4, 4, 4},
         {}},
        {"C, a prototype, a struct, a value and a call are no definitions",
         LanguageC,
         {"void Go(void);", "struct S { int Go; } s;", "int (*p)(void) = Go;", "int v[] = { Go() };",
          "typedef void Go2(void);"},
         {},
         {"void Went(void);", "struct S { int Go; } s;", "int (*p)(void) = Go;", "int v[] = { Go() };",
          "typedef void Go2(void);"}},
        {"C, the definition under a condition the text does not decide",
         LanguageC,
         {"#ifdef SIM", "void Go(void) {", "}", "#endif"},
         {1, 2, 2, 2},
         {},
         true},
        {"C, after a block the text never closes",
         LanguageC,
         {"void Helper(void) {", "  if (x) {", "}", "void Go(void) {", "}"},
         {3, 4, 4, 4},
         {},
         true},
        {"Pascal, the name on the next line",
         LanguagePascal,
         {"procedure", "  Go();", "  begin", "    x := 1;", "  end;"},
         {2, 5, 6, 6},
         {}},
        {"Pascal, declarations, a record and a nested routine before the body",
         LanguagePascal,
         {"procedure Go();", "  type TR = record case b : byte of 0: (x : byte); end;",
          "  var p : procedure(v : byte);", "  procedure Go;", "    begin", "    end;", "  begin", "    x := 1;",
          "  end;"},
         {2, 9, 10, 10},
         {"procedure Went();", "  type TR = record case b : byte of 0: (x : byte); end;",
          "  var p : procedure(v : byte);", "  procedure Go;", "    begin", "    end;", "  begin", "    x := 1;",
          "  end;"}},
        {"Pascal, a procedural type and forward declarations",
         LanguagePascal,
         {"type TGo = procedure(value : byte) of object;", "procedure Go(); forward;", "procedure Go;", "begin",
          "end;"},
         {4, 6, 6, 6},
         {"type TGo = procedure(value : byte) of object;", "procedure Went(); forward;", "procedure Went;", "begin",
          "end;"}},
        {"Pascal, a method of the name",
         LanguagePascal,
         {"type TThing = object", "  procedure Go;", "end;", "procedure TThing.Go;", "begin", "end;", "procedure Go;",
          "begin", "end;"},
         {8, 10, 10, 10},
         {"type TThing = object", "  procedure Go;", "end;", "procedure TThing.Go;", "begin", "end;", "procedure Went;",
          "begin", "end;"}},
        // A routine before it that the user has not finished: the compiler stops there, and the
        // routine after it is the unit's own, not one inside it.
        {"Pascal, after a routine whose begin is mistyped",
         LanguagePascal,
         {"procedure A();", "beginn", "  x := 1;", "end;", "procedure Go();", "begin", "  x := 1;", "end;"},
         {6, 8, 9, 9},
         {}},
        {"Pascal, after a heading without its semicolon",
         LanguagePascal,
         {"procedure A()", "procedure Go();", "begin", "end;"},
         {3, 5, 5, 5},
         {}},
        {"Pascal, after a directive without its semicolon",
         LanguagePascal,
         {"procedure A(); overload", "procedure Go();", "begin", "end;"},
         {3, 5, 5, 5},
         {}},
        {"Pascal, after a parameter list left open",
         LanguagePascal,
         {"procedure A(x : byte", "procedure Go();", "begin", "end;"},
         {3, 5, 5, 5},
         {}},
        {"Pascal, after a unit pasted into a routine",
         LanguagePascal,
         {"procedure A();", "uses B;", "procedure Go();", "begin", "end;"},
         {4, 6, 6, 6},
         {}},
        {"Pascal, after a helper routine saved before its begin was typed",
         LanguagePascal,
         {"procedure Helper();", "var x : byte;", "", "procedure Go();", "begin", "end;"},
         {5, 7, 7, 7},
         {}},
        {"Basic, sub apart from procedure",
         LanguageBasic,
         {"sub", "  procedure Go()", "  x = 1", "end sub"},
         {2, 4, 5, 5},
         {}},
        {"Basic, a header over lines",
         LanguageBasic,
         {"sub procedure Go(", "  dim v as byte)", "end sub"},
         {2, 4, 4, 4},
         {}},
    };
    // Each row is wrapped, indexed and searched for "Go". The same wrapped text is then renamed.
    for (const Layout& row : rows) {
        const QStringList lines = Unit(row.language, row.lines);
        const EventRoutineRange r = EventRoutineIndex(lines, row.language).Find(QStringLiteral("Go"));
        // An empty range means no definition of Go may be found. The prototype, struct, value,
        // call and typedef row relies on this.
        if (row.range.empty()) {
            EXPECT_FALSE(r.found) << row.shape;
        } else {
            // A result must be both found and complete before its numbers are compared.
            EXPECT_TRUE(r.found && r.complete) << row.shape;
            // The four numbers are compared as one vector, so a failure prints all of them
            // together.
            EXPECT_EQ(std::vector<int>({r.header, r.bodyBegin, r.bodyEnd, r.end}), row.range) << row.shape;
            EXPECT_EQ(r.unsure, row.unsure) << row.shape;
        }
        // The rename works on a copy of the wrapped lines, so the frame lines must come back
        // unchanged too.
        QStringList renamed = lines;
        RenameEventsRoutine(renamed, row.language, QStringLiteral("Go"), QStringLiteral("Went"));
        QStringList expected = row.renamed;
        // By default, every "Go" in each line becomes "Went", because QString::replace replaces
        // each occurrence. Rows where "Go" also appears as something other than the routine's name
        // (a struct field, a nested procedure, "Go2", a method) therefore spell out `renamed`,
        // since the default would wrongly rename those as well.
        if (expected.isEmpty())
            for (const QString& line : row.lines)
                expected << QString(line).replace(QLatin1String("Go"), QLatin1String("Went"));
        // The expected lines get the same frame, which contains no "Go", so only the routine's own
        // lines can differ.
        EXPECT_EQ(renamed, Unit(row.language, expected)) << row.shape;
    }
}

// A skeleton for Go is added after routines written in three C layouts: GNU style over several
// lines, an attribute before the type, and two routines on one line. A reader that misjudged any
// of these would lose a name or misplace the skeleton.
TEST(EventRoutineLayout, TheDesignersSkeletonIsFoundAfterEveryLayout)
{
    // What follows a routine in another layout is read as a routine of its own.
    const QStringList c{"void", "A (void)", "{", "}", "__attribute__((noinline)) void B(void) { } void C(void) {}"};
    // `AddEventsRoutine` changes the list it is given and returns the skeleton's header line. The
    // checks then expect no name among A, B, C and Go to be reported missing, and the skeleton's
    // body to begin on the line right after that header.
    QStringList lines = c;
    const int header = AddEventsRoutine(lines, LanguageC, QStringLiteral("Go"));
    const EventRoutineIndex index(lines, LanguageC);
    EXPECT_EQ(index.Missing({"A", "B", "C", "Go"}), QStringList());
    EXPECT_EQ(index.Find(QStringLiteral("Go")).header, header);
    EXPECT_EQ(index.Find(QStringLiteral("Go")).bodyBegin, header + 1);
}
