// One reader of events code for the designer and the generator: what the designer finds, adds and
// renames is what the generator's index and the check's reading of the program find; routines
// added go before the "end." that closes a unit; and the check of a generated program tells two
// things of one name from one thing declared twice, refuses only what it is certain of and what a
// rename of the project's own names mends, and keeps a warning for the rest.
#include "codegen/CodegenTestSupport.h"

#include "codegen/EventsCodeFile.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/ProgramCheck.h"
#include "codegen/SourceLexer.h"
#include "model/files/EventRoutineIndex.h"
#include "model/files/UserCodeRoutines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string_view>

using namespace pw;
using namespace pw::test;

namespace {

// The routines the check's reading of the text finds defined (Routine declarations with a body).
QStringList DefinedByTheProgramReader(const QStringList& lines, int language)
{
    // The lines are joined with '\n' and narrowed to Latin-1 bytes, the form ReadSourceFacts
    // takes. The file name is the events-code unit's, the same name that the Pascal unit and the
    // Basic module in the cases declare. No user line ranges are passed here.
    const SourceFacts facts =
        ReadSourceFacts(QStringLiteral("Demo_events_code"), lines.join(u'\n').toLatin1(), language);
    QStringList defined;
    // Only routine declarations that define something count, so prototypes and forward headers are
    // skipped. Names are lowered so that the comparison with the case's names ignores letter case.
    for (const SourceDeclaration& d : facts.Declarations)
        if (d.Kind == DeclarationKind::Routine && d.Defines)
            defined << QString::fromLatin1(d.Name).toLower();
    return defined;
}

} // namespace

// Each case hides routines in comments, in excluded or undecided conditional branches, behind a
// line comment continued by a backslash, and after the unit's "end.". The test does not fix which
// names are found. It requires the three readers to agree on each name.
TEST(OneReader, TheDesignerTheGeneratorAndTheCheckFindTheSameRoutines)
{
    // The language, the lines of an events-code file in it, and the routine names asked about.
    const struct {
        int language;
        QStringList lines;
        QStringList names;
    } cases[] = {
        {LanguageC,
         {"#include \"Demo_objects.h\"",
          "// Event Handlers",
          "/*",
          "void A() {",
          "}",
          "*/",
          "#if 0",
          "void B() {",
          "}",
          "#else",
          "void C() {",
          "}",
          "#endif",
          "// D was here \\",
          "void D() {",
          "}",
          "#ifdef SIM",
          "void E() {",
          "}",
          "#endif"},
         {"A", "B", "C", "D", "E"}},
        {LanguagePascal,
         {"unit Demo_events_code;",
          "implementation",
          "{$IFDEF NEVER}",
          "procedure E();",
          "  begin",
          "  end;",
          "{$ENDIF}",
          "{$DEFINE SIM}",
          "{$IFNDEF SIM}",
          "procedure B();",
          "  begin",
          "  end;",
          "{$ENDIF}",
          "procedure C();",
          "  begin",
          "  end;",
          "End. // notes",
          "procedure A();",
          "  begin",
          "  end;"},
         {"A", "B", "C", "E"}},
        {LanguageBasic,
         {"module Demo_events_code", "implements", "sub procedure C()", "end sub", "' sub procedure B()", "end.",
          "sub procedure A()", "end sub"},
         {"A", "B", "C"}},
    };
    for (const auto& c : cases) {
        // The language's number labels each failure, because the cases share one loop.
        const std::string what = std::to_string(c.language);
        // These are the names the generator would add because it finds no routine for them.
        const QStringList missing = MissingEventRoutines(c.lines, c.language, c.names);
        const QStringList read = DefinedByTheProgramReader(c.lines, c.language);
        for (const QString& name : c.names) {
            // FindEventsRoutine returns the routine's header line index, or a negative value when
            // there is none.
            const bool found = FindEventsRoutine(c.lines, c.language, name) >= 0;
            // The designer's lookup and the generator's missing list must agree name by name.
            EXPECT_EQ(found, !missing.contains(name)) << what << " " << name.toStdString();
            // The check's reader must agree as well. The comparison is in lower case, the form
            // DefinedByTheProgramReader returns.
            EXPECT_EQ(found, read.contains(name.toLower())) << what << " " << name.toStdString();
        }
        // What the designer adds the generator finds, and the designer goes to it.
        QStringList lines = c.lines;
        // Each missing routine is added to a copy of the lines. The returned header index must be
        // the line that FindEventsRoutine then reports, so the designer jumps to the routine it
        // just wrote.
        for (const QString& name : missing) {
            const int header = AddEventsRoutine(lines, c.language, name);
            EXPECT_EQ(FindEventsRoutine(lines, c.language, name), header) << what << " " << name.toStdString();
        }
        // Once every missing routine has been added, nothing is missing for any name.
        EXPECT_EQ(MissingEventRoutines(lines, c.language, c.names), QStringList()) << what;
        // A rename renames the routine the generator reads, not a copy the compiler passes over.
        QStringList renamed = lines;
        // Every case lists "C", and after the additions a routine C exists. At least one line must
        // change.
        ASSERT_GE(RenameEventsRoutine(renamed, c.language, QStringLiteral("C"), QStringLiteral("F")), 1) << what;
        // Only "C" may come out missing. This shows that the routine the generator reads now bears
        // the name "F".
        EXPECT_EQ(MissingEventRoutines(renamed, c.language, {"C", "F"}), QStringList{"C"}) << what;
    }
}

