// Showing, Cancel and OK of the project settings, Save Board As, boards of project files, the
// program options in Settings.ini and the two small dialogs' rules.
#include "model/settings/CarriedCode.h"
#include "model/settings/SettingsController.h"
#include "model/settings/SettingsForms.h"
#include "platform/IniFile.h"

#include "SettingsTestSupport.h"

#include <QFileInfo>

#include <functional>

using namespace pw;
using namespace pw::test;

namespace {

// Every value of the target that the project file and the generator read, as text.
QStringList Dump(const TargetConfig& t)
{
    // Each value becomes one labelled text line, so a failing comparison shows which value
    // differs. The order is fixed and the board line comes first, which is why
    // SavedBoardReloadsEqual drops element 0 with mid(1).
    const TouchPanelConfig& tp = t.TouchPanel;
    const ResourceStorage& r = t.Resources;
    QStringList out;
    out << "board=" + t.Board << "compiler=" + t.Compiler << "controller=" + t.Controller << "size=" + t.DisplaySize
        << "device=" + t.Device << "clock=" + t.Clock
        << QStringLiteral("kind=%1 arch=%2").arg(t.Language).arg(t.Architecture) << "tp=" + QString::number(tp.Enabled)
        << "x=" + tp.ReadXChannel << "y=" + tp.ReadYChannel << "thr=" + tp.Threshold
        << QStringList{tp.Calibration.XMin, tp.Calibration.XMax, tp.Calibration.YMin, tp.Calibration.YMax}.join(',')
        << QStringLiteral("preset=%1").arg(tp.Calibration.Preset) << QStringLiteral("external=%1").arg(r.External)
        << "media=" + r.Medium;
    // Each display pin's slot and name are printed with its pin, so a pin that moved to another
    // slot or name also changes the dump.
    for (const DisplayPin& pin : t.DisplayPins)
        out << QStringLiteral("%1:%2=%3").arg(pin.Slot).arg(pin.Name, pin.Pin);
    // The four touch drive pins are printed under fixed names. A pin whose Listed flag is false
    // leaves no line, so its Pin text does not take part in the comparison.
    const std::pair<QString, const TouchPin*> touchPins[] = {{kDriveAName, &tp.DriveA},
                                                             {kDriveBName, &tp.DriveB},
                                                             {kDriveADirectionName, &tp.DriveADirection},
                                                             {kDriveBDirectionName, &tp.DriveBDirection}};
    for (const auto& [name, pin] : touchPins)
        if (pin->Listed)
            out << name + "=" + pin->Pin;
    // The code boxes are appended line by line with no label, so the length of the list depends on
    // how many code lines the target holds.
    out << t.McuInitCode << tp.AdcInitCode << r.DeclarationCode << r.InitCode << r.ReadCode;
    return out;
}

// Members are built in declaration order. The folder environment and fake dialogs exist before the
// settings, the controller is built from s, and the recorder is built from the controller. Moving
// a field above the one it is built from would hand it an object not yet constructed.
class FlowTest : public ::testing::Test {
protected:
    // The board definitions must be chosen before Initialize runs. The default is the shipped set.
    // BrokenBoardFilesAreSkippedAndReportedOnce does these two steps by hand, so that it can add
    // broken files between them.
    void Create(const QString& boardDefs = ShippedBoardDefs())
    {
        env.UseBoardDefs(boardDefs);
        controller.Initialize();
    }
    // Returns whether SelectComboItem accepted the text, so callers wrap it in ASSERT_TRUE and
    // stop when the item is not in the list.
    bool Select(SettingsField combo, const char* text)
    {
        return controller.SelectComboItem(combo, QLatin1String(text));
    }

