// Event rows of constant initialisers, event assignments of InitializeObjects, the externals of
// the Pascal and Basic events-code files and the event handler section.
#include "AllKindsProject.h"

#include "codegen/EventRoutines.h"
#include "codegen/GeneratedFile.h"
#include "codegen/GenerationHelpers.h"

using namespace pw;
using namespace pw::test;

namespace {

// One button's four routine names, in the order up, down, click, press. An empty string stands for
// no routine.
struct Routines {
    const char* up;
    const char* down;
    const char* click;
    const char* press;
};

// Six sets: no routine, each routine alone, and all four together. With one name at a time, a
// value written into the wrong field shows up as a misplaced name.
const Routines kRoutineSets[] = {
    {"", "", "", ""},       {"BUp", "", "", ""},    {"", "BDown", "", ""},
    {"", "", "BClick", ""}, {"", "", "", "BPress"}, {"BUp", "BDown", "BClick", "BPress"},
};

// Widens a value to 22 columns so the comments on the rows line up. A longer value stays whole,
// because leftJustified does not truncate unless asked. For example, "@BUp" becomes "@BUp"
// followed by 18 spaces.
QString Pad(const QString& value)
{
    return value.leftJustified(22, u' ');
}

} // namespace

// Each of the four routines present or absent, in the three languages, for the constant rows and
// the RAM assignments.
TEST(EventRoutines, RowsAndAssignmentsForEachRoutine)
{
    for (const int language : {LanguageC, LanguagePascal, LanguageBasic}) {
        for (const Routines& r : kRoutineSets) {
            TestProject p(language);
            TMyScreen* s = p.AddScreen("Screen1");
            auto* button = p.Add<TDgrButton>(s, "B");
            button->OnUp = r.up;
            button->OnDown = r.down;
            button->OnClick = r.click;
            button->OnPress = r.press;
            GeneratorState g;
            PrepareAllKinds(p, g);

            // Pascal and Basic take a routine's address with "@". C uses the bare name.
            const QString at = language == LanguageC ? "" : "@";
            const char* names[] = {r.up, r.down, r.click, r.press};
            const char* fields[] = {"OnUpPtr", "OnDownPtr", "OnClickPtr", "OnPressPtr"};
            QStringList rows, roundRows, assignments;
            for (int i = 0; i < 4; ++i) {
                // A missing routine gives "0", never an empty field. For example, with the set
                // {"BUp", "", "", ""} in Pascal the values are "@BUp", "0", "0", "0".
                const QString value = names[i][0] ? at + names[i] : QStringLiteral("0");
                // The last row has no comma. It puts two spaces before the comment instead, so the
                // comment starts in the same column as on the rows above.
                const bool last = i == 3;
                switch (language) {
                case LanguageC:
                    // C and Pascal rows differ only in the spaces after "//". In both languages
                    // the round rows equal the plain rows.
                    rows << "         " + Pad(value) + (last ? "  //   B." : ", //   B.") + fields[i];
                    roundRows << rows.last();
                    // C pads the field name to 16 columns. Pascal pads it to 20, indents by four
                    // and uses ":=". Basic pads it to 20 and has no semicolon.
                    assignments << QStringLiteral("  B.") + QString::fromLatin1(fields[i]).leftJustified(16, u' ') +
                                       "= " + value + ";";
                    break;
                case LanguagePascal:
                    rows << "         " + Pad(value) + (last ? "  //    B." : ", //    B.") + fields[i];
                    roundRows << rows.last();
                    assignments << QStringLiteral("    B.") + QString::fromLatin1(fields[i]).leftJustified(20, u' ') +
                                       ":= " + value + ";";
                    break;
                default:
                    rows << "         " + Pad(value) + (last ? "  '  B." : ", '  B.") + fields[i];
                    // Basic's round rows close up the comma and the quote, and the last one has a
                    // single space before "'". These are the only rows the second argument of
                    // EventPtrRows changes.
                    roundRows << "         " + Pad(value) + (last ? " '  B." : ",'  B.") + fields[i];
                    assignments << QStringLiteral("  B.") + QString::fromLatin1(fields[i]).leftJustified(20, u' ') +
                                       "= " + value;
                    break;
                }
            }
            // Rows are checked with the flag both off and on; the expected round rows were built
            // alongside the plain ones above.
            EXPECT_EQ(EventPtrRows(g, *button, false), rows) << language;
            EXPECT_EQ(EventPtrRows(g, *button, true), roundRows) << language;
            EXPECT_EQ(EventPtrAssignments(g, *button), assignments) << language;
        }
    }
}

