// The board choice as a step from the target before to the target after: one row each of
// (before, board, what the catalogue, the controllers file and the compiler choice give) -> after.
#include "model/settings/ProgramSettings.h"
#include "model/settings/SettingsController.h"
#include "model/settings/TargetRules.h"

#include "TargetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pw;

namespace {

// A Custom-board target on RA6963 at 240x128 whose pins, channels and code the user has set.
TargetConfig Before()
{
    TargetConfig t = test::CustomPicTarget(QStringLiteral("RA6963"), QStringLiteral("240x128"));
    t.Device = QStringLiteral("P18F4520");
    t.Clock = QStringLiteral("8000000");
    t.DisplayPins = {{QStringLiteral("GLCD_DataPort"), QStringLiteral("PORTB"), 0}};
    TouchPanelConfig& tp = t.TouchPanel;
    for (QString* text : {&tp.ReadXChannel, &tp.ReadYChannel, &tp.Threshold, &tp.Calibration.XMin})
        *text = QStringLiteral("5");
    // The chained assignment gives three code blocks the same user text. Rows that expect
    // templates or board code overwrite them through BoardCode or Templates.
    t.McuInitCode = tp.AdcInitCode = t.Resources.ReadCode = {QStringLiteral("// mine")};
    return t;
}

// Builds a catalogue board. Rows vary only its name, architecture and default device, and every
// other field matches what BoardApplied expects on the target.
std::unique_ptr<TBoard> Board(const char* name, const char* architecture, const char* device)
{
    auto board = std::make_unique<TBoard>();
    board->Name = QLatin1String(name);
    board->Architecture = QLatin1String(architecture);
    board->DefaultDevice = QLatin1String(device);
    board->Controller = QStringLiteral("t6963c");
    board->Size = QStringLiteral("240x64");
    board->DefaultClock = QStringLiteral("48000000");
    // Connections are "name;pin" strings. BoardApplied expects them as display pins in slots 0 and
    // 14.
    board->GlcdConnections = {QStringLiteral("T6963C_dataPort;PORTD"),
                              QStringLiteral("T6963C_wr_Direction;TRISB0_bit")};
    // DRIVEA maps to DriveA.Pin. The direction entry is expected only off ARM_ST, as BoardApplied
    // shows.
    board->TouchPanelConnections = {QStringLiteral("DRIVEA;RE0_bit"), QStringLiteral("DriveA_Direction;TRISE0_bit")};
    board->ReadXChNo = QStringLiteral("0");
    board->ReadYChNo = QStringLiteral("1");
    board->AdcThreshold = QStringLiteral("900");
    board->XMin = QStringLiteral("130");
    board->XMax = QStringLiteral("920");
    // BoardApplied expects this "Preset" to turn calibration on. StBoard's lower-case "preset" is
    // expected to do the same.
    board->Calibration = QStringLiteral("Preset");
    return board;
}

// What a board of Board() gives the target before, the compiler and the device aside (on the
// target's architecture).
void BoardApplied(TargetConfig& t, const char* board)
{
    t.Board = QLatin1String(board);
    // The shown controller keeps the board's lower-case spelling, while Controller takes the
    // upper-case form.
    t.ShownController = QStringLiteral("t6963c");
    t.Controller = QStringLiteral("T6963C");
    t.DisplaySize = QStringLiteral("240x64");
    t.DisplayWidth = 240;
    t.DisplayHeight = 64;
    t.Clock = QStringLiteral("48000000");
    t.DisplayPins = {{QStringLiteral("T6963C_dataPort"), QStringLiteral("PORTD"), 0},
                     {QStringLiteral("T6963C_wr_Direction"), QStringLiteral("TRISB0_bit"), 14}};
    TouchPanelConfig& tp = t.TouchPanel;
    tp.DriveA.Pin = QStringLiteral("RE0_bit");
    // This check reads t.Architecture, so callers must set the architecture before calling
    // BoardApplied.
    if (t.Architecture != _arARM_ST)
        tp.DriveADirection.Pin = QStringLiteral("TRISE0_bit");
    tp.ReadXChannel = QStringLiteral("0");
    tp.ReadYChannel = QStringLiteral("1");
    tp.Threshold = QStringLiteral("900");
    tp.Calibration = {true, QStringLiteral("130"), QStringLiteral("920"), {}, {}};
}

// Every code block takes its template in the target's language and architecture.
void Templates(TargetConfig& t)
{
    // The array is indexed by int(block), so its order must follow the CodeBlock values iterated
    // below.
    QStringList* const blocks[] = {&t.McuInitCode, &t.TouchPanel.AdcInitCode, &t.Resources.DeclarationCode,
                                   &t.Resources.InitCode, &t.Resources.ReadCode};
    for (const CodeBlock block : {CodeBlock::McuInit, CodeBlock::AdcInit, CodeBlock::Declarations,
                                  CodeBlock::MediumInit, CodeBlock::MediumRead})
        *blocks[int(block)] = CodeBlockTemplate(block, t.Language, t.Architecture);
}

// What the Custom board gives a target whose controller, size and compiler are settled: the
// default grid, "Todo" for the touch panel and the templates of the code blocks.
void CustomApplied(TargetConfig& t)
{
    t.Board = kCustomBoard;
    // The Custom board carries no medium.
    t.Resources.Medium.clear();
    t.DisplayPins.clear();
    // The default grid has one "Label_N" entry per slot, each with pin kTodo and slot N.
    for (int slot = 0; slot < kConnectionFieldCount; ++slot)
        t.DisplayPins.push_back({QStringLiteral("Label_%1").arg(slot), kTodo, slot});
    TouchPanelConfig& tp = t.TouchPanel;
    for (TouchPin* pin : {&tp.DriveA, &tp.DriveB, &tp.DriveADirection, &tp.DriveBDirection})
        pin->Pin = kTodo;
    for (QString* text : {&tp.ReadXChannel, &tp.ReadYChannel, &tp.Threshold, &tp.Calibration.XMin, &tp.Calibration.XMax,
                          &tp.Calibration.YMin, &tp.Calibration.YMax})
        *text = kTodo;
    Templates(t);
}

// Sets the size text and both pixel fields together, as a chosen size does.
void Sized(TargetConfig& t, const char* size, int width, int height)
{
    t.DisplaySize = QLatin1String(size);
    t.DisplayWidth = width;
    t.DisplayHeight = height;
}

// The code blocks of the target's language: the board's set-up code and the medium's
// declarations as given, every other block its template.
void BoardCode(TargetConfig& t, const QStringList& mcu = {}, const QStringList& declarations = {})
{
    // Templates come first. An empty list then means the block keeps its template, and a non-empty
    // one replaces it.
    Templates(t);
    if (!mcu.isEmpty())
        t.McuInitCode = mcu;
    if (!declarations.isEmpty())
        t.Resources.DeclarationCode = declarations;
}

// Sets the compiler name, language and architecture together, so a row's expectation can state one
// compiler choice.
void Compiled(TargetConfig& t, const char* compiler, int language, TArchitecture architecture)
{
    t.Compiler = QLatin1String(compiler);
    t.Language = quint8(language);
    t.Architecture = architecture;
}

} // namespace

