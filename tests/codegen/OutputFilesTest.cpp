// The main file, the events-code file and the driver file: written anew, rebuilt around the user's
// code, or only switched.
#include "FixtureProjects.h"

#include "codegen/DriverFile.h"
#include "codegen/EventRoutines.h"
#include "codegen/EventsCodeFile.h"
#include "codegen/MainFile.h"
#include "codegen/ObjectsFile.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/RunMessages.h"

#include <functional>

using namespace pw;
using namespace pw::test;

namespace {

// Fixture for one mixed project in its own temporary folder, named Demo so every generated file is
// Demo followed by a suffix; construct it, change the project as a test needs, then call Prepare
// before running a generator, and call Prepare again after a later change, as the test of the
// writer's own lines does.
struct FilesFixture {
    QTemporaryDir Dir;
    TestProject P;
    GeneratorState G;

    // The display is 240 x 128 on PIC with the given controller; the file name sets the project
    // name Demo that the expected file names and golden files rely on; device P18F4520 with the
    // Custom board is one of the cases that includes built_in.h in the C driver.
    explicit FilesFixture(int language, const QString& controller = QStringLiteral("KS0108"))
        : P(language, _arPIC, controller, 240, 128)
    {
        P.Snapshot.FileName = Dir.filePath("Demo.pnwrt");
        P.Target.Device = "P18F4520";
        P.Target.Board = "Custom";
        BuildMixedProject(P);
    }
    // Fixed generation date and time keep the output the same from run to run, so it can be
    // compared with the golden files byte for byte; the events file is marked as already there.
    void Prepare()
    {
        P.Prepare(G, Dir.path() + "/");
        TakeScreenCensus(G);
        G.EventsFileExisted = true;
        G.GenerationDate = "1/2/2024";
        G.GenerationTime = "10:11:12";
    }
    // Path of a generated file; for example, File("_main.c") gives the temporary folder followed
    // by /Demo_main.c.
    QString File(const QString& suffix) const { return Dir.filePath("Demo" + suffix); }
};

// For each language the main file is first checked against its golden file, then regenerated twice
// with the touch panel off and then on, to show that a line the user added survives and only the
// polling line changes.
TEST(MainFile, NewFileAndPollingSwitch)
{
    for (int language : {LanguageC, LanguagePascal, LanguageBasic}) {
        FilesFixture f(language);
        f.Prepare();
        GenerateMain(f.G);
        const QString ext = SourceExtensionOf(language);
        ExpectMatchesGolden(f.File("_main" + ext), "output/main" + ext);

        // The user's own lines survive; the polling line follows the touch panel setting.
        QStringList lines = ReadLines(f.File("_main" + ext));
        // The note goes above the last line so that it sits inside the file's body, where a
        // rebuild must keep it.
        lines.insert(lines.size() - 1, language == LanguageBasic ? "  ' my note" : "  // my note");
        WriteTextLines(f.File("_main" + ext), lines);
        f.G.Target.TouchPanel.Enabled = false;
        GenerateMain(f.G);
        const QStringList off = ReadLines(f.File("_main" + ext));
        const QString offLine = language == LanguageC        ? "    //Check_TP();"
                                : language == LanguagePascal ? "        //Check_TP();"
                                                             : "    'Check_TP()";
        EXPECT_TRUE(off.contains(offLine)) << ext.toStdString();
        // Turning polling off rewrites one line in place: the file keeps the same number of lines,
        // note included.
        EXPECT_EQ(off.size(), lines.size());
        f.G.Target.TouchPanel.Enabled = true;
        GenerateMain(f.G);
        const QString onLine = language == LanguageC        ? "    Check_TP();"
                               : language == LanguagePascal ? "        Check_TP();"
                                                            : "    Check_TP()";
        EXPECT_TRUE(ReadLines(f.File("_main" + ext)).contains(onLine)) << ext.toStdString();
    }
}

// Only a line that holds the bare polling statement (commented out when it is off) is switched,
// and it is re-indented to its language's depth; a call inside an if, or a commented call with
// text after it or code before it, is left as typed.
TEST(MainFile, OnlyTheExactPollingStatementIsSwitched)
{
    const struct {
        int Language;
        bool On;
        QStringList In;
        QStringList Out;
    } cases[] = {
        {LanguageC,
         false,
         {"  while (1) {", "      Check_TP();", "    if (x) Check_TP();", "    //Check_TP(); twice"},
         {"  while (1) {", "    //Check_TP();", "    if (x) Check_TP();", "    //Check_TP(); twice"}},
        {LanguageC,
         true,
         {"//Check_TP();", "    //Check_TP(); // keep off", "x = 1; //Check_TP();"},
         {"    Check_TP();", "    //Check_TP(); // keep off", "x = 1; //Check_TP();"}},
        {LanguageBasic,
         true,
         {"      'Check_TP()", "      Check_TP() ' twice"},
         {"    Check_TP()", "      Check_TP() ' twice"}},
        {LanguagePascal, false, {"Check_TP();"}, {"        //Check_TP();"}},
    };
    for (const auto& c : cases) {
        QStringList lines = c.In;
        // SwitchTouchPolling returns true exactly when it changed a line; every case here changes
        // one, so each expects true.
        EXPECT_EQ(SwitchTouchPolling(lines, c.Language, c.On), c.In != c.Out);
        EXPECT_EQ(lines, c.Out);
    }
}

// The user's code block, declarations block and handler are fed in as the editor's text; the first
// run must match the golden file, and the second run, fed the first run's output, must reproduce
// it exactly.
TEST(EventsCodeFile, TwoRunsKeepTheUsersCodeAndHandlers)
{
    for (int language : {LanguageC, LanguagePascal, LanguageBasic}) {
        FilesFixture f(language);
        f.Prepare();
        const QString ext = SourceExtensionOf(language);
        const bool basic = language == LanguageBasic;
        const QString c = basic ? "'" : "//";
        f.P.Snapshot.UserCode = {UserCodeStartMarker(language),
                                 basic ? "dim Counter as byte" : "int counter;",
                                 UserCodeEndMarker(language),
                                 UserDeclarationsStartMarker(language),
                                 "  // my declarations",
                                 UserDeclarationsEndMarker(language),
                                 EventHandlersMarker(language),
                                 c + " my handler",
                                 "end."};
        // C has no declarations block: a C editor holds none.
        if (language == LanguageC)
            f.P.Snapshot.UserCode = f.P.Snapshot.UserCode.mid(0, 3) + f.P.Snapshot.UserCode.mid(6, 2);
        GenerateEventsCode(f.G);
        const QString path = f.File("_events_code" + ext);
        ExpectMatchesGolden(path, "output/events_code" + ext);
        const QStringList first = ReadLines(path);
        // Pascal and Basic files end in exactly one "end.", so the user's own closing line is not
        // doubled; a C file has none.
        EXPECT_EQ(first.count("end."), language == LanguageC ? 0 : 1);

        // The editor reloads the file; the next run gives the same file.
        f.P.Snapshot.UserCode = first;
        GenerateEventsCode(f.G);
        EXPECT_EQ(ReadLines(path), first) << ext.toStdString();
        // Nothing named .part is left beside the finished file.
        EXPECT_FALSE(QFile::exists(path + ".part"));
    }
}

// When the editor's text has none of the markers, nothing from it is kept: the user code block
// holds one empty line, and the Pascal file still ends with "end.".
TEST(EventsCodeFile, EditorWithoutMarkersGivesOneEmptyLineAndPascalGetsItsEnd)
{
    FilesFixture f(LanguagePascal);
    f.Prepare();
    f.P.Snapshot.UserCode = {"nothing marked"};
    GenerateEventsCode(f.G);
    const QStringList lines = ReadLines(f.File("_events_code.qpas"));
    const int start = int(lines.indexOf(UserCodeStartMarker(LanguagePascal)));
    ASSERT_GE(start, 0);
    EXPECT_EQ(lines[start + 1], "");
    EXPECT_EQ(lines[start + 2], UserCodeEndMarker(LanguagePascal));
    EXPECT_EQ(lines.last(), "end.");
}

namespace {

// The user's parts of an editor: a line in each block, a handler.
QStringList UserBlocks(int language)
{
    // For C this gives five lines: the code block, the handlers marker and the handler. Pascal and
    // Basic add a declarations block after the code block and "end." at the end, giving nine.
    QStringList lines{UserCodeStartMarker(language), language == LanguageBasic ? "dim Counter as byte" : "int counter;",
                      UserCodeEndMarker(language)};
    if (language != LanguageC)
        lines << UserDeclarationsStartMarker(language) << "  // my declarations" << UserDeclarationsEndMarker(language);
    lines << EventHandlersMarker(language) << LineCommentOf(language) + " my handler";
    if (language != LanguageC)
        lines << "end.";
    return lines;
}

// The lines with the text inserted after the first line that holds the marker.
QStringList InsertedAfter(QStringList lines, const QString& marker, const QString& text)
{
    // Inserts after the first line that contains the marker anywhere in it, not only a line equal
    // to it.
    const auto at =
        std::find_if(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(marker); });
    lines.insert(at - lines.begin() + 1, text);
    return lines;
}

// Searches the screens in order and returns the first control with that name, or nullptr; the
// callers below use the result directly, so the name must exist.
DiagramControl* ControlNamed(FilesFixture& f, const QString& name)
{
    for (const auto& screen : f.P.Screens)
        if (DiagramControl* control = screen->Diagram->FindControl(name))
            return control;
    return nullptr;
}

} // namespace