    FolderEnvironment env;
    // Stands in for the message boxes for the whole test: answers are taken from fake.answers, and
    // each box shown is recorded in fake.shown.
    ScopedFakeDialogs dialogs;
    ProgramSettings s;
    SettingsController controller{s};
    // Records the controller's callbacks by name in calls, and answers the save-board dialog from
    // saveBoardAnswers as a result code and a name.
    SettingsRecorder recorder{controller};
};

// Shown takes the snapshot, so the code lines and the pin set before it are part of what Cancel
// must give back. The changes after Shown cover the language, a check box, an edit field and the
// board.
TEST_F(FlowTest, CancelRestoresTheSnapshot)
{
    Create();
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    ASSERT_TRUE(Select(SettingsField::Controller, "T6963C"));
    controller.SetConnectionPin(3, "RC7_bit");
    TargetConfig mcuCode = controller.target();
    // The code lines are given through SetTarget rather than a code box, so the snapshot holds
    // lines that no board or language produced.
    mcuCode.McuInitCode = QStringList{"void Init_MCU() {", "  TRISA = 0;", "}"};
    controller.SetTarget(mcuCode);
    controller.Shown();
    const QStringList before = Dump(controller.target());
    EXPECT_FALSE(controller.dialog().BoardModified);

    // Change the language, the storage, the board and some texts, then cancel.
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillBasic PRO for PIC"));
    controller.SetChecked(SettingsField::ResourcesExternal, true);
    controller.SetEditText(SettingsField::ReadXChannel, "9");
    ASSERT_TRUE(Select(SettingsField::Board, "Brightslab240x128"));
    // Brightslab240x128 leaves the controller at T6963C, which is checked before Cancel runs.
    ASSERT_EQ(controller.target().Controller, "T6963C");
    // The calls are cleared so that the checks below see only what Cancel triggered.
    recorder.calls.clear();

    EXPECT_EQ(controller.Cancel(), mrCancel);
    EXPECT_EQ(Dump(controller.target()), before);
    EXPECT_EQ(controller.target().Language, 1);
    // The starting Custom board has no CurrentBoard entry. With the controller list enabled again
    // and the read-code box disabled, the dialog's enabled state is restored as well as the
    // target.
    EXPECT_EQ(controller.dialog().CurrentBoard, nullptr);
    EXPECT_TRUE(controller.dialog().IsEnabled(SettingsField::Controller));
    EXPECT_FALSE(controller.dialog().IsEnabled(SettingsField::MediumReadCode));
    EXPECT_FALSE(controller.dialog().BoardModified);
    // The resources part is hidden and a repaint comes last, so the form is redrawn from the
    // restored values.
    EXPECT_TRUE(recorder.calls.contains("hide resources"));
    EXPECT_EQ(recorder.calls.last(), "repaint");
}

// The dialog works on a copy of the project's target: while it is open no choice reaches the
// project or marks it modified, Cancel leaves the project's target as it was and unmodified, OK
// gives it the target chosen and marks it.
TEST(DialogCopy, ChoicesReachTheProjectOnlyOnOk)
{
    using F = SettingsField;
    // Each case names what it changes and gives the step that changes it. The loop runs every case
    // twice, once ending with Cancel and once with OK.
    struct Case {
        const char* what;
        std::function<void(SettingsController&)> choose;
    };
    // select builds a step that picks a combo item by its text and asserts the item was found.
    // field and text are captured by value, and text points to a string literal, so it outlives
    // the lambda.
    const auto select = [](F field, const char* text) {
        return [field, text](SettingsController& c) { ASSERT_TRUE(c.SelectComboItem(field, QLatin1String(text))); };
    };
    const std::vector<Case> cases = {
        {"compiler", select(F::Compiler, "quillPascal PRO for PIC")},
        {"board", select(F::Board, "Brightslab240x128")},
        {"controller", select(F::Controller, "KS0108")},
        {"size", select(F::DisplaySize, "128x128")},
        {"device", [](SettingsController& c) { c.SelectComboIndex(F::Device, 1); }},
        {"touch panel", [](SettingsController& c) { c.SetChecked(F::TouchPanelEnabled, false); }},
        {"resources", [](SettingsController& c) { c.SetChecked(F::ResourcesExternal, true); }},
        {"code box",
         [](SettingsController& c) {
             c.SetCodeBoxLines(F::McuInitCode, {"void Init_MCU() {", "}"});
         }},
        {"connection pin", [](SettingsController& c) { c.SetConnectionPin(3, QStringLiteral("RC7_bit")); }},
        {"a line typed, then another language",
         [](SettingsController& c) {
             // A typed line followed by a language change: the copy must still differ from the
             // project, and the project must still be untouched, after the switch.
             c.SetCodeBoxLines(F::McuInitCode, {"void Init_MCU() {", "  OSCCON = 0x72;", "}"});
             ASSERT_TRUE(c.SelectComboItem(F::Compiler, QStringLiteral("quillBasic PRO for PIC")));
         }},
    };
    for (const Case& c : cases) {
        // Each run builds its own environment, settings, controller and project, so nothing
        // carries over from the Cancel run into the OK run.
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (ok ? " OK" : " Cancel"));
            FolderEnvironment env;
            env.UseShippedBoardDefs();
            ScopedFakeDialogs dialogs;
            // The connection-pin case marks the board modified, so OK asks whether to save the
            // board. An answer of No goes on without writing a board file.
            dialogs.fake.answers = {mrNo, mrNo}; // keep the project's settings, save no board
            ProgramSettings s;
            SettingsController controller{s};
            controller.Initialize();
            Project project{s};
            controller.SetProject(&project);
            // The starting setup is chosen before Shown. MarkSaved then clears the modified flag,
            // so the IsModified checks measure only what happens after Shown.
            ASSERT_TRUE(controller.SelectComboItem(F::Compiler, QStringLiteral("quillC PRO for PIC")));
            ASSERT_TRUE(controller.SelectComboItem(F::Controller, QStringLiteral("T6963C")));
            ASSERT_TRUE(controller.SelectComboItem(F::DisplaySize, QStringLiteral("240x128")));
            const TargetConfig before = project.target();
            project.MarkSaved();

            // Shown starts the dialog's copy. From here until Accept or Cancel, no choice may
            // reach the project.
            controller.Shown();
            c.choose(controller);
            const TargetConfig chosen = controller.target();
            // Guards the case itself: a step that changed nothing could not show whether a choice
            // leaks into the project.
            ASSERT_NE(chosen, before) << "the choice changed nothing";
            EXPECT_EQ(project.target(), before) << "the project's target changed while the dialog was open";
            EXPECT_FALSE(project.IsModified()) << "a choice on the dialog's copy marked the project";

            if (ok) {
                EXPECT_EQ(controller.Accept(), mrOk);
                EXPECT_EQ(project.target(), chosen);
            } else {
                EXPECT_EQ(controller.Cancel(), mrCancel);
                EXPECT_EQ(project.target(), before);
            }
            // IsModified equals ok, so only OK marks the project. In both endings the controller's
            // target matches the project's target afterwards.
            EXPECT_EQ(project.IsModified(), ok);
            EXPECT_EQ(controller.target(), project.target());
        }
    }
}