// A routine added to a Pascal unit must land before the first "end." that the reader takes as the
// unit's end. An "end." inside a comment does not count, and the added lines follow the last line
// when there is no end.
TEST(OneReader, AddedRoutinesGoInsideTheUnitWhateverFollowsItsEnd)
{
    // The stub is a Pascal routine "B" with one empty body line. The same lines serve as the input
    // and inside the expected result.
    const QStringList stub = EventRoutineLines(LanguagePascal, QStringLiteral("B"), {QString()});
    const struct {
        QStringList lines;
        // In the second case, "end; End." is split: "  end; " keeps the routine's end, the stub
        // follows, and "End." moves to a line of its own.
        QStringList expected;
    } cases[] = {
        {{"implementation", "end.", "// notes", "{ end. }", ""},
         QStringList{"implementation"} + stub + QStringList{"end.", "// notes", "{ end. }", ""}},
        {{"implementation", "{ end. }", "procedure A();", "  begin", "  end; End."},
         QStringList{"implementation", "{ end. }", "procedure A();", "  begin", "  end; "} + stub +
             QStringList{"End."}},
        {{"implementation"}, QStringList{"implementation"} + stub}, // no end: after the last line
    };
    for (const auto& c : cases) {
        QStringList lines = c.lines;
        // AppendEventRoutines takes a list of routines, each a list of lines. Here there is one.
        AppendEventRoutines(lines, LanguagePascal, {stub});
        EXPECT_EQ(lines, c.expected) << c.lines.join(u'|').toStdString();
    }
    // C routines follow one another after an empty line each.
    QStringList c = {"int x;"};
    // C has no closing "end." to insert before, so the routines go after the last line.
    AppendEventRoutines(c, LanguageC, {EventRoutineLines(LanguageC, "A", {}), EventRoutineLines(LanguageC, "B", {})});
    // An empty line precedes each appended routine.
    EXPECT_EQ(c, QStringList({"int x;", "", "void A() {", "}", "", "void B() {", "}"}));
}