// The events code as the last run wrote it, generated again after the project changed: what the
// writer wrote for the project as it was (the externals of a caption lengthened, of screens no
// longer static, the head of the project's former name or of another controller, the far form of
// another architecture) is the writer's own and written anew, not moved into the blocks. The
// externals of an object since renamed or deleted are known only by the last run's driver file
// (EventsCodeParts.TheExternalsOfAnObjectSinceRenamedAreTheWritersOwn); without it, as here, they
// cannot be told from lines the user typed: they are kept, moved into the declarations block with
// a line the user typed among them, of the same look, and the notice counts them all.
TEST(EventsCodeFile, WhatTheWriterWroteForTheProjectAsItWasIsWrittenAnew)
{
    // The externals of the old Button1 and CheckBox1 in Pascal and Basic.
    const auto externals = [](int language, const char* name, const char* type, int length) {
        // C gets no externals, so in C only the typed line is moved.
        if (language == LanguageC)
            return QStringList();
        const QString n = QLatin1String(name);
        // Each object gives two externals, the object and its caption, with the caption's string
        // length: 2 for Button1 and 5 for CheckBox1 as the changes below pass them.
        return language == LanguagePascal
                   ? QStringList{"var " + n + " : " + type + "; external;",
                                 QStringLiteral("var %1_Caption : string[%2]; external;").arg(n).arg(length)}
                   : QStringList{"dim " + n + " as " + type + " external",
                                 QStringLiteral("dim %1_Caption as string[%2] external").arg(n).arg(length)};
    };
    const struct {
        const char* Change;
        std::function<void(FilesFixture&)> Apply;
        // Apply changes the project after the first run; Kept lists the old lines that must end up
        // in the user's block.
        std::function<QStringList(int)> Kept; // the old lines kept as the user's, in their order
    } changes[] = {
        {"object renamed", [](FilesFixture& f) { ControlNamed(f, "Button1")->Name = "Knob1"; },
         [&](int language) { return externals(language, "Button1", "TButton", 2); }},
        {"last check box deleted",
         [](FilesFixture& f) { f.P.Screens[0]->Diagram->RemoveControl(ControlNamed(f, "CheckBox1")); },
         [&](int language) { return externals(language, "CheckBox1", "TCheckBox", 5); }},
        {"caption lengthened",
         [](FilesFixture& f) { static_cast<TDgrButton*>(ControlNamed(f, "Button1"))->TextCells[0].Text = "Start"; },
         [](int) { return QStringList(); }},
        {"screens no longer static",
         [](FilesFixture& f) {
             for (const auto& screen : f.P.Screens)
                 screen->StaticScreen = false;
         },
         [](int) { return QStringList(); }},
        {"saved as another project", [](FilesFixture& f) { f.P.Snapshot.FileName = f.Dir.filePath("Panel.pnwrt"); },
         [](int) { return QStringList(); }},
        {"controller of another family", [](FilesFixture& f) { f.P.Target.Controller = "T6963C"; },
         [](int) { return QStringList(); }},
        {"architecture of far constants", [](FilesFixture& f) { f.P.Target.Architecture = _arAVR; },
         [](int) { return QStringList(); }},
    };
    // For each language and change: a first run writes the file; the change is applied; the
    // expected file comes from a run fed the clean user blocks with the typed line and the kept
    // lines already in the block; a last run fed the first file plus the typed line must give that
    // same file.
    for (int language : {LanguageC, LanguagePascal, LanguageBasic}) {
        const QString ext = SourceExtensionOf(language);
        // Typed among the generated lines: in C under the includes, in Pascal and Basic among the
        // externals, looking like one.
        const QString typed = language == LanguageC        ? "#include \"Demo_extras.h\""
                              : language == LanguagePascal ? "var Buffer : string[20]; external;"
                                                           : "dim Buffer as string[20] external";
        // The typed line goes in right after this line of the first run's output.
        const QString after = language == LanguageC ? "_objects.h" : "- Externals -";
        // Moved lines land just under this marker, because C has no declarations block.
        const QString block =
            language == LanguageC ? UserCodeStartMarker(language) : UserDeclarationsStartMarker(language);
        for (const auto& change : changes) {
            SCOPED_TRACE(ext.toStdString() + " " + change.Change);
            FilesFixture f(language);
            f.P.Snapshot.UserCode = UserBlocks(language);
            f.Prepare();
            GenerateEventsCode(f.G);
            const QStringList written = ReadLines(f.File("_events_code" + ext));

            change.Apply(f);
            f.Prepare();
            const QString path = f.G.OutputFolder + f.G.ProjectName + "_events_code" + ext;
            const QStringList kept = change.Kept(language);
            QStringList typedAndKept = UserBlocks(language);
            // For example, in Pascal after the rename: the declarations start marker, then the
            // Buffer line, then the Button1 and Button1_Caption externals, in that order.
            typedAndKept.insert(typedAndKept.indexOf(block) + 1, typed);
            for (int i = 0; i < kept.size(); ++i)
                typedAndKept.insert(typedAndKept.indexOf(block) + 2 + i, kept[i]);
            f.P.Snapshot.UserCode = typedAndKept;
            GenerateEventsCode(f.G);
            const QStringList expected = ReadLines(path);

            f.P.Snapshot.UserCode = InsertedAfter(written, after, typed);
            RunMessages messages;
            GenerateEventsCode(f.G, messages);
            EXPECT_EQ(ReadLines(path).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
            ASSERT_EQ(messages.Notices.size(), 1);
            // The typed line plus the kept ones: the Pascal rename moves 3 lines ("3 lines of
            // Demo_events_code.qpas"), while C always moves one ("1 line of").
            const int moved = 1 + int(kept.size());
            EXPECT_TRUE(messages.Notices.first().startsWith(
                (moved == 1 ? QStringLiteral("1 line of ") : QStringLiteral("%1 lines of ").arg(moved)) +
                QFileInfo(path).fileName()))
                << messages.Notices.first().toStdString();
        }
    }
}

TEST(EventsCodeFile, ResourcesConditionAndT6963cUnits)
{
    FilesFixture f(LanguagePascal, "T6963C");
    // Clearing the screens, the screen list and the current screen leaves the project with only
    // the screen added next, which holds one check box.
    f.P.Screens.clear();
    f.P.Snapshot.ScreenList.clear();
    f.P.Snapshot.Current = nullptr;
    TMyScreen* s = f.P.AddScreen("Screen1");
    f.P.Add<TDgrCheckBox>(s, "CheckBox1", false, "On");
    f.Prepare();
    GenerateEventsCode(f.G);
    EXPECT_TRUE(ReadLines(f.File("_events_code.qpas")).contains("uses Demo_objects;"));
    RunMessages messages;
    GenerateDriver(f.G, messages);
    // The Pascal driver for T6963C uses the controller's constants unit before the objects and
    // resources units.
    EXPECT_TRUE(ReadLines(f.File("_driver.qpas")).contains("uses __Lib_T6963C_Consts, Demo_objects, Demo_resources;"));
}

// With the board wired, each language's driver must match its golden file, raise no message and
// leave the font usage list empty.
TEST(DriverFile, GoldenFilesOfTheMixedProject)
{
    for (int language : {LanguageC, LanguagePascal, LanguageBasic}) {
        FilesFixture f(language);
        f.P.WireBoard();
        f.Prepare();
        RunMessages messages;
        GenerateDriver(f.G, messages);
        const QString ext = SourceExtensionOf(language);
        ExpectMatchesGolden(f.File("_driver" + ext), "output/driver" + ext);
        EXPECT_TRUE(messages.IsEmpty());
        EXPECT_TRUE(f.G.FontUsageList.isEmpty());
    }
}

// built_in.h is left out only for the board of the first two cases with device P18F4520, whatever
// the case of the board name; it is included with the other device, or with the Custom board.
TEST(DriverFile, BuiltInHeaderAndPointerScreens)
{
    const struct {
        const char* Device;
        const char* Board;
        bool Included;
    } cases[] = {
        {"P18F4520", "Lumenpad_for_dsPIC33_EP", false},
        {"P18F4520", "lumenpad_for_dspic33_ep", false},
        {"P33EP512MU810", "Lumenpad_for_dsPIC33_EP", true},
        {"P18F4520", "Custom", true},
    };
    for (const auto& c : cases) {
        FilesFixture f(LanguageC);
        f.P.Target.Device = c.Device;
        f.P.Target.Board = c.Board;
        f.Prepare();
        RunMessages messages;
        GenerateDriverC(f.G, messages);
        EXPECT_EQ(ReadLines(f.File("_driver.c")).contains("#include \"built_in.h\""), c.Included)
            << c.Device << c.Board;
    }
    // A project built by BuildPointerProject gets a driver that declares a CurrentScreen pointer
    // but no CScreens array and no ScreenID assignment.
    FilesFixture f(LanguageC);
    f.P.Screens.clear();
    f.P.Snapshot.Current = nullptr;
    BuildPointerProject(f.P);
    f.Prepare();
    RunMessages messages;
    GenerateDriverC(f.G, messages);
    const QStringList lines = ReadLines(f.File("_driver.c"));
    EXPECT_TRUE(lines.contains("  TScreen*  CurrentScreen;"));
    EXPECT_FALSE(lines.join('\n').contains("CScreens["));
    EXPECT_FALSE(lines.join('\n').contains("ScreenID ="));
}

} // namespace