// Cancel after nothing was changed, and after the board, controller and size were changed: every
// shipped board and the Custom board with each controller comes back exactly as it was shown, with
// the pins of a project in their fields, and the project is not marked modified.
TEST_F(FlowTest, CancelGivesBackEveryBoardAndControllerExactly)
{
    // A compiler with the EPSON library, so that S1D13700 can be chosen on the Custom board.
    const QString compiler = env.InstallCompiler(QStringLiteral("quillC PRO for PIC"), {});
    // The library file is written before Create, so it is in place when Initialize runs.
    WriteFile(
        compiler + QStringLiteral("/Defs/P18F4520.qlk"),
        "<?xml version=\"1.0\"?><DEVICE><LIBRARIES><LIB><ALIAS>EPSON_S1D13700</ALIAS></LIB></LIBRARIES></DEVICE>");
    Create();
    struct Case {
        QString board;
        QString controller; // Custom board only
    };
    std::vector<Case> cases;
    // Every named board except Custom is one case. The assertion fixes the shipped set at eight,
    // and each Custom controller then adds one more case.
    for (const QString& board : s.BoardNames)
        if (board != kCustomBoard)
            cases.push_back({board, {}});
    ASSERT_EQ(cases.size(), 8u);
    for (const QString& name : CustomControllerNames())
        cases.push_back({kCustomBoard, name});

    for (const Case& c : cases) {
        SCOPED_TRACE((c.board + u' ' + c.controller).toStdString());
        ASSERT_TRUE(controller.SelectComboItem(SettingsField::Board, c.board));
        // On Custom the compiler, the controller and the last listed size are set here, in that
        // order, and the controller is checked to have been accepted.
        if (!c.controller.isEmpty()) {
            ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
            ASSERT_TRUE(controller.SelectComboItem(SettingsField::Controller, c.controller));
            ASSERT_EQ(controller.target().Controller, c.controller);
            controller.SelectComboIndex(SettingsField::DisplaySize, int(controller.dialog().SizeItems.size()) - 1);
        }
        // The pins a project put into the fields differ from the board's and the catalogue's.
        int pin = 0;
        // Every display pin gets its own PINn text (the first PIN0, the second PIN1), and DriveA
        // gets RX9. No board or catalogue holds these values, so a Cancel that reloaded pins from
        // the board would fail the comparison.
        TargetConfig pins = controller.target();
        for (DisplayPin& field : pins.DisplayPins)
            field.Pin = QStringLiteral("PIN%1").arg(pin++);
        pins.TouchPanel.DriveA.Pin = QStringLiteral("RX9");
        controller.SetTarget(pins);
        // This is called before the two snapshots are taken, so the state kept as before already
        // has the board changes forgotten. The empty fake.shown check then confirms that no box
        // was raised so far.
        controller.ForgetBoardChanges();
        const TargetConfig before = controller.target();
        const SettingsDialogModel shown = controller.dialog();
        ASSERT_TRUE(dialogs.fake.shown.isEmpty());

        recorder.calls.clear();
        controller.Shown();
        // SavedSettings gives the snapshot that Shown took. Both the target and the dialog model
        // must equal the state before showing.
        EXPECT_EQ(controller.SavedSettings().target, before) << "showing changed the settings";
        EXPECT_TRUE(controller.SavedSettings().dialog == shown) << "showing changed the settings";
        EXPECT_EQ(controller.Cancel(), mrCancel);
        EXPECT_EQ(Dump(controller.target()), Dump(before));
        EXPECT_EQ(controller.target(), before);
        EXPECT_TRUE(controller.dialog() == shown);
        // A Cancel after no change must not raise the modified callback.
        EXPECT_FALSE(recorder.calls.contains("modified")) << recorder.calls.join(", ").toStdString();

        // Another board, controller and size, then Cancel.
        controller.Shown();
        ASSERT_TRUE(controller.SelectComboItem(SettingsField::Board,
                                               c.board == kCustomBoard ? "Tessel_Wren8051" : kCustomBoard));
        if (c.board != kCustomBoard) {
            ASSERT_TRUE(Select(SettingsField::Controller, "T6963C"));
            ASSERT_TRUE(Select(SettingsField::DisplaySize, "128x128"));
        }
        controller.SetConnectionPin(0, "PORTA");
        // This Cancel must raise no message box even though a pin was edited. CurrentBoard must
        // point at the original board again.
        controller.Cancel();
        EXPECT_EQ(Dump(controller.target()), Dump(before));
        EXPECT_EQ(controller.target(), before);
        EXPECT_TRUE(controller.dialog() == shown);
        EXPECT_EQ(controller.dialog().CurrentBoard, s.FindBoard(c.board));
        EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    }
}

