// Roads a user takes to a program, each from a small project made through the settings controller
// and the project as the window makes them: every controller family (on the shipped boards and on
// the Custom board, resources in the binary file so that the user's Get Data routine is handed to
// the library), a change of language and back, and a change of compiler on the Custom board. At
// the end of each road the C program is built, linked and run against the target emulation: every
// routine it calls is defined in it or in the library, and the button's click reaches the user's
// routine.
#include "PascalBasicChecks.h"
#include "RoadSupport.h"

#include "model/LineComments.h"

#include <QDirIterator>

using namespace pw;
using namespace pw::test;

namespace {

// The names of the files that differ between two folder contents.
QStringList DifferingFiles(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b)
{
    QStringList names;
    for (const QString& name : QSet<QString>(a.keyBegin(), a.keyEnd()) | QSet<QString>(b.keyBegin(), b.keyEnd()))
        if (a.value(name) != b.value(name))
            names << name;
    names.sort();
    return names;
}

} // namespace

TEST(Road, EveryControllerFamilyGivesAProgramThatLinksAndRuns)
{
    struct Case {
        const char* board;
        const char* compiler;
        const char* controller;
        const char* size;
        bool external;
    };
    // The Custom board: the shipped boards' code boxes drive registers and libraries of their
    // hardware, which the emulation does not have. The user's Get Data routine serves external
    // resources for each family that reads them.
    const Case cases[] = {
        {"Custom", "quillC PRO for PIC", "KS0108", "128x64", true},
        {"Custom", "quillC PRO for PIC32", "SPI_Glcd_KS0108", "128x64", false},
        {"Custom", "quillC PRO for PIC32", "T6963C", "240x128", false},
        {"Custom", "quillC PRO for dsPIC", "T6963C", "240x128", true},
        {"Custom", "quillC PRO for PIC", "S1D13700", "320x240", true},
        {"Custom", "quillC PRO for AVR", "SPI_T6963C_T6963C", "240x64", false},
    };
    for (const Case& c : cases) {
        for (int language : {LanguageC, LanguagePascal, LanguageBasic}) {
            const std::string what = std::string(c.board) + " " + c.controller + " " + std::to_string(language);
            RoadProject road;
            GenerateClickProgram(road, QLatin1String(c.board), language, QLatin1String(c.compiler),
                                 QLatin1String(c.controller), QLatin1String(c.size), c.external);
            ASSERT_EQ(road.controller.target().Controller, QLatin1String(c.controller)) << what;
            ASSERT_EQ(road.controller.target().Language, language) << what;
            ExpectProgramHolds(road, what);
        }
    }
}

namespace {

const char* const kShippedBoards[] = {"Brightslab240x128",       "Brightslab240x128_hw_rev_1.50",
                                      "Lumenpad_for_dsPIC33_EP", "Tessel_Kite_LM3S",
                                      "Tessel_Kite_STM32",       "Tessel_Wren8051",
                                      "Tessel_Wren_PIC32",       "lumenpad_for_ATmega"};

// What the user set besides the defaults: a touch-panel pin, the Init_MCU body, and on the
// Custom board a display pin and a device other than the first.
void SetUserTarget(RoadProject& road)
{
    road.controller.SetEditText(SettingsField::DriveXLeft, QStringLiteral("LATC0_bit"));
    road.controller.SetCodeBoxLines(SettingsField::McuInitCode, {"void Init_MCU() {", "  OSCCON = 0x72;", "}"});
    if (road.controller.target().Board == kCustomBoard) {
        road.controller.SetConnectionPin(1, QStringLiteral("LATB7_bit"));
        ASSERT_GE(road.controller.dialog().DeviceItems.size(), 2);
        ASSERT_TRUE(road.Select(SettingsField::Device, road.controller.dialog().DeviceItems[1]));
    }
}

} // namespace

// C -> Pascal -> Basic -> C with Generate Code after each: the saved project comes back byte for
// byte (pins, code boxes, device), on every shipped board and on the Custom board, and the C
// files are those of before; no question is asked, the architecture staying the same.
TEST(Road, ALanguageRoundTripGivesBackTheProjectAndTheCFiles)
{
    std::vector<QString> boards(std::begin(kShippedBoards), std::end(kShippedBoards));
    boards.push_back(kCustomBoard);
    for (const QString& board : boards) {
        const std::string what = board.toStdString();
        RoadProject road;
        if (board == kCustomBoard)
            road.UseCustomBoard(QStringLiteral("quillC PRO for dsPIC"), QStringLiteral("KS0108"),
                                QStringLiteral("128x64"));
        else
            road.UseBoard(board);
        ASSERT_EQ(road.controller.target().Language, LanguageC) << what;
        SetUserTarget(road);
        road.AddButton();
        road.Generate();
        road.AddClickRoutine({QStringLiteral("  Button1.Caption = \"Hit\";")});
        road.Generate();
        const QByteArray project = ReadFile(road.project.ProjectFileName());
        const QMap<QString, QByteArray> cFiles = FolderBytes(road.Folder());

        for (int language : {LanguagePascal, LanguageBasic, LanguageC}) {
            road.ChangeCompiler(CompilerFor(road.controller.target().Compiler, language));
            ASSERT_EQ(road.controller.target().Language, language) << what;
            road.Generate();
        }
        EXPECT_EQ(ReadFile(road.project.ProjectFileName()).toStdString(), project.toStdString()) << what;
        EXPECT_EQ(DifferingFiles(FolderBytes(road.Folder()), cFiles).join(u' ').toStdString(), "") << what;
        EXPECT_TRUE(road.dialogs.fake.shown.isEmpty()) << what;
    }
}