// Each case reads its files as the check would and runs GeneratedProgramFaults over them. The
// expectation is no fault, a refusal that names the symbol and offers a rename, or only a warning
// that names it with its file and line.
TEST(ProgramCheck, RefusesOnlyCertainFaultsOfTheProjectsNamesAndWarnsOfTheRest)
{
    // Nothing means that both texts are empty. Refused means the refusal text names the symbol and
    // contains "Rename". Warned means there is no refusal and the warning names the symbol with ",
    // line".
    enum Expect { Nothing, Refused, Warned };
    struct File {
        const char* name;
        QString text;
        // It is turned into one line range from 1 to INT_MAX when the file is read, so every line
        // counts as the user's.
        bool user; // the user's own text, all of it
    };
    // Each case gives its files as text, the screen objects of the project, what the check must
    // report, and the name that the report must quote.
    const struct {
        const char* what;
        int language;
        std::vector<File> files;
        // Each name becomes a box on the one screen, which makes it a name of the project.
        QStringList objects; // on the project's screen
        Expect expect;
        // This is the name the report must quote. It is nullptr for cases that expect nothing.
        const char* name;
    } cases[] = {
        {"C: extern and definition agree, statics live in their files, a macro and a constant of "
         "another file, the branches of a conditional the file does not decide",
         LanguageC,
         {{"a.h", "extern char A_Caption[];\nextern TButton A;\nvoid F(int x);\n#define R 0x10", false},
          {"a.c",
           "#include \"a.h\"\nchar A_Caption[4] = \"abc\";\nTButton A;\nstatic int h;\n"
           "void F(int y) { G(1); }",
           false},
          {"b.c", "static int h;\nconst unsigned long R = 16;\n#ifdef FAST\nint d = 1;\n#else\nint d = 2;\n#endif",
           false}},
         {"A"},
         Nothing,
         nullptr},
        {"C: a caption array and an object",
         LanguageC,
         {{"a.h", "typedef struct Box { int x; } TBox;\nextern char A_Caption[];\nextern TBox A_Caption;", false},
          {"a.c", "#include \"a.h\"", false}},
         {"A", "A_Caption"},
         Refused,
         "A_Caption"},
        {"C: a macro and a variable compiled together",
         LanguageC,
         {{"r.h", "#define Pic 0x10", false}, {"d.c", "#include \"r.h\"\nTBox Pic;", false}},
         {"Pic"},
         Refused,
         "Pic"},
        // A name alone in a prototype's parentheses, and a word after them, is not yet an
        // old-style definition whose parameter declarations follow.
        {"C: the user's global after a prototype with an assembler label",
         LanguageC,
         {{"a.h", "extern int A;", false},
          {"e.c", "#include \"a.h\"\nint Pick(Level) asm(\"pick\");\nchar A;\nvoid B() { }", true}},
         {"A"},
         Refused,
         "A"},
        {"C: a variable named after a routine the program calls",
         LanguageC,
         {{"d.c", "TBox Glcd_Box;\nvoid Draw() { Glcd_Box(0, 0, 1, 1, 1); }", false}},
         {"Glcd_Box"},
         Refused,
         "Glcd_Box"},
        {"C: the user's global and a picture's array",
         LanguageC,
         {{"Demo_resources.c", "const code char Logo[2] = {1, 2};", false},
          {"Demo_resources.h", "extern const code char Logo[2];", false},
          {"Demo_events_code.c", "#include \"Demo_resources.h\"\nint Logo;", true}},
         {},
         Refused,
         "Logo"},
        // Some linkers merge a variable without a value with a definition of another file.
        {"C: the user's global and a picture's array, in files compiled apart",
         LanguageC,
         {{"Demo_resources.c", "const code char Logo[2] = {1, 2};", false}, {"Demo_events_code.c", "int Logo;", true}},
         {},
         Warned,
         "Logo"},
        {"C: two things of one name the generator wrote, no name of the project",
         LanguageC,
         {{"a.c", "int Tick;\nchar Tick[2];", false}},
         {},
         Warned,
         "Tick"},
        {"C: two of the user's globals",
         LanguageC,
         {{"e.c", "int level = 1;\nint level = 2;", true}},
         {},
         Warned,
         "level"},
        {"C: the user's global and a library routine the program calls",
         LanguageC,
         {{"d.c", "void Run() { Delay_ms(5); }", false}, {"e.c", "int Delay_ms;", true}},
         {},
         Warned,
         "Delay_ms"},
        {"C: words of some compilers' dialect as the user's globals, named as they are",
         LanguageC,
         {{"e.c", "int small;\nint at = 0;", true}},
         {},
         Warned,
         "small"},
        {"C: \"int at = 0;\" declares \"at\"", LanguageC, {{"e.c", "int at = 0;", true}}, {}, Warned, "at"},
        {"C: everyday code of the user",
         LanguageC,
         {{"Demo_objects.h", "extern TBox Box1;\nvoid Box1Click();", false},
          {"Demo_events_code.c",
           "#include \"Demo_objects.h\"\n"
           "enum { LEVEL_OFF = 0, LEVEL_ON };\n"
           "typedef enum { MODE_A, MODE_B = (1 << 2) } Mode;\n"
           "sbit LED at RB0_bit;\n"
           "struct Flags { unsigned ready : 1; unsigned level : 3; } flags;\n"
           "void (*handler)(void) = 0;\n"
           "static void (*table[2])(int);\n"
           "typedef unsigned char byte_t;\n"
           "typedef unsigned char byte_t;\n"
           "extern unsigned counter;\n"
           "unsigned int counter;\n"
           "const byte_t levels[] = { 1, 2, 3 };\n"
           "struct Point { int x, y; } origin = { .x = 0, .y = 0 };\n"
           "#define SWAP(a, b) do { \\\n  int t = (a); (a) = (b); (b) = t; \\\n} while (0)\n"
           "void Delay_ms(unsigned long time);\n"
           "int Register(void (*cb)(int));\n"
           "static int helper(int x) { return x + 1; }\n"
           "__attribute__((unused)) static int spare;\n"
           "#if 0\nint SelectMode;\nvoid Box1Click() {}\n#else\nint SelectMode = 1;\n#endif\n"
           "#ifndef SIM\nvoid Box1Click() { handler(); Delay_ms(10); }\n#endif\n",
           true}},
         {"Box1"},
         Nothing,
         nullptr},
        {"Pascal: forward constant, interface routine and its body; a variable of a routine type",
         LanguagePascal,
         {{"u.qpas",
           "unit u;\ntype TEv = procedure();\nvar P : TEv;\nconst T : array[1] of byte; forward;\n"
           "const T : array[1] of byte = (1);\nprocedure F();\nimplementation\nprocedure F();\n"
           "begin P(); end;\nEnd.",
           false}},
         {},
         Nothing,
         nullptr},
        {"Pascal: a unit declares what the resources unit it uses declares",
         LanguagePascal,
         {{"Demo_resources.qpas", "unit Demo_resources;\nconst Font : array[2] of byte = (1, 2);\nimplementation\nend.",
           false},
          {"d.qpas", "unit d;\nuses Demo_resources;\nvar Font : TBox;\nimplementation\nend.", false}},
         {},
         Refused,
         "Font"},
        {"Pascal: the two branches of a condition the unit does not decide",
         LanguagePascal,
         {{"d.qpas",
           "unit d;\n{$IFDEF FAST}\nvar Box1 : byte;\n{$ELSE}\nvar Box1 : word;\n{$ENDIF}\nimplementation\nend.",
           true}},
         {"Box1"},
         Nothing,
         nullptr},
        {"Basic: a variable and a routine of one module",
         LanguageBasic,
         {{"d.qbas", "module d\ndim Init_MCU as TBox\nimplements\nsub procedure Init_MCU()\nend sub\nend.", false}},
         {"Init_MCU"},
         Refused,
         "Init_MCU"},
    };
    for (const auto& c : cases) {
        // Every case starts from a fresh project in its own language, with one screen named
        // "Screen1".
        TestProject p(c.language);
        TMyScreen* screen = p.AddScreen(QStringLiteral("Screen1"));
        for (const QString& object : c.objects)
            p.Add<TDgrBox>(screen, object);
        std::vector<SourceFacts> files;
        // The generator's files get no user ranges, and user files get the whole text as one
        // range.
        for (const File& f : c.files)
            files.push_back(ReadSourceFacts(QLatin1String(f.name), f.text.toLatin1(), c.language,
                                            f.user ? std::vector<LineRange>{{1, INT_MAX}} : std::vector<LineRange>{}));
        // The check runs over all the files read, with that one screen. The last argument is
        // empty.
        const ProgramFaults faults = GeneratedProgramFaults(files, c.language, {screen}, {});
        // The name is wrapped in double quotes, as the messages quote it. With no name this
        // becomes the two quotes alone.
        const QString named = QStringLiteral("\"%1\"").arg(QLatin1String(c.name ? c.name : ""));
        switch (c.expect) {
        case Nothing:
            EXPECT_TRUE(faults.Refusal.isEmpty() && faults.Warning.isEmpty())
                << c.what << ": " << (faults.Refusal + faults.Warning).toStdString();
            break;
        case Refused:
            // The name counts as present either in quotes or followed by a comma, as in a list of
            // names.
            EXPECT_TRUE(faults.Refusal.contains(named) || faults.Refusal.contains(QLatin1String(c.name) + u','))
                << c.what << ": " << faults.Refusal.toStdString() << faults.Warning.toStdString();
            // A refusal must offer the rename that mends it.
            EXPECT_TRUE(faults.Refusal.contains(QLatin1String("Rename"))) << c.what;
            break;
        case Warned:
            // A case meant only to warn must never block the program.
            EXPECT_TRUE(faults.Refusal.isEmpty()) << c.what << ": " << faults.Refusal.toStdString();
            EXPECT_TRUE(faults.Warning.contains(named)) << c.what << ": " << faults.Warning.toStdString();
            // ", line" shows that the warning points to the file and line of the declaration.
            EXPECT_TRUE(faults.Warning.contains(QLatin1String(", line"))) << c.what; // file and line
            break;
        }
    }
}