TEST_F(FlowTest, ShowingTheCustomBoardSelectsTheStoredControllerAndSize)
{
    Create();
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    ASSERT_TRUE(Select(SettingsField::Controller, "T6963C"));
    ASSERT_TRUE(Select(SettingsField::DisplaySize, "240x128"));
    // A portrait screen swapped the display fields; the list still shows the landscape size.
    Project project{controller.settings()};
    controller.SetProject(&project);
    // The screen added by AddCurrentScreen(project, 1) makes ApplyDisplaySize swap width and
    // height: 240x128 gives a DisplayWidth of 128, as the assertion shows.
    AddCurrentScreen(project, 1);
    controller.ApplyDisplaySize(controller.target().DisplaySize);
    ASSERT_EQ(controller.target().DisplayWidth, 128);
    TargetConfig noSize = controller.target();
    // With DisplaySize cleared, Shown must pick 240x128 from the list and T6963C as the shown
    // controller, using the values stored in the target.
    noSize.DisplaySize.clear();
    controller.SetTarget(noSize);
    controller.Shown();
    EXPECT_EQ(controller.target().DisplaySize, "240x128");
    EXPECT_EQ(controller.target().ShownController, "T6963C");
}

TEST_F(FlowTest, OkAfterALanguageChangeConvertsTheEventsCodeAndShowsTheNewFolder)
{
    Create();
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    QTemporaryDir projects;
    Project project{controller.settings()};
    controller.SetProject(&project);
    project.SetProjectFileName(projects.path() + QStringLiteral("/Demo.pnwrt"));
    // RememberLanguageAndArchitecture records the language before showing. Accept compares it with
    // the language chosen, and the comparison decides whether events code is converted.
    controller.RememberLanguageAndArchitecture();
    controller.Shown();
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillBasic PRO for PIC"));
    // The output folder is the project name plus _Code, then the compiler name, inside the project
    // file's folder. For example, Demo.pnwrt in folder P gives P/Demo_Code/quillBasic PRO for
    // PIC/.
    const QString folder = projects.path() + QStringLiteral("/Demo_Code/quillBasic PRO for PIC/");

    // Without an events-code file of the new language nothing is converted.
    recorder.calls.clear();
    EXPECT_EQ(controller.Accept(), mrOk);
    // Accept raises its callbacks in this order. No convert step appears because the folder holds
    // no events file yet.
    EXPECT_EQ(recorder.calls, QStringList({"modified", "output folder", "show generated", "locate button"}));
    EXPECT_EQ(recorder.outputFolder, folder);
    // After OK, LanguageWhenShown holds 0, the value of the accepted language.
    EXPECT_EQ(controller.dialog().LanguageWhenShown, 0);

    // The events file is the project name plus _events_code with the .qbas extension, placed in
    // the new language's folder. Its presence makes the next Accept add convert events right after
    // modified.
    WriteFile(folder + QStringLiteral("Demo_events_code.qbas"), "sub procedure x()\r\nend sub\r\n");
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    // The language is switched back to C and remembered again without calling Shown, so Accept
    // sees a change from C to Basic once more.
    controller.RememberLanguageAndArchitecture();
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillBasic PRO for PIC"));
    recorder.calls.clear();
    EXPECT_EQ(controller.Accept(), mrOk);
    EXPECT_EQ(recorder.calls,
              QStringList({"modified", "convert events", "output folder", "show generated", "locate button"}));
}