// All four objects get the same OnClick. Lines and progress bars yield no assignments at all,
// while check boxes and radio buttons do.
TEST(EventRoutines, LinesAndProgressBarsHaveNoEventPointers)
{
    TestProject p(LanguagePascal);
    TMyScreen* s = p.AddScreen("Screen1");
    auto* line = p.Add<TDgrLine>(s, "Line1");
    auto* bar = p.Add<TDgrProgressBar>(s, "Bar1");
    auto* check = p.Add<TDgrCheckBox>(s, "Check1");
    auto* radio = p.Add<TDgrRadioButton>(s, "Radio1");
    // A chained assignment sets OnClick on all four objects to one routine.
    line->OnClick = bar->OnClick = check->OnClick = radio->OnClick = "Clicked";
    GeneratorState g;
    PrepareAllKinds(p, g);
    EXPECT_TRUE(EventPtrAssignments(g, *line).isEmpty());
    EXPECT_TRUE(EventPtrAssignments(g, *bar).isEmpty());
    // Index 2 is the click field, since assignments follow the order up, down, click, press.
    // "OnClickPtr" has 10 characters and is padded to 20.
    EXPECT_EQ(EventPtrAssignments(g, *check)[2], "    Check1.OnClickPtr          := @Clicked;");
    EXPECT_EQ(EventPtrAssignments(g, *radio)[2], "    Radio1.OnClickPtr          := @Clicked;");
}

// Every object as the driver defines it: RAM objects as variables with their caption arrays (a
// progress bar's of the length its definition has), constant objects with their code qualifier.
TEST(EventRoutines, Externals)
{
    {
        // On AVR, Pascal marks constant objects "code; far;". A RAM caption's array takes the set
        // maximum of 8. Bar1's array has length 5. Radio1's empty caption still gets an array of
        // one, and both grouped circles appear on their own.
        TestProject p(LanguagePascal, _arAVR);
        TMyScreen* s = p.AddScreen("Screen1");
        p.Add<TDgrButton>(s, "Button1", false, "OK")->SetMaxLength(8);
        p.Add<TDgrImage>(s, "Image1", true);
        p.Add<TDgrProgressBar>(s, "Bar1");
        p.Add<TDgrLabel>(s, "Label1", true, "Hello");
        p.Add<TDgrBox>(s, "Box1");
        p.Add<TDgrRadioButton>(s, "Radio1", false, "");
        auto* a = p.Add<TDgrCircle>(s, "Circle1");
        auto* b = p.Add<TDgrCircle>(s, "Circle2");
        p.AddGroup(s, {a, b});
        GeneratorState g;
        PrepareAllKinds(p, g);
        EXPECT_EQ(ExternalLines(g), (QStringList{
                                        "//--------------------- Externals ---------------------//",
                                        "var Button1 : TButton; external;",
                                        "var Button1_Caption : string[8]; external;",
                                        "const Image1 : TCImage; code; far; external;",
                                        "var Bar1 : TProgressBar; external;",
                                        "var Bar1_Caption : string[5]; external;",
                                        "const Label1 : TCLabel; code; far; external;",
                                        "var Box1 : TBox; external;",
                                        "var Radio1 : TRadioButton; external;",
                                        "var Radio1_Caption : string[1]; external;",
                                        "var Circle1 : TCircle; external;",
                                        "var Circle2 : TCircle; external;",
                                    }));
    }
    {
        // On PIC, Basic marks constant objects "code" with no "far". Check1's caption array is 12
        // long, the length of "Long caption", although its maximum was set to 4.
        TestProject p(LanguageBasic, _arPIC);
        TMyScreen* s = p.AddScreen("Screen1");
        p.Add<TDgrButton>(s, "Button1", true, "OK");
        p.Add<TDgrCheckBox>(s, "Check1", false, "Long caption")->SetMaxLength(4);
        p.Add<TDgrProgressBar>(s, "Bar1");
        GeneratorState g;
        PrepareAllKinds(p, g);
        EXPECT_EQ(ExternalLines(g), (QStringList{
                                        "'--------------------- Externals ---------------------'",
                                        "const Button1 as TCButton code external",
                                        "dim Check1 as TCheckBox external",
                                        "dim Check1_Caption as string[12] external",
                                        "dim Bar1 as TProgressBar external",
                                        "dim Bar1_Caption as string[5] external",
                                    }));
    }
    // A C project gets no externals at all, not even the heading line.
    TestProject c(LanguageC);
    c.Add<TDgrBox>(c.AddScreen("Screen1"), "Box1");
    GeneratorState g;
    PrepareAllKinds(c, g);
    EXPECT_TRUE(ExternalLines(g).isEmpty());
}