// UserLinesOf gives the line ranges that count as the user's own text in a project file, chosen by
// the file's name and language.
TEST(ProgramCheck, TheUsersLinesOfTheEventsCodeAndTheMainFile)
{
    const QByteArray events = "#include \"Demo_objects.h\"\r\n"
                              "//--------------------- User code ---------------------//\r\n"
                              "int level;\r\n"
                              "//----------------- End of User code ------------------//\r\n"
                              "\r\n"
                              "// Event Handlers\r\n"
                              "void Box1Click() {\r\n";
    const std::vector<LineRange> lines = UserLinesOf(QStringLiteral("Demo_events_code.c"), "Demo", LanguageC, events);
    // There are two ranges: the marked user block, and the handlers from their first line on.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(std::make_pair(lines[0].First, lines[0].Last), std::make_pair(3, 3));
    // Only the start of the handler range is fixed. Its end is not checked.
    EXPECT_EQ(lines[1].First, 7);
    // The main file yields one range, whatever its text.
    EXPECT_EQ(UserLinesOf(QStringLiteral("Demo_main.c"), "Demo", LanguageC, "void main() {}").size(), 1u);
    // Any other file of the project, even with the same text, has no user lines.
    EXPECT_TRUE(UserLinesOf(QStringLiteral("Demo_driver.c"), "Demo", LanguageC, events).empty());
    // The lines read last are kept for the same text only: another text, or the same bytes in
    // another language, is read anew.
    QByteArray longer = events;
    // A new line inserted before "int level;" moves everything after it down by one.
    longer.insert(events.indexOf("int level;"), "int speed;\r\n");
    const std::vector<LineRange> moved = UserLinesOf(QStringLiteral("Demo_events_code.c"), "Demo", LanguageC, longer);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(std::make_pair(moved[0].First, moved[0].Last), std::make_pair(3, 4));
    EXPECT_EQ(moved[1].First, 8);
    // Same stem, with Basic's extension, so only the language and the extension differ from the C
    // file.
    const QString basic = QStringLiteral("Demo_events_code") + SourceExtensionOf(LanguageBasic);
    EXPECT_TRUE(UserLinesOf(basic, "Demo", LanguageBasic, longer).empty()); // no marker of Basic
    // The first text is read again after the other calls. It must again give two ranges, not a
    // result kept from the Basic call.
    EXPECT_EQ(UserLinesOf(QStringLiteral("Demo_events_code.c"), "Demo", LanguageC, events).size(), 2u);
}