TEST_F(FlowTest, OkAsksToSaveAnEditedBoard)
{
    Create();
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    controller.Shown();
    // Editing a connection pin sets BoardModified, so Accept will ask whether to save the board.
    controller.SetConnectionPin(0, "PORTA");
    ASSERT_TRUE(controller.dialog().BoardModified);

    // Cancel to the question: OK goes on and the flag stays until the dialog closes.
    dialogs.fake.answers = {mrCancel};
    recorder.calls.clear();
    // Accept still returns mrOk, and exactly one confirmation is shown with the texts below.
    EXPECT_EQ(controller.Accept(), mrOk);
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    const FakeDialogs::Shown& question = dialogs.fake.shown[0];
    EXPECT_EQ(question.kind, FakeDialogs::Kind::Confirm);
    EXPECT_EQ(question.instruction, "Changes to board definitions detected.");
    EXPECT_EQ(question.content, "Do you want to save changes?");
    EXPECT_EQ(question.detail,
              "If you choose \"No\" the project keeps the new settings, but no board definition is saved.\r\n\r\n"
              "Choosing \"Yes\" will also save them as a board definition under a new name (Recommended).");
    EXPECT_TRUE(recorder.calls.contains("modified"));

    // Yes, then the save-board dialog cancelled: the settings are not accepted yet.
    controller.BoardValueEdited(SettingsField::Clock);
    ASSERT_TRUE(controller.dialog().BoardModified);
    dialogs.fake.clear();
    dialogs.fake.answers = {mrYes};
    recorder.calls.clear();
    // With no save-board answer queued, Accept returns 0. Only the save-board dialog was called,
    // and BoardModified stays set.
    EXPECT_EQ(controller.Accept(), 0);
    EXPECT_EQ(recorder.calls, QStringList({"save board dialog"}));
    EXPECT_TRUE(controller.dialog().BoardModified);

    // Yes and a name: the board is saved and selected, and OK goes on with its steps.
    dialogs.fake.clear();
    dialogs.fake.answers = {mrYes};
    // The answer is result 1 with the name My_Board. 1 is the result SaveBoardForm gives for a
    // name that is not taken.
    recorder.saveBoardAnswers = {{1, QStringLiteral("My_Board")}};
    recorder.calls.clear();
    EXPECT_EQ(controller.Accept(), mrOk);
    // The board file appears in the user boards folder under the typed name and becomes the
    // target's board. The edited pin PORTA stays in its field, and the board flag is cleared.
    EXPECT_TRUE(QFileInfo::exists(env.userBoards() + QStringLiteral("/My_Board.xml")));
    EXPECT_EQ(controller.target().Board, "My_Board");
    EXPECT_EQ(controller.ConnectionField(0).text, "PORTA");
    EXPECT_FALSE(controller.dialog().BoardModified);
    EXPECT_TRUE(recorder.calls.contains("modified"));
    EXPECT_EQ(recorder.calls.last(), "locate button");

    // On a defined board the detail names it. No, as the detail says, keeps the new setting in
    // the project and leaves the board definition as it was.
    const QByteArray savedBoard = ReadFile(env.userBoards() + QStringLiteral("/My_Board.xml"));
    controller.SetConnectionPin(1, "RB7_bit");
    dialogs.fake.clear();
    dialogs.fake.answers = {mrNo};
    EXPECT_EQ(controller.Accept(), mrOk);
    // On a named board the detail text differs from the Custom one above: it names My_Board
    // between blank lines.
    EXPECT_TRUE(dialogs.fake.shown[0].detail.contains(
        "\r\n\r\nIf you choose \"No\" Panelwright will not save changes made to My_Board board definition; the "
        "project keeps the new settings.\r\n\r\n"));
    EXPECT_FALSE(controller.dialog().BoardModified);
    EXPECT_EQ(controller.ConnectionField(1).text, "RB7_bit");
    EXPECT_EQ(ReadFile(env.userBoards() + QStringLiteral("/My_Board.xml")), savedBoard);
}

TEST_F(FlowTest, SavedBoardReloadsEqual)
{
    // The boards fixture supplies MixedBoard. After pin 14 is edited, SaveBoardDefinition writes a
    // file that must match the golden SavedMixedBoard.xml.
    Create(Fixture(QStringLiteral("boards")));
    ASSERT_TRUE(Select(SettingsField::Board, "MixedBoard"));
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    controller.SetConnectionPin(14, "TRISH7_bit");
    const QString path = env.userDir() + QStringLiteral("/Saved_Board.xml");
    controller.SaveBoardDefinition(path);
    ExpectGolden(ReadFile(path), QStringLiteral("SavedMixedBoard.xml"));

    const QStringList before = Dump(controller.target());
    recorder.saveBoardAnswers = {{1, QStringLiteral("Saved_Board")}};
    // SaveBoardAs saves the board and selects it as Saved_Board. The dump without its first, board
    // line must then match, except that the medium Flash comes back as FLASH.
    ASSERT_TRUE(controller.SaveBoardAs());
    EXPECT_EQ(controller.target().Board, "Saved_Board");
    // Everything but the board's name; media are written under upper-case names.
    QStringList expected = before.mid(1);
    expected.replaceInStrings("media=Flash", "media=FLASH");
    EXPECT_EQ(Dump(controller.target()).mid(1), expected);
    EXPECT_EQ(s.FindBoard("Saved_Board")->Calibration, "MANUAL");
}