TEST(BoardStep, BoardChosen)
{
    BoardList boards;
    boards.push_back(Board("PicBoard", "PIC", "p18f87j50"));
    // The board has C and Pascal set-up code but no Basic, so a Basic target would get its
    // template.
    boards.back()->McuInit.C = {QStringLiteral("// board mcu")};
    boards.back()->McuInit.Pascal = {QStringLiteral("{ board mcu }")};
    auto medium = std::make_unique<TExtMem>();
    medium->Name = QStringLiteral("MMC");
    medium->Decl.C = {QStringLiteral("// mmc decl")};
    boards.back()->ExtMems.push_back(std::move(medium));
    // Index 0 selects MMC, which gives Resources.Medium and, in C, the "// mmc decl" declarations
    // of the first row.
    boards.back()->SelectedExtMem = 0;
    boards.push_back(Board("StBoard", "arm_st", "STM32F107VC"));
    boards.back()->Calibration = QStringLiteral("preset");
    boards.push_back(Board("OtherPic", "PIC", "P99"));
    // The architecture is spelt upper-case here and lower-case on StBoard. Both rows expect
    // ARM_ST.
    boards.push_back(Board("KiteBoard", "ARM_ST", "STM32F103VB"));
    boards.push_back(Board("LUMENPAD_FOR_ATMEGA", "AVR", "ATMEGA128"));
    const ControllerList controllers;
    // Device lists are indexed by architecture value minus one.
    std::array<QStringList, 7> devices;
    devices[_arPIC - 1] = {QStringLiteral("P18F4520"), QStringLiteral("P18F87J50")};
    devices[_arAVR - 1] = {QStringLiteral("ATMEGA16"), QStringLiteral("ATMEGA128")};
    // ARM and ARM_ST share one list. It holds StBoard's STM32F107VC but not KiteBoard's
    // STM32F103VB, and the PIC list lacks P99.
    devices[_arARM - 1] = devices[_arARM_ST - 1] = {QStringLiteral("STM32F107VC"), QStringLiteral("LM3S9B95")};
    const TargetCatalogue catalogue{boards, controllers, devices};
    // This stands for what the controllers file gives: display connections first, then touch-panel
    // ones. The "GLCD_WR" entry is expected to end as kTodo.
    const ControllerConnections fromFile{
        QStringList{QStringLiteral("GLCD_DataPort;PORTD"), QStringLiteral("GLCD_WR;char")},
        QStringList{QStringLiteral("DriveA;RA0_bit"), QStringLiteral("DriveB;RA1_bit")}};

    using Change = std::function<void(TargetConfig&)>;
    // One step of the table: a target before, a board name and orientation, what the file reader
    // returns, and the expected result.
    struct Row {
        const char* what;
        Change before; // changes to Before()
        const char* board;
        bool portrait;
        ControllerConnections connections; // what the controllers file gives
        // Compared with the number of times BoardChosen called the reader.
        size_t reads;                      // how often the controllers file is read
        Change after;                      // changes to the target before
    };
    const std::vector<Row> rows = {
        {"a board brings its medium, controller (the catalogue's spelling kept apart), size, clock, connections, "
         "channels, calibration, listed default device, and its code; the compiler before stays",
         nullptr, "PicBoard", false, fromFile, 0,
         [](TargetConfig& t) {
             BoardApplied(t, "PicBoard");
             t.Resources.Medium = QStringLiteral("MMC");
             t.Device = QStringLiteral("P18F87J50");
             BoardCode(t, {QStringLiteral("// board mcu")}, {QStringLiteral("// mmc decl")});
         }},
        {"the compiler before in any letter case takes the board's spelling and the code its language; a "
         "portrait screen swaps the pixels",
         [](TargetConfig& t) { Compiled(t, "QUILLPASCAL PRO FOR PIC", LanguagePascal, _arPIC); },
         "PicBoard",
         true,
         {},
         0,
         [](TargetConfig& t) {
             BoardApplied(t, "PicBoard");
             // The portrait flag swaps the pixel fields but leaves the size text as the board's.
             std::swap(t.DisplayWidth, t.DisplayHeight);
             t.Resources.Medium = QStringLiteral("MMC");
             // The compiler keeps its words but takes the board's letter case.
             t.Compiler = QStringLiteral("quillPascal PRO for PIC");
             t.Device = QStringLiteral("P18F87J50");
             BoardCode(t, {QStringLiteral("{ board mcu }")});
         }},
        {"a compiler the board does not offer gives way to its first (another architecture: the file is read "
         "for it); the board brings a default device the list lacks",
         [](TargetConfig& t) { Compiled(t, "quillBasic PRO for AVR", LanguageBasic, _arAVR); },
         "OtherPic",
         false,
         {},
         1,
         [](TargetConfig& t) {
             // Compiled runs first, so BoardApplied and BoardCode see the PIC architecture and C
             // language.
             Compiled(t, "quillC PRO for PIC", LanguageC, _arPIC);
             BoardApplied(t, "OtherPic");
             t.Device = QStringLiteral("P99");
             BoardCode(t);
         }},
        {"the compiler before already the board's: the board still brings its device, listed or not", nullptr,
         "OtherPic", false, fromFile, 0,
         [](TargetConfig& t) {
             BoardApplied(t, "OtherPic");
             t.Device = QStringLiteral("P99");
             BoardCode(t);
         }},
        {"an ARM_ST board whose device the list lacks, after an ARM compiler on an LM3S device: the device and "
         "its ARM variant (the file is read for it)",
         [](TargetConfig& t) {
             Compiled(t, "quillC PRO for ARM", LanguageC, _arARM);
             t.Device = QStringLiteral("LM3S9B95");
         },
         "KiteBoard",
         false,
         {},
         1,
         [](TargetConfig& t) {
             // The architecture must change before BoardApplied, so that no direction pin is
             // expected for ARM_ST.
             t.Architecture = _arARM_ST;
             BoardApplied(t, "KiteBoard");
             t.Device = QStringLiteral("STM32F103VB");
             BoardCode(t);
         }},
        {"an ARM_ST board: the ARM compiler, the ARM device list, and no board pin for the direction lines",
         nullptr,
         "StBoard",
         false,
         {},
         1,
         [](TargetConfig& t) {
             // Compiled sets ARM_ST before BoardApplied runs, so the direction pin stays as it
             // was.
             Compiled(t, "quillC PRO for ARM", LanguageC, _arARM_ST);
             BoardApplied(t, "StBoard");
             t.Device = QStringLiteral("STM32F107VC");
             BoardCode(t);
         }},
        {"the lumenpad board for ATmega, in any letter case, counts captions wide outside C",
         [](TargetConfig& t) { Compiled(t, "quillPascal PRO for AVR", LanguagePascal, _arAVR); },
         "LUMENPAD_FOR_ATMEGA",
         false,
         {},
         0,
         [](TargetConfig& t) {
             BoardApplied(t, "LUMENPAD_FOR_ATMEGA");
             t.Device = QStringLiteral("ATMEGA128");
             // This flag is set only for this board outside C.
             t.WideCaptionCounters = true;
             BoardCode(t);
         }},
        {"back to Custom: controller and size kept, the compiler chosen again, the grid, Todo and templates",
         [](TargetConfig& t) { t.Board = QStringLiteral("PicBoard"); },
         "Custom",
         false,
         {},
         1,
         [](TargetConfig& t) { CustomApplied(t); }},
        {"the controllers file fills the Custom board's fields at the end", nullptr, "Custom", false, fromFile, 1,
         [](TargetConfig& t) {
             CustomApplied(t);
             // The file's display list replaces the whole grid. A pin the file gives as "char"
             // becomes kTodo.
             t.DisplayPins = {{QStringLiteral("GLCD_DataPort"), QStringLiteral("PORTD"), 0},
                              {QStringLiteral("GLCD_WR"), kTodo, 1}};
             // The touch pins come from the file's DriveA and DriveB entries.
             t.TouchPanel.DriveA = {QStringLiteral("RA0_bit"), true};
             t.TouchPanel.DriveB = {QStringLiteral("RA1_bit"), true};
         }},
        {"an unlisted board is the Custom board; a size the controller does not offer gives its first",
         [](TargetConfig& t) { t.Controller = t.ShownController = QStringLiteral("KS0108"); },
         "Gone",
         false,
         {},
         1,
         [](TargetConfig& t) {
             CustomApplied(t);
             // The board name "Gone" is not listed, so Custom applies. KS0108 does not offer
             // 240x128, so its first size, 128x64, is expected.
             Sized(t, "128x64", 128, 64);
         }},
        {"Custom without a controller or display fields: KS0108 at 128x64",
         [](TargetConfig& t) {
             t.Controller.clear();
             t.DisplayWidth = 0;
         },
         "Custom",
         false,
         {},
         1,
         [](TargetConfig& t) {
             CustomApplied(t);
             t.Controller = t.ShownController = QStringLiteral("KS0108");
             Sized(t, "128x64", 128, 64);
         }},
        {"Custom with a controller outside the list: none shown, the six sizes offered",
         [](TargetConfig& t) {
             t.Controller = QStringLiteral("MY_LCD");
             // The size text is empty while the pixel fields hold 640x240. The expected text is
             // rebuilt from those fields.
             Sized(t, "", 640, 240);
         },
         "Custom",
         false,
         {},
         1,
         [](TargetConfig& t) {
             CustomApplied(t);
             t.ShownController.clear();
             t.DisplaySize = QStringLiteral("640x240");
         }},
        {"Custom with a compiler it does not list: no compiler, none chosen",
         [](TargetConfig& t) { t.Compiler = QStringLiteral("quillC PRO for Z80"); },
         "Custom",
         false,
         {},
         1,
         [](TargetConfig& t) {
             CustomApplied(t);
             // A compiler that Custom does not list is cleared rather than replaced.
             t.Compiler.clear();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TargetConfig before = Before();
        // A null change leaves Before() as it is.
        if (row.before)
            row.before(before);
        // Expected starts as a copy of before, so every field the row's change leaves alone must
        // come back unchanged.
        TargetConfig expected = before;
        row.after(expected);

        std::vector<TargetConfig> read;
        // Records a copy of each target passed to the reader, so the checks below see the state at
        // the time of the read.
        const auto readConnections = [&](const TargetConfig& t) {
            read.push_back(t);
            return row.connections;
        };
        // A board brings its own pins and device, and the Custom board its compiler's architecture:
        // nobody is asked about replacing what was set.
        int asked = 0;
        // It always answers yes and counts each call. The count must stay zero, because no row may
        // ask the user.
        const auto replaceUserSet = [&](TArchitecture, TArchitecture, const UserSetValues&) { return ++asked > 0; };
        EXPECT_EQ(
            BoardChosen(before, QLatin1String(row.board), catalogue, row.portrait, readConnections, replaceUserSet),
            expected);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(read.size(), row.reads);
        // The Custom board reads the file for its final controller, size and architecture.
        if (expected.Board == kCustomBoard && !read.empty()) {
            EXPECT_EQ(read.back().Controller, expected.Controller);
            EXPECT_EQ(read.back().DisplaySize, expected.DisplaySize);
            EXPECT_EQ(read.back().Architecture, expected.Architecture);
        }
    }
}
