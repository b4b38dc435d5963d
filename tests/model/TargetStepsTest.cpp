// The choices of the project settings as steps from the target before to the target after, one
// row each: (before, choice, what the catalogue gives) -> after.
#include "model/settings/ProgramSettings.h"
#include "model/settings/SettingsController.h"
#include "model/settings/TargetRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace pw;

namespace {

// A Custom-board target on T6963C at 240x64 whose pins the user has set.
TargetConfig Before()
{
    TargetConfig t = InitialTarget();
    t.Board = kCustomBoard;
    t.Compiler = QStringLiteral("quillC PRO for PIC");
    t.Language = LanguageC;
    t.Architecture = _arPIC;
    t.Controller = t.ShownController = QStringLiteral("T6963C");
    t.DisplaySize = QStringLiteral("240x64");
    t.DisplayWidth = 240;
    t.DisplayHeight = 64;
    t.DisplayPins = {{QStringLiteral("GLCD_DataPort"), QStringLiteral("PORTB"), 0},
                     {QStringLiteral("GLCD_WR"), QStringLiteral("RC1_bit"), 1},
                     {QStringLiteral("GLCD_RD"), QStringLiteral("RC2_bit"), 2}};
    TouchPanelConfig& tp = t.TouchPanel;
    for (TouchPin* pin : {&tp.DriveA, &tp.DriveB, &tp.DriveADirection, &tp.DriveBDirection})
        *pin = {QStringLiteral("mine"), true};
    return t;
}

const QStringList kDisplay = {QStringLiteral("GLCD_DataPort;PORTD"), QStringLiteral("GLCD_CS1;char"),
                              QStringLiteral("GLCD_RS_Direction;TRISB2_bit")};
const QStringList kTouch = {QStringLiteral("DriveA;RA0_bit"), QStringLiteral("DriveB;sbit"),
                            QStringLiteral("DriveA_Direction;TRISA0_bit"),
                            QStringLiteral("DriveB_Direction;TRISA1_bit")};

std::vector<DisplayPin> DisplayPinsOf(const QStringList& connections)
{
    std::vector<DisplayPin> pins;
    for (int i = 0; i < connections.size(); ++i) {
        const ConnectionEntry entry = SplitConnectionEntry(connections[i]);
        pins.push_back({entry.name, PinOrTodo(entry.value), i});
    }
    return pins;
}

// The size 240x128 on a landscape screen with the display pins of the connections.
void Sized(TargetConfig& t, const QStringList& display)
{
    t.DisplaySize = QStringLiteral("240x128");
    t.DisplayWidth = 240;
    t.DisplayHeight = 128;
    t.DisplayPins = DisplayPinsOf(display);
}

void SetTouchPins(TargetConfig& t, bool listed, bool directionsListed)
{
    TouchPanelConfig& tp = t.TouchPanel;
    tp.DriveA = {QStringLiteral("RA0_bit"), listed};
    tp.DriveB = {kTodo, listed};
    tp.DriveADirection = {QStringLiteral("TRISA0_bit"), directionsListed};
    tp.DriveBDirection = {QStringLiteral("TRISA1_bit"), directionsListed};
}

// A row's target before (Before() with the row's changes, if any) and the one expected after (the
// target before with the row's changes, if any).
using Change = std::function<void(TargetConfig&)>;
std::pair<TargetConfig, TargetConfig> BeforeAndAfter(const Change& changeBefore, const Change& changeAfter)
{
    TargetConfig before = Before();
    if (changeBefore)
        changeBefore(before);
    TargetConfig after = before;
    if (changeAfter)
        changeAfter(after);
    return {before, after};
}

} // namespace