// The boxes carry what the user wrote in the project's other language: a board saved from them
// keeps it in that language, and gives each language its lines when chosen.
TEST_F(FlowTest, ASavedBoardKeepsWhatTheUserWroteInEachLanguage)
{
    Create();
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillBasic PRO for PIC"));
    QStringList basic = controller.target().McuInitCode;
    // Inserting at index 1 puts the typed line right after the first line of the default box.
    basic.insert(1, QStringLiteral("  OSCCON = 0x72"));
    controller.SetCodeBoxLines(SettingsField::McuInitCode, basic);
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    QStringList box = controller.target().McuInitCode;
    box.insert(1, QStringLiteral("  OSCCON = 0x72;"));
    controller.SetCodeBoxLines(SettingsField::McuInitCode, box);
    const QStringList c = {"void Init_MCU() {", "  OSCCON = 0x72;", "  // Place your code here", "}"};
    // SplitCodeBox with LanguageC gives the box's own C lines: here the default C body with the
    // typed line after its first line.
    ASSERT_EQ(SplitCodeBox(box, LanguageC).Own, c);

    recorder.saveBoardAnswers = {{1, QStringLiteral("Two_Languages")}};
    ASSERT_TRUE(controller.SaveBoardAs());
    const TBoard* board = s.FindBoard(QStringLiteral("Two_Languages"));
    ASSERT_NE(board, nullptr);
    // The saved board keeps each language's lines: C from the box now shown, and Basic from the
    // lines typed before the switch. It has no Pascal lines, since none were typed.
    EXPECT_EQ(board->McuInit.C, c);
    EXPECT_EQ(board->McuInit.Basic, basic);
    EXPECT_TRUE(board->McuInit.Pascal.isEmpty());
    EXPECT_EQ(controller.target().McuInitCode, c);
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillBasic PRO for PIC"));
    // Switching back to Basic brings back the lines typed in Basic.
    EXPECT_EQ(controller.target().McuInitCode, basic);
}

TEST_F(FlowTest, SaveAsNeverReplacesASystemBoardAndAsksBeforeReplacingAUserOne)
{
    Create();
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    // A user board of that name exists: No leaves it untouched.
    WriteFile(env.userBoards() + QStringLiteral("/Mine.xml"), "<Mine><BOARD_TYPE>USER</BOARD_TYPE></Mine>");
    // The lower-case name mine with result 10 stands for an existing board, matching the Overwrite
    // result of SaveBoardForm. No to the override question refuses the save and leaves Mine.xml as
    // it was.
    recorder.saveBoardAnswers = {{10, QStringLiteral("mine")}};
    dialogs.fake.answers = {mrNo};
    EXPECT_FALSE(controller.SaveBoardAs());
    EXPECT_EQ(ReadFile(env.userBoards() + QStringLiteral("/Mine.xml")), "<Mine><BOARD_TYPE>USER</BOARD_TYPE></Mine>");
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown[0].instruction, "Override board definition?");
    EXPECT_EQ(dialogs.fake.shown[0].content, "mine board definition already exists. Do you want to override it?");
    EXPECT_EQ(dialogs.fake.shown[0].detail,
              "If you choose \"Yes\" you will lose information you had in old board definition file");

    // A shipped board lives in the program data: refused, and the name is asked again.
    dialogs.fake.clear();
    // Two form answers are queued: first the shipped name with result 10, then Mine with result 1.
    // Three boxes are shown, and the middle one is the error refusing the shipped name.
    recorder.saveBoardAnswers = {{10, QStringLiteral("Brightslab240x128")}, {1, QStringLiteral("Mine")}};
    dialogs.fake.answers = {mrYes, mrYes};
    EXPECT_TRUE(controller.SaveBoardAs());
    ASSERT_EQ(dialogs.fake.shown.size(), 3);
    EXPECT_EQ(dialogs.fake.shown[1].kind, FakeDialogs::Kind::Error);
    EXPECT_EQ(dialogs.fake.shown[1].instruction, "Cannot override system board definition file");
    EXPECT_EQ(dialogs.fake.shown[1].content, "Please choose another name for your board definition file.");
    EXPECT_EQ(dialogs.fake.shown[1].detail,
              "System board definition files are default settings for Tessel development boards and various "
              "hardware.\n\rIt is best not to change them since they will be subject of future (possible) "
              "updates.\n\rUser created board definition files will not be changed automatically by Panelwright.");
    // No copy of the shipped board is written to the user folder.
    EXPECT_FALSE(QFileInfo::exists(env.userBoards() + QStringLiteral("/Brightslab240x128.xml")));
    // The user's board was replaced (keeping its file name) and is now selected.
    EXPECT_EQ(ReadBoardType(env.userBoards() + QStringLiteral("/Mine.xml")), "USER");
    // Replacing Mine keeps its file and its USER board type, and writes the current controller,
    // KS0108.
    EXPECT_EQ(ReadBoardFile(env.userBoards() + QStringLiteral("/Mine.xml"))->Controller, "KS0108");
    EXPECT_EQ(controller.target().Board, "Mine");

    // Also a shipped board kept in a subfolder.
    dialogs.fake.clear();
    // A system board in a subfolder of the program boards is matched too, and without regard to
    // case: deep against Deep.xml is refused.
    WriteFile(env.programBoards() + QStringLiteral("/vendor/Deep.xml"), "<Deep><BOARD_TYPE>system</BOARD_TYPE></Deep>");
    recorder.saveBoardAnswers = {{1, QStringLiteral("deep")}};
    dialogs.fake.answers = {mrYes};
    EXPECT_FALSE(controller.SaveBoardAs());
    EXPECT_EQ(dialogs.fake.shown.value(1).instruction, "Cannot override system board definition file");
    EXPECT_FALSE(QFileInfo::exists(env.userBoards() + QStringLiteral("/deep.xml")));

    // A name that belongs to the folder's own files is an error, not a file.
    dialogs.fake.clear();
    recorder.saveBoardAnswers = {{1, QStringLiteral("Controllers")}};
    // SaveBoardAs returns false, and the last box shown reports a failed save.
    EXPECT_FALSE(controller.SaveBoardAs());
    EXPECT_EQ(dialogs.fake.shown.last().instruction, "Error occurred during saving board");
    EXPECT_FALSE(QFileInfo::exists(env.userBoards() + QStringLiteral("/Controllers.xml")));
}