// ----- the event handler section -------------------------------------------------------------------

namespace {

// The C user-code start and end markers, as they appear in the editor texts below.
const QString kUserStart = QStringLiteral("//--------------------- User code ---------------------//");
const QString kUserEnd = QStringLiteral("//----------------- End of User code ------------------//");

// previousLanguage 0 means no change of language is recorded. eventsFileExisted and
// generationCount go into the generator state. section is what EventHandlerSection must return for
// the editor lines.
struct SectionCase {
    const char* what;
    int language;
    int previousLanguage;
    bool eventsFileExisted;
    int generationCount;
    QStringList editor;
    QStringList section;
};

} // namespace

TEST(EventHandlers, SectionFromTheEditor)
{
    // A whole C events file with both user-code markers and the handler marker.
    const QStringList cFile = {"#include \"Demo_objects.h\"",
                               "",
                               kUserStart,
                               "int counter;",
                               kUserEnd,
                               "",
                               "// Event Handlers",
                               "void Button1Click() {",
                               "  counter++;",
                               "}"};
    // The same file without the "// Event Handlers" line. The expected section drops the blank
    // line after the end marker and starts at the routine.
    const QStringList noHandlerMarker = {"#include \"Demo_objects.h\"",
                                         "",
                                         kUserStart,
                                         "int counter;",
                                         kUserEnd,
                                         "",
                                         "void Button1Click() {",
                                         "  counter++;",
                                         "}"};
    // Only the routine, with no markers. The whole editor text becomes the section after the
    // marker.
    const QStringList noMarkers = {"void Button1Click() {", "  counter++;", "}"};
    const QStringList basicFile = {"module Demo_events_code",
                                   "'--------------------- User code ---------------------'",
                                   "'----------------- End of User code ------------------'",
                                   "",
                                   "sub procedure Button1Click()",
                                   "end sub",
                                   "end."};
    // Stubs come one per routine, in sorted order. CirclePress is included although the handler
    // list lacks it, and Box2's "boxclick" adds no second BoxClick. C stubs have no blank line
    // between them; Basic and Pascal end each stub with one.
    const QStringList stubsC = {"void BoxClick() {",    "", "}", "void Button1Click() {", "", "}",
                                "void CirclePress() {", "", "}"};
    const QStringList stubsBasic = {"sub procedure BoxClick()",     "", "end sub", "",
                                    "sub procedure Button1Click()", "", "end sub", "",
                                    "sub procedure CirclePress()",  "", "end sub", ""};
    // After a change of language the old routine's lines come along as comments.
    QStringList stubsBasicCarried = stubsBasic;
    // Index 5 is the empty body of Button1Click. Going from C to Basic, the old body line
    // "counter++;" lands there as a Basic comment.
    stubsBasicCarried[5] = "  ' counter++;";
    const QStringList stubsPascal = {"procedure BoxClick();",     "  begin", "", "  end;", "",
                                     "procedure Button1Click();", "  begin", "", "  end;", "",
                                     "procedure CirclePress();",  "  begin", "", "  end;", ""};
    // The editor text is kept whenever the events file existed, or the language is unchanged, or
    // no change is recorded. Stubs appear only in the cases that combine a recorded change of
    // language with a missing file, and the generation count does not alter the result in the
    // C-to-Basic pair. A marker inside a line comes back as the bare marker.
    const SectionCase cases[] = {
        {"both markers",
         LanguageC,
         LanguageC,
         true,
         3,
         cFile,
         {"// Event Handlers", "void Button1Click() {", "  counter++;", "}"}},
        {"marker on the first line", LanguageC, 0, true, 0, {"// Event Handlers", "x"}, {"// Event Handlers", "x"}},
        {"marker inside a line",
         LanguagePascal,
         0,
         true,
         1,
         {"a", "  // Event Handlers (mine)", "b"},
         {"// Event Handlers", "b"}},
        {"nothing after the marker", LanguageC, 0, true, 1, {"a", "// Event Handlers"}, {"// Event Handlers"}},
        {"no event-handlers marker",
         LanguageC,
         LanguageC,
         true,
         3,
         noHandlerMarker,
         {"// Event Handlers", "void Button1Click() {", "  counter++;", "}"}},
        {"no marker at all",
         LanguageC,
         LanguageC,
         true,
         3,
         noMarkers,
         {"// Event Handlers", "void Button1Click() {", "  counter++;", "}"}},
        {"empty editor", LanguageBasic, 0, true, 0, {}, {"' Event Handlers"}},
        {"Basic end marker",
         LanguageBasic,
         LanguageBasic,
         true,
         2,
         basicFile,
         {"' Event Handlers", "sub procedure Button1Click()", "end sub", "end."}},
        {"C to Basic", LanguageBasic, LanguageC, false, 2, cFile, QStringList{"' Event Handlers"} + stubsBasicCarried},
        {"C to Basic, first run since start", LanguageBasic, LanguageC, false, 0, cFile,
         QStringList{"' Event Handlers"} + stubsBasicCarried},
        {"Basic to Pascal", LanguagePascal, LanguageBasic, false, 1, basicFile,
         QStringList{"// Event Handlers"} + stubsPascal + QStringList{"// sub procedure Button1Click()", "// end sub"}},
        {"Pascal to C", LanguageC, LanguagePascal, false, 1, {}, QStringList{"// Event Handlers"} + stubsC},
        {"back to a language whose file exists",
         LanguageC,
         LanguageBasic,
         true,
         4,
         cFile,
         {"// Event Handlers", "void Button1Click() {", "  counter++;", "}"}},
        {"file missing, same language",
         LanguageC,
         LanguageC,
         false,
         4,
         cFile,
         {"// Event Handlers", "void Button1Click() {", "  counter++;", "}"}},
        {"file missing, no change recorded",
         LanguageC,
         0,
         false,
         4,
         cFile,
         {"// Event Handlers", "void Button1Click() {", "  counter++;", "}"}},
    };
    // Each case builds the same four objects and handler list. Only the language settings, the two
    // state fields and the editor text vary.
    for (const SectionCase& c : cases) {
        TestProject p(c.language);
        TMyScreen* s = p.AddScreen("Screen1");
        p.Add<TDgrButton>(s, "Button1")->OnClick = "Button1Click";
        p.Add<TDgrCircle>(s, "Circle1")->OnPress = "CirclePress"; // not in the handler list
        p.Add<TDgrBox>(s, "Box1")->OnClick = "BoxClick";
        // Differs from BoxClick only in case, so it counts as the same routine and gets no stub of
        // its own.
        p.Add<TDgrBox>(s, "Box2")->OnUp = "boxclick"; // the same routine for the target
        p.Snapshot.Handlers = {"BoxClick", "Button1Click"};
        p.Snapshot.LanguageBefore = c.previousLanguage;
        GeneratorState g;
        PrepareAllKinds(p, g);
        // Set after PrepareAllKinds, so these values, not any it may set, are the ones the section
        // sees.
        g.EventsFileExisted = c.eventsFileExisted;
        g.GenerationCount = c.generationCount;
        EXPECT_EQ(EventHandlerSection(g, c.editor), c.section) << c.what;
    }
}

