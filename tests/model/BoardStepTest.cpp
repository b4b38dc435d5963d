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
    t.McuInitCode = tp.AdcInitCode = t.Resources.ReadCode = {QStringLiteral("// mine")};
    return t;
}

std::unique_ptr<TBoard> Board(const char* name, const char* architecture, const char* device)
{
    auto board = std::make_unique<TBoard>();
    board->Name = QLatin1String(name);
    board->Architecture = QLatin1String(architecture);
    board->DefaultDevice = QLatin1String(device);
    board->Controller = QStringLiteral("t6963c");
    board->Size = QStringLiteral("240x64");
    board->DefaultClock = QStringLiteral("48000000");
    board->GlcdConnections = {QStringLiteral("T6963C_dataPort;PORTD"),
                              QStringLiteral("T6963C_wr_Direction;TRISB0_bit")};
    board->TouchPanelConnections = {QStringLiteral("DRIVEA;RE0_bit"), QStringLiteral("DriveA_Direction;TRISE0_bit")};
    board->ReadXChNo = QStringLiteral("0");
    board->ReadYChNo = QStringLiteral("1");
    board->AdcThreshold = QStringLiteral("900");
    board->XMin = QStringLiteral("130");
    board->XMax = QStringLiteral("920");
    board->Calibration = QStringLiteral("Preset");
    return board;
}

// What a board of Board() gives the target before, the compiler and the device aside (on the
// target's architecture).
void BoardApplied(TargetConfig& t, const char* board)
{
    t.Board = QLatin1String(board);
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
    if (t.Architecture != _arARM_ST)
        tp.DriveADirection.Pin = QStringLiteral("TRISE0_bit");
    tp.ReadXChannel = QStringLiteral("0");
    tp.ReadYChannel = QStringLiteral("1");
    tp.Threshold = QStringLiteral("900");
    tp.Calibration = {true, QStringLiteral("130"), QStringLiteral("920"), {}, {}};
}

// What the Custom board gives a target whose controller, size and compiler are settled: the
// default grid, "Todo" for the touch panel and the templates of the code blocks.
void CustomApplied(TargetConfig& t)
{
    t.Board = kCustomBoard;
    t.Resources.Medium.clear();
    t.DisplayPins.clear();
    for (int slot = 0; slot < kConnectionFieldCount; ++slot)
        t.DisplayPins.push_back({QStringLiteral("Label_%1").arg(slot), kTodo, slot});
    TouchPanelConfig& tp = t.TouchPanel;
    for (TouchPin* pin : {&tp.DriveA, &tp.DriveB, &tp.DriveADirection, &tp.DriveBDirection})
        pin->Pin = kTodo;
    for (QString* text : {&tp.ReadXChannel, &tp.ReadYChannel, &tp.Threshold, &tp.Calibration.XMin, &tp.Calibration.XMax,
                          &tp.Calibration.YMin, &tp.Calibration.YMax})
        *text = kTodo;
    QStringList* const blocks[] = {&t.McuInitCode, &tp.AdcInitCode, &t.Resources.DeclarationCode, &t.Resources.InitCode,
                                   &t.Resources.ReadCode};
    for (const CodeBlock block : {CodeBlock::McuInit, CodeBlock::AdcInit, CodeBlock::Declarations,
                                  CodeBlock::MediumInit, CodeBlock::MediumRead})
        *blocks[int(block)] = CodeBlockTemplate(block, t.Language, t.Architecture);
}

void Sized(TargetConfig& t, const char* size, int width, int height)
{
    t.DisplaySize = QLatin1String(size);
    t.DisplayWidth = width;
    t.DisplayHeight = height;
}

} // namespace