TEST_F(FlowTest, BrokenBoardFilesAreSkippedAndReportedOnce)
{
    env.UseBoardDefs(ShippedBoardDefs());
    // The broken fixture is copied into a subfolder of the program boards after the board set is
    // chosen and before Initialize, so loading meets the broken files.
    CopyTree(Fixture(QStringLiteral("broken")), env.programBoards() + QStringLiteral("/old"));
    controller.Initialize();
    // All three broken files are named in a single error box. Loading still yields Custom plus the
    // eight shipped boards, with Custom selected.
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    const QString text = dialogs.fake.shown[0].instruction;
    EXPECT_TRUE(text.startsWith("Error occurred during loading boards")) << text.toStdString();
    for (const char* name : {"Broken.xml", "Nested.xml", "NoSize.xml"})
        EXPECT_TRUE(text.contains(QLatin1String(name))) << name;
    EXPECT_EQ(s.BoardNames.size(), 9); // Custom and the eight shipped boards
    EXPECT_EQ(controller.target().Board, "Custom");

    ASSERT_TRUE(controller.SelectComboItem(SettingsField::Board, "Tessel_Wren8051"));
    // Loading again with false raises no second box, and keeps both the selected board and its
    // CurrentBoard entry.
    controller.LoadBoards(false);
    EXPECT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(controller.target().Board, "Tessel_Wren8051");
    EXPECT_EQ(controller.dialog().CurrentBoard, s.FindBoard("Tessel_Wren8051"));
}

TEST_F(FlowTest, ProjectBoardsAreKnownOrImported)
{
    Create();
    const QString project = Fixture(QStringLiteral("projects/PascalProject.pnwrt"));
    QString name;
    // IsProjectBoardKnown fills name with the board the project names even when it returns false,
    // so that name can be passed on to ImportBoardDefinition.
    EXPECT_FALSE(controller.IsProjectBoardKnown(project, name));
    EXPECT_EQ(name, "Imported_Board");

    // Importing appends the board to BoardNames and selects it. It also takes the project's dsPIC
    // architecture, after which the first compiler item is the dsPIC compiler.
    controller.ImportBoardDefinition(project, name);
    EXPECT_TRUE(controller.IsProjectBoardKnown(project, name));
    EXPECT_EQ(s.BoardNames.last(), "Imported_Board");
    EXPECT_EQ(controller.target().Board, "Imported_Board");
    EXPECT_EQ(controller.target().Architecture, _arDsPIC);
    EXPECT_EQ(controller.dialog().CompilerItems.first(), "quillC PRO for dsPIC");

    QTemporaryDir dir;
    const QString custom = dir.path() + QStringLiteral("/Custom.pnwrt");
    // The information section of this minimal project names board custom in lower case. That
    // counts as known, and the name is returned as written.
    WriteFile(custom, "PROJECT_INFO_START\r\n\r\nVERSION       = 3\r\nBOARD         = custom\r\nPROJECT_INFO_END\r\n");
    EXPECT_TRUE(controller.IsProjectBoardKnown(custom, name));
    EXPECT_EQ(name, "custom");

    // A project that names a board outside its information section only does not count.
    const QString unsafe = dir.path() + QStringLiteral("/Unsafe.pnwrt");
    // A board name with parent-folder parts is not reported as known, and importing it throws
    // FileError.
    WriteFile(unsafe, "PROJECT_INFO_START\r\nBOARD = ../../evil\r\nPROJECT_INFO_END\r\n");
    EXPECT_FALSE(controller.IsProjectBoardKnown(unsafe, name));
    EXPECT_THROW(controller.ImportBoardDefinition(unsafe, name), FileError);
}

TEST(ProgramOptions, RoundTripThroughSettingsIni)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Settings.ini");
    ProgramSettings defaults;
    IniFile empty;
    // An empty IniFile gives the defaults: every option checked here is on except
    // QuietCodeGeneration.
    LoadProgramOptions(defaults, empty);
    EXPECT_TRUE(defaults.GenerateCodeOnSave);
    EXPECT_TRUE(defaults.GenerateConfigFile);
    EXPECT_FALSE(defaults.QuietCodeGeneration);
    EXPECT_TRUE(defaults.WarnOnOutsideChanges);
    EXPECT_TRUE(defaults.AutomaticUpdates);
    EXPECT_TRUE(defaults.ShowObjectHints);

    ProgramSettings changed;
    changed.GenerateCodeOnSave = false;
    changed.QuietCodeGeneration = true;
    changed.AutomaticUpdates = false;
    changed.ShowObjectHints = false;
    IniFile ini;
    SaveProgramOptions(changed, ini);
    ini.Save(path);
    // A false option is written as the word False, here under section frmOptions and key
    // cb_auto_updates_Checked.
    EXPECT_EQ(IniFile(path).ReadString("frmOptions", "cb_auto_updates_Checked"), "False");

    ProgramSettings read;
    // The two options left unchanged read back as their defaults, and the four changed ones read
    // back as written.
    LoadProgramOptions(read, IniFile(path));
    EXPECT_FALSE(read.GenerateCodeOnSave);
    EXPECT_TRUE(read.GenerateConfigFile);
    EXPECT_TRUE(read.QuietCodeGeneration);
    EXPECT_TRUE(read.WarnOnOutsideChanges);
    EXPECT_FALSE(read.AutomaticUpdates);
    EXPECT_FALSE(read.ShowObjectHints);
}