TEST(TargetSteps, DisplaySizeChosen)
{
    QStringList thirty;
    for (int i = 0; i < 30; ++i)
        thirty << QStringLiteral("GLCD_D%1;RD%1_bit").arg(i);
    struct Row {
        const char* what;
        std::function<void(TargetConfig&)> before; // changes to Before()
        QString size;
        ControllerConnections connections;
        bool portrait;
        std::function<void(TargetConfig&)> after; // changes to the target before
    };
    const std::vector<Row> rows = {
        {"the file's pins replace the user's",
         nullptr,
         QStringLiteral("240x128"),
         {kDisplay, kTouch},
         false,
         [](TargetConfig& t) {
             Sized(t, kDisplay);
             SetTouchPins(t, true, true);
         }},
        {"a portrait screen swaps the pixels",
         nullptr,
         QStringLiteral("240x128"),
         {kDisplay, kTouch},
         true,
         [](TargetConfig& t) {
             Sized(t, kDisplay);
             std::swap(t.DisplayWidth, t.DisplayHeight);
             SetTouchPins(t, true, true);
         }},
        {"a size the file does not describe (or a board's own pins) leaves the pins",
         nullptr,
         QStringLiteral("128x128"),
         {},
         false,
         [](TargetConfig& t) {
             t.DisplaySize = QStringLiteral("128x128");
             t.DisplayWidth = 128;
             t.DisplayHeight = 128;
         }},
        {"without its touch-panel list the display pins still come",
         nullptr,
         QStringLiteral("240x128"),
         {kDisplay, std::nullopt},
         false,
         [](TargetConfig& t) { Sized(t, kDisplay); }},
        {"an empty touch-panel list hides the drive lines",
         nullptr,
         QStringLiteral("240x128"),
         {kDisplay, QStringList()},
         false,
         [](TargetConfig& t) {
             Sized(t, kDisplay);
             TouchPanelConfig& tp = t.TouchPanel;
             for (TouchPin* pin : {&tp.DriveA, &tp.DriveB, &tp.DriveADirection, &tp.DriveBDirection})
                 pin->Listed = false;
         }},
        {"ARM_ST lists no direction lines and takes none",
         [](TargetConfig& t) { t.Architecture = _arARM_ST; },
         QStringLiteral("240x128"),
         {kDisplay, kTouch},
         false,
         [](TargetConfig& t) {
             Sized(t, kDisplay);
             SetTouchPins(t, true, false);
             t.TouchPanel.DriveADirection.Pin = t.TouchPanel.DriveBDirection.Pin = QStringLiteral("mine");
         }},
        {"connections beyond the 28 fields are dropped",
         nullptr,
         QStringLiteral("240x128"),
         {thirty, std::nullopt},
         false,
         [&thirty](TargetConfig& t) { Sized(t, thirty.mid(0, kConnectionFieldCount)); }},
        {"a text that is no size keeps the pixels",
         nullptr,
         QStringLiteral("axb"),
         {},
         false,
         [](TargetConfig& t) { t.DisplaySize = QStringLiteral("axb"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto [before, expected] = BeforeAndAfter(row.before, row.after);
        EXPECT_EQ(DisplaySizeChosen(before, row.size, row.connections, row.portrait), expected);
    }
}

TEST(TargetSteps, DeviceChosen)
{
    TBoard board;
    board.Name = QStringLiteral("ArmBoard");
    board.GlcdConnections = {QStringLiteral("GLCD_DataPort;PORTE"), QStringLiteral("GLCD_CS1;PE1_bit")};
    board.TouchPanelConnections = {QStringLiteral("DriveA;PE2_bit")};
    struct Row {
        const char* what;
        TArchitecture architecture; // before
        const TBoard* board;
        QString device;
        ControllerConnections connections; // what the file lists under the new architecture
        std::function<void(TargetConfig&)> after;
    };
    const std::vector<Row> rows = {
        {"a device of the same architecture changes nothing else",
         _arPIC,
         nullptr,
         QStringLiteral("P18F8520"),
         {kDisplay, kTouch},
         [](TargetConfig& t) { t.Device = QStringLiteral("P18F8520"); }},
        {"an STM device makes ARM ARM_ST with the file's pins of ARM_ST",
         _arARM,
         nullptr,
         QStringLiteral("STM32F107VC"),
         {kDisplay, kTouch},
         [](TargetConfig& t) {
             t.Device = QStringLiteral("STM32F107VC");
             t.Architecture = _arARM_ST;
             t.DisplayPins = DisplayPinsOf(kDisplay);
             SetTouchPins(t, true, false);
             t.TouchPanel.DriveADirection.Pin = t.TouchPanel.DriveBDirection.Pin = QStringLiteral("mine");
         }},
        {"an LM3S device brings ARM back; a size the file does not describe keeps the pins",
         _arARM_ST,
         nullptr,
         QStringLiteral("LM3S9B96"),
         {},
         [](TargetConfig& t) {
             t.Device = QStringLiteral("LM3S9B96");
             t.Architecture = _arARM;
         }},
        {"on a board its own pins come first, the file's after them",
         _arARM,
         &board,
         QStringLiteral("STM32F107VC"),
         {std::nullopt, kTouch},
         [](TargetConfig& t) {
             t.Device = QStringLiteral("STM32F107VC");
             t.Architecture = _arARM_ST;
             t.DisplayPins = {{QStringLiteral("GLCD_DataPort"), QStringLiteral("PORTE"), 0},
                              {QStringLiteral("GLCD_CS1"), QStringLiteral("PE1_bit"), 1}};
             SetTouchPins(t, true, false);
             t.TouchPanel.DriveADirection.Pin = t.TouchPanel.DriveBDirection.Pin = QStringLiteral("mine");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TargetConfig before = Before();
        before.Architecture = row.architecture;
        TargetConfig expected = before;
        row.after(expected);
        const auto read = [&](const TargetConfig& t) {
            EXPECT_EQ(t.Architecture, expected.Architecture) << "read under the architecture before";
            EXPECT_EQ(t.Device, row.device);
            return row.connections;
        };
        EXPECT_EQ(DeviceChosen(before, row.device, row.board, read), expected);
    }
}

TEST(TargetSteps, ControllerChosen)
{
    // Each row: the size table's controller and size, read with the file's connections there.
    const auto sized = [](const char* controller, const char* size, int width, int height) {
        return [=](TargetConfig& t) {
            t.ShownController = t.Controller = QLatin1String(controller);
            t.DisplaySize = QLatin1String(size);
            t.DisplayWidth = width;
            t.DisplayHeight = height;
            t.DisplayPins = DisplayPinsOf(kDisplay);
            SetTouchPins(t, true, true);
        };
    };
    struct Row {
        const char* what;
        std::function<void(TargetConfig&)> before; // changes to Before()
        ControllerChoice choice;
        ControllerConnections connections;
        bool portrait;
        std::function<void(TargetConfig&)> after; // changes to the target before
    };
    const QStringList listed = CustomControllerNames();
    const std::vector<Row> rows = {
        {"the first size of the controller when the size before is not offered",
         nullptr,
         {QStringLiteral("KS0108"), true, listed},
         {kDisplay, kTouch},
         false,
         sized("KS0108", "128x64", 128, 64)},
        {"the size before stays when the controller offers it",
         [](TargetConfig& t) { t.DisplaySize = QStringLiteral("128x128"); },
         {QStringLiteral("RA6963"), true, listed},
         {kDisplay, kTouch},
         false,
         sized("RA6963", "128x128", 128, 128)},
        {"the size before is found without regard to case",
         [](TargetConfig& t) { t.DisplaySize = QStringLiteral("240X128"); },
         {QStringLiteral("RA6963"), true, listed},
         {kDisplay, kTouch},
         false,
         sized("RA6963", "240x128", 240, 128)},
        {"a portrait screen swaps the pixels",
         nullptr,
         {QStringLiteral("S1D13700"), true, listed},
         {kDisplay, kTouch},
         true,
         sized("S1D13700", "320x240", 240, 320)},
        {"S1D13700 without the compiler's library gives way to the first listed controller",
         nullptr,
         {QStringLiteral("S1D13700"), false, listed},
         {kDisplay, kTouch},
         false,
         sized("KS0108", "128x64", 128, 64)},
        {"the first listed keeps the size before when it offers it",
         [](TargetConfig& t) { t.DisplaySize = QStringLiteral("128x128"); },
         {QStringLiteral("S1D13700"), false, {QStringLiteral("RA6963"), QStringLiteral("S1D13700")}},
         {kDisplay, kTouch},
         false,
         sized("RA6963", "128x128", 128, 128)},
        {"a size the file does not describe leaves the pins",
         nullptr,
         {QStringLiteral("KS0108"), true, listed},
         {},
         false,
         [](TargetConfig& t) {
             t.ShownController = t.Controller = QStringLiteral("KS0108");
             t.DisplaySize = QStringLiteral("128x64");
             t.DisplayWidth = 128;
         }},
        {"a controller outside the size table keeps the size and the controller; the pins are read again",
         nullptr,
         {QStringLiteral("SED1520"), true, listed},
         {kDisplay, std::nullopt},
         false,
         [](TargetConfig& t) {
             t.ShownController = QStringLiteral("SED1520");
             t.DisplayPins = DisplayPinsOf(kDisplay);
         }},
    };
    const ControllerList controllers;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto [before, expected] = BeforeAndAfter(row.before, row.after);
        const auto read = [&](const TargetConfig& t) {
            EXPECT_EQ(t.Controller, expected.Controller) << "read for the controller after";
            EXPECT_EQ(t.DisplaySize, expected.DisplaySize) << "read at the size after";
            return row.connections;
        };
        EXPECT_EQ(ControllerChosen(before, row.choice, controllers, row.portrait, read), expected);
    }
}

TEST(TargetSteps, TouchPanelAndCalibrationChosen)
{
    // A preset calibration with its readings and the panel's channels: none of them is lost.
    const auto calibrated = [](TargetConfig& t) {
        t.TouchPanel.ReadXChannel = QStringLiteral("0");
        t.TouchPanel.ReadYChannel = QStringLiteral("1");
        t.TouchPanel.Calibration = {true, QStringLiteral("120"), QStringLiteral("900"), QStringLiteral("100"),
                                    QStringLiteral("880")};
    };
    const auto off = [](TargetConfig& t) { t.TouchPanel.Enabled = false; };
    struct Row {
        const char* what;
        std::function<void(TargetConfig&)> before; // changes to Before()
        std::function<TargetConfig(const TargetConfig&)> choose;
        std::function<void(TargetConfig&)> after; // changes to the target before
    };
    const auto switched = [](bool on) { return [on](const TargetConfig& t) { return TouchPanelSwitched(t, on); }; };
    const auto calibration = [](bool preset) {
        return [preset](const TargetConfig& t) { return CalibrationChosen(t, preset); };
    };
    const std::vector<Row> rows = {
        {"off keeps the pins, the channels and the calibration", calibrated, switched(false), off},
        {"on again finds them as they were",
         [&](TargetConfig& t) {
             calibrated(t);
             off(t);
         },
         switched(true), [](TargetConfig& t) { t.TouchPanel.Enabled = true; }},
        {"on when on changes nothing", nullptr, switched(true), nullptr},
        {"manual keeps the readings", calibrated, calibration(false),
         [](TargetConfig& t) { t.TouchPanel.Calibration.Preset = false; }},
        {"preset takes the readings there", nullptr, calibration(true),
         [](TargetConfig& t) { t.TouchPanel.Calibration.Preset = true; }},
        {"with the touch panel off a preset board's choice still holds", off, calibration(true),
         [](TargetConfig& t) { t.TouchPanel.Calibration.Preset = true; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto [before, expected] = BeforeAndAfter(row.before, row.after);
        EXPECT_EQ(row.choose(before), expected);
    }
}

TEST(TargetSteps, ResourcesChosen)
{
    TargetConfig external = Before();
    external.Resources.Medium = QStringLiteral("mmc");
    external.Resources.ReadCode = {QStringLiteral("// mine")};
    external.Resources.External = true;
    TargetConfig inCode = external;
    inCode.Resources.External = false;
    // The medium and its code stay either way.
    EXPECT_EQ(ResourcesChosen(external, false), inCode);
    EXPECT_EQ(ResourcesChosen(inCode, true), external);
    EXPECT_EQ(ResourcesChosen(inCode, false), inCode);
}

TEST(TargetSteps, MediumPicked)
{
    const auto code = [](const char* c, const char* pascal) {
        TCodeList list;
        list.C = {QLatin1String(c)};
        list.Pascal = {QLatin1String(pascal)};
        list.SetCompiler(LanguageC);
        return list;
    };
    TBoard board;
    board.McuInit = code("// mcu", "{ mcu }");
    for (const char* name : {"Flash", "mmc"}) {
        auto medium = std::make_unique<TExtMem>();
        medium->Name = QLatin1String(name);
        medium->Decl = code(name, "{ decl }");
        medium->Init = code("// init", "{ init }");
        medium->SetCompiler(LanguageC); // the target's language counts for the medium, not this
        board.ExtMems.push_back(std::move(medium));
    }
    const auto templates = [](TargetConfig& t, std::initializer_list<CodeBlock> blocks) {
        for (const CodeBlock block : blocks) {
            QStringList* const lines[] = {&t.McuInitCode, &t.TouchPanel.AdcInitCode, &t.Resources.DeclarationCode,
                                          &t.Resources.InitCode, &t.Resources.ReadCode};
            *lines[int(block)] = CodeBlockTemplate(block, t.Language, t.Architecture);
        }
    };
    struct Row {
        const char* what;
        Change before; // changes to Before()
        QString medium;
        const TBoard* board;
        Change after; // changes to the target before
    };
    const std::vector<Row> rows = {
        {"the medium's code (found ignoring case) and the board's replace the user's; empty blocks take templates",
         [](TargetConfig& t) { t.McuInitCode = t.Resources.ReadCode = {QStringLiteral("// mine")}; },
         QStringLiteral("MMC"), &board,
         [&](TargetConfig& t) {
             t.Resources.Medium = QStringLiteral("MMC");
             t.McuInitCode = {QStringLiteral("// mcu")};
             t.Resources.DeclarationCode = {QStringLiteral("mmc")};
             t.Resources.InitCode = {QStringLiteral("// init")};
             templates(t, {CodeBlock::AdcInit, CodeBlock::MediumRead});
         }},
        {"the medium's code in the target's language", [](TargetConfig& t) { t.Language = LanguagePascal; },
         QStringLiteral("Flash"), &board,
         [&](TargetConfig& t) {
             t.Resources.Medium = QStringLiteral("Flash");
             t.McuInitCode = {QStringLiteral("// mcu")};
             t.Resources.DeclarationCode = {QStringLiteral("{ decl }")};
             t.Resources.InitCode = {QStringLiteral("{ init }")};
             templates(t, {CodeBlock::AdcInit, CodeBlock::MediumRead});
         }},
        {"a medium the board does not list gives the templates", nullptr, QStringLiteral("SD"), &board,
         [&](TargetConfig& t) {
             t.Resources.Medium = QStringLiteral("SD");
             t.McuInitCode = {QStringLiteral("// mcu")};
             templates(t, {CodeBlock::AdcInit, CodeBlock::Declarations, CodeBlock::MediumInit, CodeBlock::MediumRead});
         }},
        {"without a board every block takes its template", nullptr, QStringLiteral("mmc"), nullptr,
         [&](TargetConfig& t) {
             t.Resources.Medium = QStringLiteral("mmc");
             templates(t, {CodeBlock::McuInit, CodeBlock::AdcInit, CodeBlock::Declarations, CodeBlock::MediumInit,
                           CodeBlock::MediumRead});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto [before, expected] = BeforeAndAfter(row.before, row.after);
        EXPECT_EQ(MediumPicked(before, row.medium, row.board), expected);
    }
}