// The user's C code after a change of language: the user-code block and the routine's body come
// over as comments of the new language, between the new language's markers, the routine itself
// empty of statements; a further run leaves the file as it is; back in C the C file is as it was
// and the program runs.
TEST(Road, ChangingTheLanguageCarriesTheUserCodeAsComments)
{
    RoadProject road;
    road.UseCustomBoard(QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64"));
    road.AddButton();
    road.Generate();
    QStringList editor = road.project.SrcEditor().Lines;
    editor.insert(editor.indexOf(UserCodeEndMarker(LanguageC)), QStringLiteral("unsigned int target = 50;"));
    road.project.EditUserCode(editor);
    road.AddClickRoutine({QStringLiteral("  target = 60;"), QStringLiteral("  pw_target_note(\"Button1OnClick\");")});
    road.Generate();
    const QByteArray cEvents = ReadFile(road.EventsFile());

    struct Step {
        int language;
        QStringList userCode; // the user-code block between the markers
        QStringList routine;  // the click routine as written
    };
    const Step steps[] = {
        {LanguagePascal,
         {"", "// unsigned int target = 50;"},
         {"procedure Button1OnClick();", "  begin", "  // target = 60;", "  // pw_target_note(\"Button1OnClick\");", "",
          "  end;"}},
        {LanguageBasic,
         {"", "' // unsigned int target = 50;"},
         {"sub procedure Button1OnClick()", "  ' // target = 60;", "  ' // pw_target_note(\"Button1OnClick\");", "",
          "end sub"}},
    };
    for (const Step& step : steps) {
        road.ChangeCompiler(CompilerFor(road.controller.target().Compiler, step.language));
        road.Generate();
        const QStringList lines = ReadLines(road.EventsFile());
        const auto start = lines.indexOf(UserCodeStartMarker(step.language));
        ASSERT_GE(start, 0) << step.language;
        EXPECT_EQ(lines.mid(start + 1, step.userCode.size() + 1).join(u'|').toStdString(),
                  (QStringList(step.userCode) << UserCodeEndMarker(step.language)).join(u'|').toStdString());
        const auto routine = lines.lastIndexOf(step.routine.first());
        ASSERT_GE(routine, 0) << step.language;
        EXPECT_EQ(lines.mid(routine, step.routine.size()).join(u'|').toStdString(),
                  step.routine.join(u'|').toStdString());
        EXPECT_TRUE(lines.contains(EventHandlersMarker(step.language)));
        ExpectNamesHold(road, std::to_string(step.language));
        const QByteArray first = ReadFile(road.EventsFile());
        road.Generate();
        EXPECT_EQ(ReadFile(road.EventsFile()), first) << step.language;
    }
    road.ChangeCompiler(CompilerFor(road.controller.target().Compiler, LanguageC));
    road.Generate();
    EXPECT_EQ(ReadFile(road.EventsFile()), cEvents);
    ExpectClickRuns(road, "back in C");
}

// C to Pascal and back, then a routine written in C, then to Pascal again: the Pascal file on disk
// gets the routine as a first change brings it (no statement, the C lines as comments), the
// Pascal program holds together and the run reports nothing missing; back in C the routine is as
// written and the click reaches it.
TEST(Road, ARoutineWrittenSinceTheLastTripComesToTheOtherFileAsComments)
{
    RoadProject road;
    road.UseCustomBoard(QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64"));
    road.AddButton();
    road.Generate();
    road.ChangeCompiler(QStringLiteral("quillPascal PRO for PIC"));
    road.Generate();
    road.ChangeCompiler(QStringLiteral("quillC PRO for PIC"));
    road.AddClickRoutine(kNoteClick);
    road.ChangeCompiler(QStringLiteral("quillPascal PRO for PIC"));
    road.messages->Clear();
    road.Generate();
    const QStringList lines = ReadLines(road.EventsFile());
    const auto routine = lines.indexOf(QStringLiteral("procedure Button1OnClick();"), lines.indexOf("implementation"));
    ASSERT_GE(routine, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(routine, 5).join(u'|').toStdString(),
              "procedure Button1OnClick();|  begin|// pw_target_note(\"Button1OnClick\");||  end;");
    EXPECT_TRUE(road.messages->IsEmpty()) << road.messages->Notices.join(u'\n').toStdString();
    ExpectNamesHold(road, "Pascal");

    road.ChangeCompiler(QStringLiteral("quillC PRO for PIC"));
    road.Generate();
    ExpectClickRuns(road, "back in C");
}

namespace {

// A routine as the user left it in the events-code file: the routine of a button of that name
// (its OnUp, named name + "Up", or its OnClick, name + "OnClick"), with what the user typed on
// the lines around the body too.
struct WrittenRoutine {
    QString object;
    bool up;
    QStringList lines;
    QStringList typed; // each piece the user typed
};

// The text stands once in the lines: inside the routine r, in a comment of the language.
::testing::AssertionResult CommentedOnceIn(const QStringList& lines, const EventRoutineRange& r, const QString& text,
                                           int language)
{
    const QString mark = LineCommentOf(language);
    int found = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype at = lines[i].indexOf(text);
        if (at < 0)
            continue;
        if (!r.complete || i < r.header || i > r.end)
            return ::testing::AssertionFailure() << "outside its routine: " << lines[i].toStdString();
        const qsizetype comment = lines[i].indexOf(mark);
        if (comment < 0 || comment > at)
            return ::testing::AssertionFailure() << "outside a comment: " << lines[i].toStdString();
        ++found;
    }
    if (found != 1)
        return ::testing::AssertionFailure() << found << " times: " << text.toStdString();
    return ::testing::AssertionSuccess();
}

// A line of the language's code, as the user writes it into a routine.
QString CodeLineOf(int language)
{
    return language == LanguageC        ? QStringLiteral("  counter = 2;")
           : language == LanguagePascal ? QStringLiteral("    counter := 2;")
                                        : QStringLiteral("  counter = 2");
}

} // namespace

// Routines whose header, "begin", brace, "end" or "sub" lines hold the user's text (the designer
// leaves the caret at the end of a Pascal routine's "begin" line), in each language: after a
// change to each other language every piece typed stands in a comment of the new file, the C
// program builds and runs, Pascal and Basic hold together; code written there in the routines
// since, back in the first language its events-code file is as it was, byte for byte.
TEST(Road, EveryCharacterOfARoutineComesOverAsComments)
{
    const struct {
        int language;
        std::vector<WrittenRoutine> routines;
    } sets[] = {
        {LanguagePascal,
         {{"Caret", true, {"procedure CaretUp();", "  begin Delay_ms(10);", "", "  end;", ""}, {"Delay_ms(10);"}},
          {"Vars",
           true,
           {"procedure VarsUp();", "  var n : byte;", "  begin n := 5;", "    n := n + 1;", "  end;", ""},
           {"var n : byte;", "n := 5;", "n := n + 1;"}},
          {"Header",
           false,
           {"procedure HeaderOnClick(); // from nought", "  begin", "    counter := 0; end;", ""},
           {"// from nought", "counter := 0;"}},
          {"OneLine", true, {"procedure OneLineUp(); begin Delay_ms(1); end;", ""}, {"begin Delay_ms(1); end;"}},
          {"Brief", false, {"procedure BriefOnClick();", "  begin counter := 1; end;", ""}, {"counter := 1;"}},
          {"Path", false, {"procedure PathOnClick();", "  begin", "    // logs go to C:\\", "  end;", ""}, {"C:\\"}}}},
        {LanguageC,
         {{"Brace", true, {"void BraceUp() { Delay_ms(10);", "  counter++; }"}, {"Delay_ms(10);", "counter++;"}},
          {"OneLine", true, {"void OneLineUp() { Delay_ms(1); }"}, {"{ Delay_ms(1); }"}},
          {"Split",
           false,
           {"void SplitOnClick() // on a click", "{ counter = 0;", "} // SplitOnClick"},
           {"// on a click", "counter = 0;", "// SplitOnClick"}}}},
        {LanguageBasic,
         {{"Release",
           true,
           {"sub procedure ReleaseUp() ' on release", "  counter = 0", "end sub ' ReleaseUp", ""},
           {"' on release", "counter = 0", "' ReleaseUp"}},
          {"SubLine", false, {"sub procedure SubLineOnClick() counter = 1", "end sub", ""}, {"counter = 1"}},
          {"EndLine", true, {"sub procedure EndLineUp()", "  Delay_ms(2) end sub", ""}, {"Delay_ms(2)"}}}},
    };
    for (const auto& set : sets) {
        const int first = set.language;
        RoadProject road;
        road.UseCustomBoard(CompilerFor(QStringLiteral("quillC PRO for PIC"), first), QStringLiteral("KS0108"),
                            QStringLiteral("128x64"));
        Project& p = road.project;
        TMyScreen& screen = *p.AddScreen();
        road.Generate();
        QStringList editor = p.SrcEditor().Lines;
        for (size_t i = 0; i < set.routines.size(); ++i) {
            const WrittenRoutine& routine = set.routines[i];
            auto button = std::make_unique<TDgrButton>(*p.displayContext());
            button->Name = routine.object;
            button->SetBounds(2 + 20.0 * double(i), 2, 16, 10);
            (routine.up ? button->OnUp : button->OnClick) = routine.object + (routine.up ? "Up" : "OnClick");
            screen.Diagram->AddControl(std::move(button));
            AppendEventRoutines(editor, first, {routine.lines});
        }
        p.CollectHandlerNames(screen);
        p.EditUserCode(editor);
        road.Generate();
        const QByteArray written = ReadFile(road.EventsFile());
        ASSERT_TRUE(ReadLines(road.EventsFile()).contains(set.routines.front().lines.front())) << first;

        for (const int language : {LanguageC, LanguagePascal, LanguageBasic}) {
            if (language == first)
                continue;
            const std::string what = std::to_string(first) + " to " + std::to_string(language);
            road.ChangeCompiler(CompilerFor(road.controller.target().Compiler, language));
            road.Generate();
            const QStringList lines = ReadLines(road.EventsFile());
            for (const WrittenRoutine& routine : set.routines) {
                const QString name = routine.object + (routine.up ? "Up" : "OnClick");
                const EventRoutineRange r = FindEventRoutine(lines, language, name);
                for (const QString& typed : routine.typed)
                    EXPECT_TRUE(CommentedOnceIn(lines, r, typed, language)) << what << " " << name.toStdString();
            }
            if (language == LanguageC) {
                const TargetRunResult run = road.RunWithClick();
                EXPECT_TRUE(run.ok()) << what << "\n" << run.diagnostics().toStdString();
            } else {
                ExpectNamesHold(road, what);
            }

            // Code of the new language written since into the buttons' Up routines stays in that
            // language's file: the first language's routines do not give way to it.
            QStringList edited = p.SrcEditor().Lines;
            for (const WrittenRoutine& routine : set.routines) {
                const EventRoutineRange r = FindEventRoutine(edited, language, routine.object + "Up");
                if (routine.up && r.found)
                    edited.insert(r.bodyBegin, CodeLineOf(language));
            }
            p.EditUserCode(edited);
            road.ChangeCompiler(CompilerFor(road.controller.target().Compiler, first));
            road.Generate();
            EXPECT_EQ(ReadFile(road.EventsFile()).toStdString(), written.toStdString()) << what << " and back";
        }
    }
}

namespace {

// A line the user types into the events code, next to the first line holding the anchor, and the
// part of the file it belongs to after a run: 'h' the unit's head, 'd' the declarations block, 'c'
// the user-code block.
struct TypedLine {
    QString line;
    QString anchor;
    bool before;
    char part;
};

// The lines between the first line holding start and the next holding end.
QStringList LinesBetween(const QStringList& lines, const QString& start, const QString& end)
{
    QStringList between;
    CopyLinesBetween(lines, start, end, between);
    return between;
}

} // namespace

// Lines typed in the events code outside its blocks, at every place above the event handlers:
// under the includes or the uses clause, beside each block marker, after "End of User code" and
// before the handlers' marker. Generate Code keeps each once, in the order typed, in the block
// beside it (Pascal and Basic: among the unit's head a line stays there, above "implementation" it
// goes into the declarations) and names how many it moved; the C program builds and runs with them
// and the click reaches its routine, Pascal and Basic hold together; a second run changes nothing.
TEST(Road, LinesTypedOutsideTheBlocksAreKeptInTheirOrder)
{
    const struct {
        int language;
        std::vector<TypedLine> typed; // in the order of the file
        QStringList click;            // the click routine's body, which uses them
        const char* notice;
    } cases[] = {
        {LanguageC,
         {{"#define LIMIT 40", "_resources.h", false, 'c'},
          {"int low = LIMIT / 4;", UserCodeStartMarker(LanguageC), true, 'c'},
          {"int high = LIMIT;", UserCodeEndMarker(LanguageC), false, 'c'},
          {"int level;", EventHandlersMarker(LanguageC), true, 'c'}},
         {"  level = high - low;"},
         "4 lines of Demo_events_code.c stood outside the parts Generate Code keeps: they were moved into its "
         "\"User code\" block, in the order they stood"},
        {LanguagePascal,
         {{"// a unit of my own goes into the uses clause", "uses ", false, 'h'},
          {"const LIMIT = 40;", UserDeclarationsStartMarker(LanguagePascal), true, 'd'},
          {"var level : byte;", UserDeclarationsEndMarker(LanguagePascal), false, 'd'},
          {"var low : byte;", "implementation", false, 'c'},
          {"var high : byte;", UserCodeEndMarker(LanguagePascal), false, 'c'},
          {"const STEP = 2;", EventHandlersMarker(LanguagePascal), true, 'c'}},
         {"    level := high - low + LIMIT + STEP;"},
         "5 lines of Demo_events_code.qpas stood outside the parts Generate Code keeps: they were moved into its "
         "\"User code declarations\" block (2) and its \"User code\" block (3), in the order they stood"},
        {LanguageBasic,
         {{"' a module of my own is included here", "include Demo_resources", false, 'h'},
          {"const LIMIT as byte = 40", UserDeclarationsStartMarker(LanguageBasic), true, 'd'},
          {"dim level as byte", UserDeclarationsEndMarker(LanguageBasic), false, 'd'},
          {"dim low as byte", "implements", false, 'c'},
          {"dim high as byte", UserCodeEndMarker(LanguageBasic), false, 'c'},
          {"const STEP as byte = 2", EventHandlersMarker(LanguageBasic), true, 'c'}},
         {"  level = high - low + LIMIT + STEP"},
         "5 lines of Demo_events_code.qbas stood outside the parts Generate Code keeps: they were moved into its "
         "\"User code declarations\" block (2) and its \"User code\" block (3), in the order they stood"},
    };
    for (const auto& c : cases) {
        const int language = c.language;
        const std::string what = std::to_string(language);
        RoadProject road;
        GenerateClickProgram(road, kCustomBoard, language, QStringLiteral("quillC PRO for PIC"),
                             QStringLiteral("KS0108"), QStringLiteral("128x64"), false);
        QStringList editor = road.project.SrcEditor().Lines;
        const int body = FindEventRoutine(editor, language, QStringLiteral("Button1OnClick")).bodyBegin;
        ASSERT_GT(body, 0) << what;
        for (int i = 0; i < c.click.size(); ++i)
            editor.insert(body + i, c.click[i]);
        for (const TypedLine& typed : c.typed) {
            const auto at = std::find_if(editor.begin(), editor.end(),
                                         [&](const QString& line) { return line.contains(typed.anchor); });
            ASSERT_NE(at, editor.end()) << what << " " << typed.anchor.toStdString();
            editor.insert(at - editor.begin() + (typed.before ? 0 : 1), typed.line);
        }
        road.project.EditUserCode(editor);
        road.messages->Clear();
        road.Generate();

        const QStringList lines = ReadLines(road.EventsFile());
        const QStringList code = LinesBetween(lines, UserCodeStartMarker(language), UserCodeEndMarker(language));
        const QStringList declarations =
            LinesBetween(lines, UserDeclarationsStartMarker(language), UserDeclarationsEndMarker(language));
        const auto externals = std::find_if(
            lines.begin(), lines.end(), [](const QString& line) { return line.contains(QLatin1String("Externals")); });
        const QStringList head = lines.mid(0, externals - lines.begin());
        qsizetype last = -1;
        for (const TypedLine& typed : c.typed) {
            const std::string line = what + " " + typed.line.toStdString();
            EXPECT_EQ(lines.count(typed.line), 1) << line;
            EXPECT_GT(lines.indexOf(typed.line), last) << line;
            last = lines.indexOf(typed.line);
            const QStringList& part = typed.part == 'c' ? code : typed.part == 'd' ? declarations : head;
            EXPECT_TRUE(part.contains(typed.line)) << line;
        }
        ASSERT_EQ(road.messages->Notices.size(), 1) << what;
        EXPECT_TRUE(road.messages->Notices.first().startsWith(QLatin1String(c.notice)))
            << road.messages->Notices.first().toStdString();
        if (language == LanguageC)
            ExpectClickRuns(road, what);
        else
            ExpectNamesHold(road, what);

        const QByteArray first = ReadFile(road.EventsFile());
        road.messages->Clear();
        road.Generate();
        EXPECT_EQ(ReadFile(road.EventsFile()).toStdString(), first.toStdString()) << what;
        EXPECT_TRUE(road.messages->IsEmpty()) << road.messages->Notices.join(u'\n').toStdString();
    }
}

// Text typed on the lines of the block markers and of the event handlers' marker: the writer writes
// each marker alone, so Generate Code keeps the text in the block beside it, once, in its order:
// what stood before a marker as it was, what stood after it (inside the marker's comment) as a
// comment. The C builds; a second run changes nothing.
TEST(Road, TextTypedOnAMarkerLineIsKept)
{
    const struct {
        int language;
        const char* code; // a declaration typed before the end marker
        QStringList markers;
    } cases[] = {
        {LanguageC, "int extra = 1;", {UserCodeStartMarker(LanguageC), EventHandlersMarker(LanguageC)}},
        {LanguagePascal,
         "var extra : byte;",
         {UserDeclarationsStartMarker(LanguagePascal), UserDeclarationsEndMarker(LanguagePascal),
          UserCodeStartMarker(LanguagePascal), EventHandlersMarker(LanguagePascal)}},
        {LanguageBasic,
         "dim extra as byte",
         {UserDeclarationsStartMarker(LanguageBasic), UserCodeStartMarker(LanguageBasic),
          EventHandlersMarker(LanguageBasic)}},
    };
    for (const auto& c : cases) {
        const int language = c.language;
        const std::string what = std::to_string(language);
        RoadProject road;
        GenerateClickProgram(road, kCustomBoard, language, QStringLiteral("quillC PRO for PIC"),
                             QStringLiteral("KS0108"), QStringLiteral("128x64"), false);
        QStringList editor = road.project.SrcEditor().Lines;
        QStringList kept; // in the order of the file
        for (QString& line : editor) {
            if (line.contains(UserCodeEndMarker(language))) {
                line.prepend(QLatin1String(c.code) + QStringLiteral("  "));
                kept << QLatin1String(c.code);
            }
            for (int m = 0; m < c.markers.size(); ++m)
                if (line.trimmed() == c.markers[m]) {
                    const QString note = QStringLiteral("note %1 \\").arg(m);
                    line += QStringLiteral(" ") + note;
                    kept << CommentedOut(language, {note}).front();
                }
        }
        road.project.EditUserCode(editor);
        road.messages->Clear();
        road.Generate();

        const QStringList lines = ReadLines(road.EventsFile());
        qsizetype last = -1;
        for (const QString& line : kept) {
            EXPECT_EQ(lines.count(line), 1) << what << " " << line.toStdString();
            EXPECT_GT(lines.indexOf(line), last) << what << " " << line.toStdString();
            last = lines.indexOf(line);
        }
        for (const QString& marker : c.markers)
            EXPECT_EQ(lines.count(marker), 1) << what << " " << marker.toStdString();
        ASSERT_EQ(road.messages->Notices.size(), 1) << what;
        EXPECT_TRUE(road.messages->Notices.first().startsWith(QString::number(kept.size()) + QStringLiteral(" lines")))
            << road.messages->Notices.first().toStdString();
        if (language == LanguageC)
            ExpectClickRuns(road, what);
        else
            ExpectNamesHold(road, what);

        const QByteArray first = ReadFile(road.EventsFile());
        road.messages->Clear();
        road.Generate();
        EXPECT_EQ(ReadFile(road.EventsFile()).toStdString(), first.toStdString()) << what;
    }
}

// A Custom board with an STM device: quillBasic PRO for ARM to quillC PRO for ARM keeps the
// device, the ST variant of ARM and the user's pins, without a question, and the C program runs.
TEST(Road, ACompilerChangeOnACustomBoardKeepsTheDeviceAndThePins)
{
    RoadProject road;
    road.UseCustomBoard(QStringLiteral("quillBasic PRO for ARM"), QStringLiteral("KS0108"), QStringLiteral("128x64"));
    road.controller.SetComboText(SettingsField::Device, QStringLiteral("STM32F107VC"));
    ASSERT_EQ(road.controller.target().Architecture, _arARM_ST);
    road.controller.SetEditText(SettingsField::DriveXLeft, QStringLiteral("GPIOB_ODR.B3"));
    road.controller.SetConnectionPin(1, QStringLiteral("GPIOE_ODR.B9"));
    road.AddButton();
    road.Generate();
    const std::vector<DisplayPin> pins = road.controller.target().DisplayPins;

    road.ChangeCompiler(QStringLiteral("quillC PRO for ARM"));
    EXPECT_TRUE(road.dialogs.fake.shown.isEmpty());
    const TargetConfig target = road.controller.target();
    EXPECT_EQ(target.Device, QStringLiteral("STM32F107VC"));
    EXPECT_EQ(target.Architecture, _arARM_ST);
    EXPECT_EQ(target.TouchPanel.DriveA.Pin, QStringLiteral("GPIOB_ODR.B3"));
    EXPECT_TRUE(target.DisplayPins == pins);
    road.Generate();
    road.AddClickRoutine(kNoteClick);
    road.Generate();
    ExpectClickRuns(road, "ARM ST");
}

// A compiler of another architecture on the Custom board: the user is asked before the pins set by
// hand give way to the new architecture's defaults; No keeps them. The device always comes from
// the new architecture's list, the one the user picked included, and is not named in the question:
// a device the new compiler does not know would only break its project.
TEST(Road, AnotherArchitectureAsksBeforeReplacingPins)
{
    const QString question = QStringLiteral("The new compiler changes the architecture from dsPIC to AVR. Do you want "
                                            "to replace the display and touch panel pins with the defaults of AVR?");
    const QString userPin = QStringLiteral("LATC0_bit");
    const QString avrPin = QStringLiteral("PORTA2_bit");
    struct Case {
        bool setPin;
        bool setDevice;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        for (const int answer : {mrNo, mrYes}) {
            const std::string what =
                std::string(c.setPin ? "pin " : "") + (c.setDevice ? "device " : "") + (answer == mrNo ? "No" : "Yes");
            RoadProject road;
            road.UseCustomBoard(QStringLiteral("quillC PRO for dsPIC"), QStringLiteral("KS0108"),
                                QStringLiteral("128x64"));
            if (c.setPin)
                road.controller.SetEditText(SettingsField::DriveXLeft, userPin);
            if (c.setDevice) {
                ASSERT_TRUE(road.Select(SettingsField::Device, road.s.DeviceLists[_arDsPIC - 1].value(1))) << what;
            }
            road.dialogs.fake.answers = {answer};
            road.ChangeCompiler(QStringLiteral("quillC PRO for AVR"));
            if (c.setPin) {
                ASSERT_EQ(road.dialogs.fake.shown.size(), 1) << what;
                EXPECT_EQ(road.dialogs.fake.shown[0].instruction, question) << what;
                EXPECT_EQ(road.dialogs.fake.shown[0].buttons, MsgButtons::YesNo) << what;
            } else {
                EXPECT_TRUE(road.dialogs.fake.shown.isEmpty()) << what;
            }
            const TargetConfig target = road.controller.target();
            EXPECT_EQ(target.Architecture, _arAVR) << what;
            EXPECT_EQ(target.TouchPanel.DriveA.Pin, answer == mrNo && c.setPin ? userPin : avrPin) << what;
            EXPECT_EQ(target.Device, road.s.DeviceLists[_arAVR - 1].value(0)) << what;
            EXPECT_EQ(road.controller.dialog().DeviceItems, road.s.DeviceLists[_arAVR - 1]) << what;
        }
    }
    RoadProject road;
    road.UseCustomBoard(QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64"));
    road.ChangeCompiler(QStringLiteral("quillC PRO for AVR"));
    EXPECT_TRUE(road.dialogs.fake.shown.isEmpty());
    EXPECT_EQ(road.controller.target().TouchPanel.DriveA.Pin, avrPin);
}

namespace {

// No line of the files holds a field still to be filled in ("Todo") outside a comment.
::testing::AssertionResult NoPlaceholderInCode(const QString& folder, int language)
{
    QDirIterator it(folder, {QStringLiteral("*") + SourceExtensionOf(language), QStringLiteral("*.h")});
    while (it.hasNext()) {
        const QString path = it.next();
        for (const QString& line : ReadLines(path)) {
            const QString code = language == LanguageC ? line.left(line.indexOf(QLatin1String("//")))
                                                       : CodeWithoutStrings(line, language);
            if (code.contains(QLatin1String("todo"), Qt::CaseInsensitive))
                return ::testing::AssertionFailure()
                       << QFileInfo(path).fileName().toStdString() << ": " << line.toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// A first project as New Project makes it: the Custom board with a compiler, controller and size
// whose display pins the controllers file gives, and the touch panel switched off with its fields
// left as they came. Nothing is named as missing, no placeholder reaches the code, the C program
// builds and draws its screen, Pascal and Basic pass the name-level checks.
TEST(Road, ANewCustomProjectWithTheTouchPanelOffBuilds)
{
    for (int language : {LanguageC, LanguagePascal, LanguageBasic}) {
        const std::string what = std::to_string(language);
        RoadProject road;
        road.controller.ShowNewProjectDefaults();
        ASSERT_TRUE(road.Select(SettingsField::Compiler, CompilerFor(QStringLiteral("quillC PRO for PIC"), language)));
        ASSERT_TRUE(road.Select(SettingsField::Controller, QStringLiteral("KS0108")));
        ASSERT_TRUE(road.Select(SettingsField::DisplaySize, QStringLiteral("128x64")));
        road.controller.SetChecked(SettingsField::TouchPanelEnabled, false);
        ASSERT_EQ(road.controller.target().TouchPanel.Threshold, kTodo);
        road.AddButton();
        road.Generate();
        EXPECT_TRUE(road.messages->Warnings.isEmpty()) << what;
        EXPECT_TRUE(NoPlaceholderInCode(road.Folder(), language)) << what;
        if (language != LanguageC) {
            ExpectNamesHold(road, what);
            continue;
        }
        TargetRunOptions options;
        const TargetRunResult run = RunTargetProgram(road.Folder(), options);
        ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
        const QRectF button = road.Button().Bounds();
        EXPECT_GT(run.countPixels(int(button.left()), int(button.top()), int(button.right()), int(button.bottom())), 0);
    }
}

// Objects copied from one screen and pasted onto another take names of their own before they
// join it: the program declares every name once, builds, links and runs (C) or passes the
// name-level checks (Pascal, Basic), and the copy keeps the click routine of the original.
TEST(Road, ObjectsPastedOntoAnotherScreenGiveAProgramThatLinksAndRuns)
{
    for (int language : {LanguageC, LanguagePascal, LanguageBasic}) {
        const std::string what = "paste " + std::to_string(language);
        RoadProject road;
        GenerateClickProgram(road, kCustomBoard, language, QStringLiteral("quillC PRO for PIC"),
                             QStringLiteral("KS0108"), QStringLiteral("128x64"), false);
        Project& p = road.project;
        TMyScreen* first = p.Screens().front().get();
        p.SelectScreen(first);
        first->Diagram->SelectAll();
        p.clipboardCommands().CopySelection();
        TMyScreen* second = p.AddScreen();
        ASSERT_EQ(p.CurrentScreen(), second) << what;
        p.clipboardCommands().PasteClipboard();
        ASSERT_EQ(second->Diagram->ControlCount(), 1) << what;
        const DiagramControl& copy = *second->Diagram->Control(0);
        EXPECT_EQ(copy.Name, QStringLiteral("Button2")) << what;
        EXPECT_EQ(static_cast<const TDgrButton&>(copy).OnClick, QStringLiteral("Button1OnClick")) << what;
        road.Generate();
        // The copy is declared under the name the designer showed.
        QString declared;
        QDirIterator it(road.Folder(), {QStringLiteral("*") + SourceExtensionOf(language)});
        while (it.hasNext())
            declared += ReadFile(it.next());
        EXPECT_TRUE(declared.contains(QStringLiteral("Button2"))) << what;
        ExpectProgramHolds(road, what);
    }
}

// Names a C program declares as it declares any other (words of Pascal and Basic, routine names
// of a desktop Basic): the project opens with them as they are, and the program builds and runs.
// A change of language renames, in one message, what the new language cannot declare (the words
// of its code views' list among them), and the programs of the new language hold; back in C
// nothing more is renamed.
TEST(Road, NamesFollowTheRuleOfTheProjectsLanguage)
{
    RoadProject road;
    road.UseCustomBoard(QStringLiteral("quillC PRO for PIC"), QStringLiteral("KS0108"), QStringLiteral("128x64"));
    road.AddButton();
    Project& p = road.project;
    TMyScreen& screen = *p.Screens().front();
    screen.Name = QStringLiteral("Data");
    road.Button().Name = QStringLiteral("Line");
    const auto add = [&](std::unique_ptr<DiagramControl> object, const QString& name, QRectF bounds) {
        object->Name = name;
        static_cast<Block&>(*object).SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        screen.Diagram->AddControl(std::move(object));
    };
    add(std::make_unique<TDgrLabel>(*p.displayContext()), QStringLiteral("Print"), {0, 52, 30, 10});
    add(std::make_unique<TDgrCircle>(*p.displayContext()), QStringLiteral("Circle"), {110, 50, 10, 10});
    add(std::make_unique<TDgrLabel>(*p.displayContext()), QStringLiteral("Label"), {40, 52, 30, 10});
    const QStringList boxes = {"Left",  "Close", "Next", "Exit", "Stop", "Clear",
                               "Right", "Input", "File", "Get",  "Now",  "Set"};
    for (int i = 0; i < boxes.size(); ++i)
        add(std::make_unique<TDgrBox>(*p.displayContext()), boxes[i], {i * 8.0, 0, 6, 6});
    const auto names = [&] {
        QStringList all{p.Screens().front()->Name};
        for (const DiagramControl* c : p.Screens().front()->Diagram->Controls())
            all << c->Name;
        return all;
    };
    const QStringList written = names();
    road.Generate();
    road.AddClickRoutine(kNoteClick);
    road.Generate();

    const QString path = p.ProjectFileName();
    ASSERT_TRUE(p.files().OpenProject(path));
    EXPECT_EQ(names(), written);
    EXPECT_FALSE(p.IsModified());
    EXPECT_TRUE(road.dialogs.fake.shown.isEmpty());
    road.Generate();
    ExpectClickRuns(road, "C");

    const struct {
        int language;
        std::vector<ImportRename> renames;
    } steps[] = {
        {LanguagePascal,
         {{"Data", "Screen1", {}},
          {"Label", "Label1", "Screen1"},
          {"Exit", "Box1", "Screen1"},
          {"File", "Box2", "Screen1"},
          {"Set", "Box3", "Screen1"}}},
        // Basic's list holds the routine names of a desktop Basic too.
        {LanguageBasic,
         {{"Line", "Button1", "Screen1"},
          {"Print", "Label2", "Screen1"},
          {"Circle", "Circle1", "Screen1"},
          {"Left", "Box4", "Screen1"},
          {"Close", "Box5", "Screen1"},
          {"Next", "Box6", "Screen1"},
          {"Stop", "Box7", "Screen1"},
          {"Clear", "Box8", "Screen1"},
          {"Right", "Box9", "Screen1"},
          {"Input", "Box10", "Screen1"},
          {"Get", "Box11", "Screen1"},
          {"Now", "Box12", "Screen1"}}},
        {LanguageC, {}},
    };
    for (const auto& step : steps) {
        const std::string what = std::to_string(step.language);
        road.dialogs.fake.clear();
        road.ChangeCompiler(CompilerFor(road.controller.target().Compiler, step.language));
        QStringList messages;
        for (const FakeDialogs::Shown& shown : road.dialogs.fake.shown)
            messages << shown.instruction;
        EXPECT_EQ(messages, step.renames.empty()
                                ? QStringList()
                                : QStringList{ImportRenamesMessage(step.renames, QStringLiteral("the project"))})
            << what;
        EXPECT_TRUE(p.IsModified()) << what;
        road.messages->Clear();
        road.Generate();
        // Basic's renames follow the run that wrote the Pascal file: its externals of the old names
        // cannot be told from lines typed there, so they come over as comments, counted.
        EXPECT_TRUE(road.messages->Warnings.isEmpty()) << what;
        EXPECT_EQ(road.messages->Notices.join(u'\n').toStdString(),
                  step.language == LanguageBasic
                      ? "14 lines of Demo_events_code.qbas stood outside the parts Generate Code keeps: they were "
                        "moved into its \"User code declarations\" block as comments, in the order they stood, so "
                        "that they are kept when the rest of the file is written anew."
                      : "")
            << what;
        ExpectProgramHolds(road, what);
    }
}