// Pascal and Basic words are told by a table looked up once per token: every word of it in any
// letter case, and nothing that only resembles one (longer, shorter, a letter of the code page).
TEST(ProgramCheck, TheKeywordsOfPascalAndBasicInAnyLetterCase)
{
    // kWords holds the keywords separated by single spaces.
    const std::string_view words = reading::keywords::kWords;
    int count = 0;
    for (size_t at = 0; at < words.size();) {
        // Each word ends at the next space, or at the end of the text for the last word. Setting
        // "at" to end + 1 then passes the size, which ends the loop.
        const size_t end = std::min(words.find(' ', at), words.size());
        const QByteArray word(words.data() + at, qsizetype(end - at));
        at = end + 1;
        ++count;
        const quint8 k = reading::KeywordOf(word);
        // Zero means "not a keyword", so every listed word must map to a nonzero index.
        ASSERT_NE(k, 0) << word.constData();
        // The word in capitals must map to the same index.
        EXPECT_EQ(reading::KeywordOf(word.toUpper()), k) << word.constData();
        QByteArray mixed = word;
        // Only the first letter is raised, which gives a mixed-case form. This takes the list's
        // words to begin with a lowercase letter.
        mixed[0] = char(mixed[0] - 'a' + 'A');
        EXPECT_EQ(reading::KeywordOf(mixed), k) << word.constData();
        // A text is found only as the word it is ("export" and "exports" are two words).
        for (const QByteArray& other : {word + "s", word.chopped(1), word + "\xe9", "_" + word, word + "1"}) {
            const quint8 found = reading::KeywordOf(other);
            // A variant may be found only when it is itself a listed word, checked by the table
            // text at the index it returns.
            EXPECT_TRUE(found == 0 || reading::keywords::kTable.Text[found] == other.toStdString())
                << other.constData();
        }
    }
    // Index 0 stands for "no keyword", so the table counts one entry more than there are words.
    EXPECT_EQ(count, int(reading::keywords::kCount) - 1);
    // 0xC9 at the start is not folded to "E", so this is no keyword.
    EXPECT_EQ(reading::KeywordOf("\xc9nd"), 0); // no byte above 127 folds to a letter
    // A single letter is too short to match any word.
    EXPECT_EQ(reading::KeywordOf("e"), 0);
}