TEST(SaveBoardForm, NameRules)
{
    // The form gets the names of the existing boards. Right after Reset the empty name keeps OK
    // disabled.
    SaveBoardForm form({QStringLiteral("Custom"), QStringLiteral("Brightslab240x128")});
    form.Reset();
    form.Recheck();
    EXPECT_FALSE(form.OkEnabled);

    form.NameTyped("7"); // a digit first is undone at once
    EXPECT_EQ(form.Name, "");
    EXPECT_FALSE(form.OkEnabled);

    // NameTyped receives the whole edit text after each keystroke, so the loop types My_2 one
    // character at a time.
    for (const char* text : {"M", "My", "My_", "My_2"})
        form.NameTyped(QLatin1String(text));
    EXPECT_TRUE(form.OkEnabled);
    EXPECT_EQ(form.OkCaption, "OK");
    // A new name gives result 1 with the caption OK. A name matching an existing board without
    // regard to case gives Overwrite and result 10, except Custom, for which OK is disabled.
    EXPECT_EQ(form.Result(), 1);

    // A rejected character brings back the previous name, so both My_2 x and My_2. give My_2, with
    // the caret at 4, the name's length.
    form.NameTyped("My_2 x"); // a blank is undone, the caret goes to the end
    EXPECT_EQ(form.Name, "My_2");
    EXPECT_EQ(form.CaretPosition, 4);
    form.NameTyped("My_2.");
    EXPECT_EQ(form.Name, "My_2");

    form.NameTyped("brightslab240x128");
    EXPECT_EQ(form.OkCaption, "Overwrite");
    EXPECT_EQ(form.Result(), 10);

    form.NameTyped("CUSTOM");
    EXPECT_FALSE(form.OkEnabled);
}

TEST(NewProjectForm, FileNameRules)
{
    FolderEnvironment env;
    ScopedFakeDialogs dialogs;
    NewProjectForm form;
    // Custom as a file name and an empty name both keep OK disabled. For the empty name, Accept
    // returns 0 after the Project file not selected box.
    form.FileNameTyped("custom");
    EXPECT_FALSE(form.OkEnabled);
    form.FileNameTyped("");
    EXPECT_FALSE(form.OkEnabled);
    EXPECT_EQ(form.Accept(), 0);
    EXPECT_EQ(dialogs.fake.shown.last().instruction, "Project file not selected");

    // No folder and no extension: the Projects folder and ".pnwrt".
    bool zoomed = false;
    // A successful Accept calls the zoom callback, which the flag records.
    form.ZoomCurrentScreenTo100 = [&] { zoomed = true; };
    form.FileNameTyped("Demo");
    EXPECT_TRUE(form.OkEnabled);
    EXPECT_EQ(form.Accept(), 1);
    // A bare name goes into the Projects folder of the user directory with .pnwrt added, in native
    // separators: Demo becomes <user>/Projects/Demo.pnwrt.
    EXPECT_EQ(form.FileName, QDir::toNativeSeparators(env.userDir() + "/Projects/Demo.pnwrt"));
    EXPECT_TRUE(zoomed);

    // An existing file is replaced only after Yes.
    WriteFile(env.userDir() + "/Projects/Demo.pnwrt", "x");
    dialogs.fake.clear();
    dialogs.fake.answers = {mrNo};
    // The extension is matched without regard to case, so Demo.PNWRT names the existing
    // Demo.pnwrt. No to the overwrite question makes Accept return mrCancel.
    form.FileNameTyped("Demo.PNWRT");
    EXPECT_EQ(form.Accept(), mrCancel);
    EXPECT_EQ(dialogs.fake.shown.last().instruction,
              "Project " + QDir::toNativeSeparators(env.userDir() + "/Projects/Demo.pnwrt") +
                  " already exists. Do you want to overwrite it?");

    // A path into a folder that does not exist makes Accept return 0, and the box names that
    // folder.
    form.FileNameTyped(env.userDir() + "/missing/Demo");
    EXPECT_EQ(form.Accept(), 0);
    EXPECT_EQ(dialogs.fake.shown.last().instruction,
              "Directory \"" + QDir::toNativeSeparators(env.userDir() + "/missing") + "\" does not exist.");
}

} // namespace