// After a change of language the new code folder gets its events-code file with one routine per
// name, holding the old routine's lines as comments; the previous language's file is neither
// rewritten nor removed.
TEST(EventHandlers, ChangeOfLanguageLeavesThePreviousFileAlone)
{
    QTemporaryDir dir;
    TestProject p(LanguageBasic);
    p.Snapshot.FileName = dir.filePath("Demo.pnwrt");
    TMyScreen* s = p.AddScreen("Screen1");
    p.Add<TDgrButton>(s, "Button1")->OnClick = "Button1Click";
    p.Snapshot.Handlers = {"Button1Click"};
    p.Snapshot.LanguageBefore = LanguageC;

    // The C file lives under the folder of a different compiler name than the Basic project uses.
    // The assertion below checks that the two paths differ.
    const QString cFile = EventsCodeFilePath(p.Snapshot.FileName, "quillC PRO for PIC", LanguageC);
    QDir().mkpath(QFileInfo(cFile).absolutePath());
    // CRLF bytes, so that the byte comparison at the end also shows the line endings were not
    // rewritten.
    const QByteArray cText = "// Event Handlers\r\nvoid Button1Click() {\r\n  Light();\r\n}\r\n";
    {
        QFile f(cFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cText);
    }
    // The editor holds the C file as the IDE would show it: decoded from CP1252 and split into
    // lines.
    p.Snapshot.UserCode = SplitLines(DecodeCp1252(cText));

    GeneratorState g;
    // BeginSave fills in the output folder that PrepareAllKinds is then given.
    BeginSave(g, p.Snapshot);
    PrepareAllKinds(p, g, g.OutputFolder);
    // No Basic events file exists yet. Together with LanguageBefore set to C, this is the case
    // where the old routines are carried over as comments.
    ASSERT_FALSE(g.EventsFileExisted);
    const QString basicFile = EventsCodeFilePath(p.Snapshot.FileName, p.Target.Compiler, LanguageBasic);
    ASSERT_NE(basicFile, cFile);
    QDir().mkpath(QFileInfo(basicFile).absolutePath());
    {
        // The scope closes the file before it is read back.
        GeneratedFile file(basicFile);
        WriteEventHandlers(file, g);
        file.Close();
    }
    // The routine holds the C lines as comments.
    EXPECT_EQ(ReadLines(basicFile),
              (QStringList{"' Event Handlers", "sub procedure Button1Click()", "  ' Light();", "end sub", ""}));
    QFile f(cFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The previous language's file must match its original bytes exactly.
    EXPECT_EQ(f.readAll(), cText);
}

// The routine names are sorted without regard to letter case, "_" before the letters and a name
// before its longer ones, and of names that differ only in case the first given is kept.
TEST(EventHandlers, RoutineNamesSortedWithoutRegardToCase)
{
    // Tracing the input: "ALPHA" and "Beta" drop out because "Alpha" and "beta" came first, and
    // "ölen" drops out because "Ölen" came first. "_x" leads the list and "alpha2" follows
    // "Alpha". "älpha" and "Ölen" sort after every plain ASCII name.
    const QStringList given = {"beta", "Alpha", "ALPHA", "_x", "alpha2", "Beta", "Ölen", "älpha", "ölen"};
    EXPECT_EQ(ProjectRoutineNames(given, {}), (QStringList{"_x", "Alpha", "alpha2", "beta", "älpha", "Ölen"}));
}