TEST(BoardStep, BoardChosen)
{
    BoardList boards;
    boards.push_back(Board("PicBoard", "PIC", "p18f87j50"));
    auto medium = std::make_unique<TExtMem>();
    medium->Name = QStringLiteral("MMC");
    boards.back()->ExtMems.push_back(std::move(medium));
    boards.back()->SelectedExtMem = 0;
    boards.push_back(Board("StBoard", "arm_st", "STM32F107VC"));
    boards.back()->Calibration = QStringLiteral("preset");
    boards.push_back(Board("OtherPic", "PIC", "P99"));
    const ControllerList controllers;
    std::array<QStringList, 7> devices;
    devices[_arPIC - 1] = {QStringLiteral("P18F4520"), QStringLiteral("P18F87J50")};
    devices[_arARM - 1] = {QStringLiteral("LM3S9B95"), QStringLiteral("STM32F107VC")};
    const TargetCatalogue catalogue{boards, controllers, devices};
    const ControllerConnections fromFile{
        QStringList{QStringLiteral("GLCD_DataPort;PORTD"), QStringLiteral("GLCD_WR;char")},
        QStringList{QStringLiteral("DriveA;RA0_bit"), QStringLiteral("DriveB;RA1_bit")}};

    using Change = std::function<void(TargetConfig&)>;
    struct Row {
        const char* what;
        Change before; // changes to Before()
        const char* board;
        bool portrait;
        ControllerConnections connections; // what the controllers file gives
        const char* compiler;              // what the compiler choice is asked for (none: not asked)
        Change after;                      // changes to the target before
    };
    const std::vector<Row> rows = {
        {"a board brings its medium, controller (the catalogue's spelling kept apart), size, clock, connections, "
         "channels, calibration and listed default device; the compiler before stays",
         nullptr, "PicBoard", false, fromFile, "quillC PRO for PIC",
         [](TargetConfig& t) {
             BoardApplied(t, "PicBoard");
             t.Resources.Medium = QStringLiteral("MMC");
             t.Device = QStringLiteral("P18F87J50");
         }},
        {"a compiler the board does not offer gives way to its first; a default device not listed to the first",
         [](TargetConfig& t) { t.Compiler = QStringLiteral("quillBasic PRO for AVR"); },
         "OtherPic",
         false,
         {},
         "quillC PRO for PIC",
         [](TargetConfig& t) {
             BoardApplied(t, "OtherPic");
             t.Compiler = QStringLiteral("quillC PRO for PIC");
         }},
        {"the compiler before in any letter case takes the board's spelling; a portrait screen swaps the pixels",
         [](TargetConfig& t) { t.Compiler = QStringLiteral("QUILLPASCAL PRO FOR PIC"); },
         "PicBoard",
         true,
         {},
         "quillPascal PRO for PIC",
         [](TargetConfig& t) {
             BoardApplied(t, "PicBoard");
             t.Resources.Medium = QStringLiteral("MMC");
             t.Compiler = QStringLiteral("quillPascal PRO for PIC");
             t.Language = LanguagePascal;
             t.Device = QStringLiteral("P18F87J50");
             std::swap(t.DisplayWidth, t.DisplayHeight);
         }},
        {"an ARM_ST board: the ARM compiler and device list, its STM device makes the architecture ARM_ST, "
         "whose direction lines take no board pin",
         nullptr,
         "StBoard",
         false,
         {},
         "quillC PRO for ARM",
         [](TargetConfig& t) {
             t.Architecture = _arARM_ST;
             BoardApplied(t, "StBoard");
             t.Compiler = QStringLiteral("quillC PRO for ARM");
             t.Device = QStringLiteral("STM32F107VC");
         }},
        {"back to Custom: controller and size kept, the compiler chosen again, the grid, Todo and templates",
         [](TargetConfig& t) { t.Board = QStringLiteral("PicBoard"); },
         "Custom",
         false,
         {},
         "quillC PRO for PIC",
         [](TargetConfig& t) { CustomApplied(t); }},
        {"the controllers file fills the Custom board's fields at the end", nullptr, "Custom", false, fromFile,
         "quillC PRO for PIC",
         [](TargetConfig& t) {
             CustomApplied(t);
             t.DisplayPins = {{QStringLiteral("GLCD_DataPort"), QStringLiteral("PORTD"), 0},
                              {QStringLiteral("GLCD_WR"), kTodo, 1}};
             t.TouchPanel.DriveA = {QStringLiteral("RA0_bit"), true};
             t.TouchPanel.DriveB = {QStringLiteral("RA1_bit"), true};
         }},
        {"an unlisted board is the Custom board; a size the controller does not offer gives its first",
         [](TargetConfig& t) { t.Controller = t.ShownController = QStringLiteral("KS0108"); },
         "Gone",
         false,
         {},
         "quillC PRO for PIC",
         [](TargetConfig& t) {
             CustomApplied(t);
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
         "quillC PRO for PIC",
         [](TargetConfig& t) {
             CustomApplied(t);
             t.Controller = t.ShownController = QStringLiteral("KS0108");
             Sized(t, "128x64", 128, 64);
         }},
        {"Custom with a controller outside the list: none shown, the six sizes offered",
         [](TargetConfig& t) {
             t.Controller = QStringLiteral("MY_LCD");
             Sized(t, "", 640, 240);
         },
         "Custom",
         false,
         {},
         "quillC PRO for PIC",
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
         nullptr,
         [](TargetConfig& t) {
             CustomApplied(t);
             t.Compiler.clear();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TargetConfig before = Before();
        if (row.before)
            row.before(before);
        TargetConfig expected = before;
        row.after(expected);

        std::vector<TargetConfig> read;
        const auto readConnections = [&](const TargetConfig& t) {
            read.push_back(t);
            return row.connections;
        };
        // The compiler choice, as far as this step sees it: the name, language and architecture.
        QStringList asked;
        const auto compilerChosen = [&](const TargetConfig& t, const QString& compiler) {
            EXPECT_TRUE(t.Compiler.isEmpty());
            EXPECT_EQ(t.DisplaySize, expected.DisplaySize) << "the compiler is chosen after the size";
            asked << compiler;
            TargetConfig after = t;
            after.Compiler = compiler;
            after.Language = CompilerKindOfName(compiler);
            after.Architecture = ArchitectureOfCompilerName(compiler);
            return after;
        };
        EXPECT_EQ(
            BoardChosen(before, QLatin1String(row.board), catalogue, row.portrait, readConnections, compilerChosen),
            expected);
        EXPECT_EQ(asked, row.compiler ? QStringList{QLatin1String(row.compiler)} : QStringList());
        // A board's own connections stand; the Custom board reads the file once, for its final
        // controller, size and architecture. An ARM device switching the variant reads it too.
        if (expected.Board != kCustomBoard) {
            EXPECT_EQ(read.size(), expected.Architecture == _arARM_ST ? 1u : 0u);
        } else {
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(read[0].Controller, expected.Controller);
            EXPECT_EQ(read[0].DisplaySize, expected.DisplaySize);
            EXPECT_EQ(read[0].Architecture, expected.Architecture);
        }
    }
}
