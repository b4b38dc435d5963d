// The choices of the project settings as steps from the target before to the target after, one
// row each: (before, choice, what the catalogue gives) -> after.
#include "model/settings/CarriedCode.h"
#include "model/settings/ProgramSettings.h"
#include "model/settings/SettingsController.h"
#include "model/settings/TargetRules.h"

#include "TargetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace pw;

namespace {

// A Custom-board target on T6963C at 240x64 whose pins the user has set.
TargetConfig Before()
{
    // Starts from the test support's custom-board target and gives it three pins whose values
    // differ from kDisplay's, so a row can tell whether a step kept the user's pins or took the
    // file's.
    TargetConfig t = test::CustomPicTarget(QStringLiteral("T6963C"), QStringLiteral("240x64"));
    // Each pin is (name, value, index), with the index equal to its position: the same shape
    // DisplayPinsOf builds, so a comparison with the file's pins turns on names and values alone.
    t.DisplayPins = {{QStringLiteral("GLCD_DataPort"), QStringLiteral("PORTB"), 0},
                     {QStringLiteral("GLCD_WR"), QStringLiteral("RC1_bit"), 1},
                     {QStringLiteral("GLCD_RD"), QStringLiteral("RC2_bit"), 2}};
    return t;
}

// Display connections as the controllers file gives them, "name;value" split by
// SplitConnectionEntry; the type word "char" in place of a pin goes through PinOrTodo like any
// other value.
const QStringList kDisplay = {QStringLiteral("GLCD_DataPort;PORTD"), QStringLiteral("GLCD_CS1;char"),
                              QStringLiteral("GLCD_RS_Direction;TRISB2_bit")};
// Two drive lines and two direction lines; SetTouchPins writes the values a step should take from
// them, with DriveB's type word "sbit" becoming kTodo.
const QStringList kTouch = {QStringLiteral("DriveA;RA0_bit"), QStringLiteral("DriveB;sbit"),
                            QStringLiteral("DriveA_Direction;TRISA0_bit"),
                            QStringLiteral("DriveB_Direction;TRISA1_bit")};

// Builds the display pins a step should derive from a connection list: one per entry in list
// order, indexed from 0, each value passed through PinOrTodo. The expectations below hold only
// while this matches the step's own mapping.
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
    // The string and both pixel counts are set together; the portrait row swaps width and height
    // afterwards, giving 128 wide by 240 high.
    t.DisplaySize = QStringLiteral("240x128");
    t.DisplayWidth = 240;
    t.DisplayHeight = 128;
    // Replaces the pin list wholesale, so none of the three pins set in Before() survives in the
    // expectation.
    t.DisplayPins = DisplayPinsOf(display);
}

// Writes the touch pins a step derives from kTouch; listed and directionsListed set the Listed
// flag of the drive pair and the direction pair apart, since on _arARM_ST the direction lines stay
// unlisted.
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
// Both targets come from one Before(), so the expectation only spells out what the step should
// change; a null Change is skipped.
std::pair<TargetConfig, TargetConfig> BeforeAndAfter(const Change& changeBefore, const Change& changeAfter)
{
    TargetConfig before = Before();
    if (changeBefore)
        changeBefore(before);
    // The copy is taken after changeBefore, so the expected target already carries the row's
    // setup; copying earlier would make each row with a before change expect that setup undone.
    TargetConfig after = before;
    if (changeAfter)
        changeAfter(after);
    return {before, after};
}

// The blocks take their templates in the target's language and architecture.
void Templates(TargetConfig& t, std::initializer_list<CodeBlock> blocks)
{
    // Each template is built from the target's Language and Architecture at the time of the call,
    // so in a chain of changes Templates must run after anything that changes them.
    for (const CodeBlock block : blocks) {
        // Indexed by int(block): the order follows CodeBlock from McuInit to MediumRead, the same
        // order the written lambda in UserSetValuesReplaced uses.
        QStringList* const lines[] = {&t.McuInitCode, &t.TouchPanel.AdcInitCode, &t.Resources.DeclarationCode,
                                      &t.Resources.InitCode, &t.Resources.ReadCode};
        *lines[int(block)] = CodeBlockTemplate(block, t.Language, t.Architecture);
    }
}

} // namespace

// Each row gives a size string, the connections the file lists for it and the orientation, and
// expects DisplaySizeChosen to set size, pixels and pins from them.
TEST(TargetSteps, DisplaySizeChosen)
{
    // Thirty entries, each with the same number in both placeholders (i = 5 gives
    // "GLCD_D5;RD5_bit"), more than kConnectionFieldCount holds.
    QStringList thirty;
    for (int i = 0; i < 30; ++i)
        thirty << QStringLiteral("GLCD_D%1;RD%1_bit").arg(i);
    struct Row {
        const char* what;
        std::function<void(TargetConfig&)> before; // changes to Before()
        QString size;
        // Display list first, touch list second, each optional: absent means the file says
        // nothing, an empty touch list means it lists no touch lines, and {} leaves both absent.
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
             // The file lists both kinds, so the display pins and all four touch pins come from
             // it, every one listed.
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
             // Width and height of 240x128 are exchanged for a portrait screen while the size
             // string stays as chosen.
             std::swap(t.DisplayWidth, t.DisplayHeight);
             SetTouchPins(t, true, true);
         }},
        {"a size the file does not describe (or a board's own pins) leaves the pins",
         nullptr,
         QStringLiteral("128x128"),
         {},
         false,
         [](TargetConfig& t) {
             // No connections: only the size and its pixels, parsed from the string, change.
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
             // An empty touch list keeps each touch pin's value from the target before but unlists
             // all four.
             for (TouchPin* pin : {&tp.DriveA, &tp.DriveB, &tp.DriveADirection, &tp.DriveBDirection})
                 pin->Listed = false;
         }},
        {"ARM_ST lists no direction lines and takes none",
         [](TargetConfig& t) { t.Architecture = _arARM_ST; },
         QStringLiteral("240x128"),
         {kDisplay, kTouch},
         false,
         [](TargetConfig& t) {
             // On _arARM_ST the drive lines come from the file and stay listed, while the
             // direction lines are unlisted.
             Sized(t, kDisplay);
             SetTouchPins(t, true, false);
             // Puts "mine" back over the direction values SetTouchPins wrote: the row expects the
             // target before's values there to remain, because the file's direction entries are
             // not taken.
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
        // The whole target is compared, so any field the step touches beyond the row's changes
        // fails the row.
        EXPECT_EQ(DisplaySizeChosen(before, row.size, row.connections, row.portrait), expected);
    }
}

// DeviceChosen gets a device name, an optional board and a read callback returning the row's
// connections; each row fixes the architecture before, since the device decides whether it
// changes.
TEST(TargetSteps, DeviceChosen)
{
    TBoard board;
    board.Name = QStringLiteral("ArmBoard");
    // The board's own display entries, which the board row expects as the display pins.
    board.GlcdConnections = {QStringLiteral("GLCD_DataPort;PORTE"), QStringLiteral("GLCD_CS1;PE1_bit")};
    // The board's single touch entry; the board row expects DriveA from kTouch instead, the file's
    // entries coming after the board's.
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
             // Choosing this device moves the architecture from _arARM to _arARM_ST, and the
             // file's pins are taken under it with the direction lines unlisted.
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
             // With no connections from the file the pins of the target before stay; only device
             // and architecture change.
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
             // The display pins are the board's two entries in order, indexed 0 and 1, since the
             // file lists no display pins in this row.
             t.DisplayPins = {{QStringLiteral("GLCD_DataPort"), QStringLiteral("PORTE"), 0},
                              {QStringLiteral("GLCD_CS1"), QStringLiteral("PE1_bit"), 1}};
             SetTouchPins(t, true, false);
             t.TouchPanel.DriveADirection.Pin = t.TouchPanel.DriveBDirection.Pin = QStringLiteral("mine");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Built by hand rather than through BeforeAndAfter because the architecture before varies
        // per row and must be set before the expectation is copied.
        TargetConfig before = Before();
        before.Architecture = row.architecture;
        TargetConfig expected = before;
        row.after(expected);
        // Checks that the step calls it with the architecture after and the row's device already
        // in place, then returns the row's connections, so any pins the step takes come only from
        // them.
        const auto read = [&](const TargetConfig& t) {
            EXPECT_EQ(t.Architecture, expected.Architecture) << "read under the architecture before";
            EXPECT_EQ(t.Device, row.device);
            return row.connections;
        };
        EXPECT_EQ(DeviceChosen(before, row.device, row.board, read), expected);
    }
}

// ControllerChosen gets a controller choice, the controller list with its size table, the
// orientation and a read callback; the expectation fixes controller, shown controller, size,
// pixels and pins.
TEST(TargetSteps, ControllerChosen)
{
    // Each row: the size table's controller and size, read with the file's connections there.
    const auto sized = [](const char* controller, const char* size, int width, int height) {
        // Sets both controller fields, the size string and pixels, then the display and touch pins
        // as kDisplay and kTouch give them.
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
        // The controller name, a flag that when false makes the step fall back to the first name
        // of the third member, and that list of names.
        ControllerChoice choice;
        ControllerConnections connections;
        bool portrait;
        std::function<void(TargetConfig&)> after; // changes to the target before
    };
    // The fallback rows expect the first of these names with 128x64, the first size it offers.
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
             // The table's first size for the controller is taken, but with no connections the
             // pins stay; only the width is written, as the target before already holds 64 as its
             // height.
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
             // Only the shown controller follows the choice: Controller, size and pixels stay, the
             // display pins are read again from the file and the touch pins, absent there, stay.
             t.ShownController = QStringLiteral("SED1520");
             t.DisplayPins = DisplayPinsOf(kDisplay);
         }},
    };
    // A default-constructed list, whose size table decides which sizes each controller offers.
    const ControllerList controllers;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto [before, expected] = BeforeAndAfter(row.before, row.after);
        // Asserts that the step has already set the controller and size after when it reads, so
        // the pins it takes belong to the new choice.
        const auto read = [&](const TargetConfig& t) {
            EXPECT_EQ(t.Controller, expected.Controller) << "read for the controller after";
            EXPECT_EQ(t.DisplaySize, expected.DisplaySize) << "read at the size after";
            return row.connections;
        };
        EXPECT_EQ(ControllerChosen(before, row.choice, controllers, row.portrait, read), expected);
    }
}

namespace {

// The five code blocks all holding one line.
void SetCode(TargetConfig& t, const QString& line)
{
    // Chained assignment: every block becomes a list of exactly one line.
    t.McuInitCode = t.TouchPanel.AdcInitCode = t.Resources.DeclarationCode = t.Resources.InitCode =
        t.Resources.ReadCode = {line};
}

// A board's code block in C and Pascal, last shown in C (which plays no part in what a step reads).
TCodeList CodeInCAndPascal(const char* c, const char* pascal)
{
    TCodeList list;
    list.C = {QLatin1String(c)};
    list.Pascal = {QLatin1String(pascal)};
    // Leaves C current; the checks at the end of CompilerChosen rely on this state surviving the
    // step's reading of the Pascal lines.
    list.SetCompiler(LanguageC);
    return list;
}

// Each of the five blocks carries, as the comments of a change of language, one line written in
// the language as the whole of its box.
std::function<void(TargetConfig&)> Carrying(int language, const QString& line)
{
    // Takes the target's Language at call time as the box's own, so in an all() chain it must
    // follow any change of language; a row changing to Pascal then Carrying(LanguageC, mine)
    // expects each box to show its Pascal line while carrying the C line.
    return [=](TargetConfig& t) {
        for (QStringList* block : {&t.McuInitCode, &t.TouchPanel.AdcInitCode, &t.Resources.DeclarationCode,
                                   &t.Resources.InitCode, &t.Resources.ReadCode})
            *block = JoinCodeBox(*block, t.Language, {CarriedLines{language, 0, 0, {line}}});
    };
}

// The device lists of the catalogue: the ARM ones begin with an STM device.
std::array<QStringList, 7> TestDeviceLists()
{
    // Each list sits at its architecture's value minus one; entries no architecture sets stay
    // empty lists.
    std::array<QStringList, 7> devices;
    devices[_arPIC - 1] = {QStringLiteral("P18F4520"), QStringLiteral("P18F8520")};
    devices[_arAVR - 1] = {QStringLiteral("ATMEGA16"), QStringLiteral("ATMEGA128")};
    // Both ARM variants share one list, whose first device is the one the ARM rows of
    // CompilerChosen expect to switch to _arARM_ST.
    devices[_arARM - 1] = devices[_arARM_ST - 1] = {QStringLiteral("STM32F107VC"), QStringLiteral("LM3S9B96")};
    return devices;
}

} // namespace

// UserSetValuesReplaced reports which user-set values a change of compiler would replace, in
// member order pins, MCU code, A/D code, memory code, so {true, false, true} flags pins and A/D
// code.
TEST(TargetSteps, UserSetValuesReplaced)
{
    // Makes the pins exactly what the file gives, which the rows treat as defaults rather than the
    // user's.
    const auto defaultPins = [](TargetConfig& t) {
        t.DisplayPins = DisplayPinsOf(kDisplay);
        SetTouchPins(t, true, true);
    };
    TBoard board;
    struct Row {
        const char* what;
        Change before; // changes to Before() (the PIC device P18F4520)
        QString compiler;
        const TBoard* board;
        UserSetValues expected;
        QList<TArchitecture> reads; // the architectures the controllers file is read under
    };
    // A compiler whose architecture differs from the target's _arPIC, so most rows reach the point
    // where values would be replaced.
    const QString avr = QStringLiteral("quillC PRO for AVR");
    // The templates of C on PIC, one block written over.
    const auto written = [](CodeBlock block) {
        // Fills all five blocks with templates of the target's language and architecture, then
        // inserts one line at index 1 into the given block, so that block alone differs from its
        // template.
        return [block](TargetConfig& t) {
            Templates(t, {CodeBlock::McuInit, CodeBlock::AdcInit, CodeBlock::Declarations, CodeBlock::MediumInit,
                          CodeBlock::MediumRead});
            QStringList* const lines[] = {&t.McuInitCode, &t.TouchPanel.AdcInitCode, &t.Resources.DeclarationCode,
                                          &t.Resources.InitCode, &t.Resources.ReadCode};
            lines[int(block)]->insert(1, QStringLiteral("  OSCCON = 0x72;"));
        };
    };
    const std::vector<Row> rows = {
        {"pins other than the file's are set", nullptr, avr, nullptr, {true}, {_arPIC}},
        {"the file's pins and the first device are defaults", defaultPins, avr, nullptr, {}, {_arPIC}},
        {"one direction pin of the user's counts",
         [&](TargetConfig& t) {
             defaultPins(t);
             // A single direction pin differing from the file's value is enough to flag the pins.
             t.TouchPanel.DriveBDirection.Pin = QStringLiteral("mine");
         },
         avr,
         nullptr,
         {true},
         {_arPIC}},
        {"a device other than the first is not the user's to keep: the new architecture brings its own",
         [&](TargetConfig& t) {
             defaultPins(t);
             // The second device of the _arPIC list; nothing is flagged, because the new
             // architecture brings its own device whatever this one was.
             t.Device = QStringLiteral("P18F8520");
         },
         avr,
         nullptr,
         {},
         {_arPIC}},
        {"the templates of every code box, and empty boxes, are not the user's",
         written(CodeBlock::McuInit),
         avr,
         nullptr,
         {true, true},
         {_arPIC}},
        {"a written A/D box", written(CodeBlock::AdcInit), avr, nullptr, {true, false, true}, {_arPIC}},
        {"a written resource box", written(CodeBlock::MediumInit), avr, nullptr, {true, false, false, true}, {_arPIC}},
        {"lines of another language a box carries count",
         [&](TargetConfig& t) {
             written(CodeBlock::McuInit)(t);
             // Adds a carried Pascal line to the read block's C template; that alone flags the
             // memory code.
             t.Resources.ReadCode = JoinCodeBox(t.Resources.ReadCode, LanguageC,
                                                {CarriedLines{LanguagePascal, 1, 1, {QStringLiteral("    x := 0;")}}});
         },
         avr,
         nullptr,
         {true, true, false, true},
         {_arPIC}},
        {"empty boxes", [](TargetConfig& t) { t.McuInitCode = {QString()}; }, avr, nullptr, {true}, {_arPIC}},
        {"a board brings its own pins and code", nullptr, avr, &board, {}, {}},
        {"the same architecture replaces nothing", nullptr, QStringLiteral("quillBasic PRO for PIC"), nullptr, {}, {}},
        {"nothing was set without an architecture",
         [](TargetConfig& t) { t.Architecture = _arUnknown; },
         avr,
         nullptr,
         {},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The first device of the _arPIC list is set before the row's change, so only rows that
        // change it have another device.
        TargetConfig before = Before();
        before.Device = QStringLiteral("P18F4520");
        if (row.before)
            row.before(before);
        // Records each architecture the read is called under; rows expecting an empty list assert
        // that the step never read the file.
        QList<TArchitecture> reads;
        const auto read = [&](const TargetConfig& t) {
            reads << t.Architecture;
            return ControllerConnections{kDisplay, kTouch};
        };
        const UserSetValues set = UserSetValuesReplaced(before, row.compiler, row.board, read);
        // Each member is compared separately so a failure names the flag that differs.
        EXPECT_EQ(set.Pins, row.expected.Pins);
        EXPECT_EQ(set.McuCode, row.expected.McuCode);
        EXPECT_EQ(set.AdcCode, row.expected.AdcCode);
        EXPECT_EQ(set.MemoryCode, row.expected.MemoryCode);
        EXPECT_EQ(reads, row.reads);
    }
}

// CompilerChosen takes a compiler string with the flags of what the user keeps and returns the
// whole target after; each row checks it together with the architectures the file was read under.
TEST(TargetSteps, CompilerChosen)
{
    TBoard board;
    board.Name = QStringLiteral("PicBoard");
    // The board's MCU code in both languages; rows on this board expect the line of the target's
    // new language.
    board.McuInit = CodeInCAndPascal("// board c", "{ board pascal }");
    TExtMem medium;
    medium.Decl = CodeInCAndPascal("// medium c", "{ medium pascal }");
    // The medium's lists are left current in C too; the step must read them without switching,
    // which the checks after the loop confirm.
    medium.SetCompiler(LanguageC);
    TBoard stBoard;
    stBoard.Name = QStringLiteral("StBoard");
    // This default device is absent from TestDeviceLists, so the row on this board shows the step
    // taking it anyway.
    stBoard.DefaultDevice = QStringLiteral("STM32F407VG");

    // Before each row every block holds this line; rows that carry another language add to it.
    const QString mine = QStringLiteral("// mine");
    const QString pascalKept = QStringLiteral("{ kept }");

    // Sets the compiler string together with its language, both of which the expectation compares.
    const auto chosen = [](const char* compiler, int language) {
        return [=](TargetConfig& t) {
            t.Compiler = QLatin1String(compiler);
            t.Language = language;
        };
    };
    // The new architecture's first device in TestDeviceLists.
    const auto onAvr = [](TargetConfig& t) {
        t.Architecture = _arAVR;
        t.Device = QStringLiteral("ATMEGA16");
    };
    const auto onArmSt = [](TargetConfig& t) {
        t.Architecture = _arARM_ST;
        t.Device = QStringLiteral("STM32F107VC");
    };
    // The file's pins under the target's current architecture; on _arARM_ST the direction pins go
    // unlisted and keep their earlier values, so this must run after onAvr or onArmSt.
    const auto filePins = [](TargetConfig& t) {
        const TouchPanelConfig before = t.TouchPanel;
        t.DisplayPins = DisplayPinsOf(kDisplay);
        SetTouchPins(t, true, t.Architecture != _arARM_ST);
        if (t.Architecture == _arARM_ST) { // the file's direction lines find no field there
            t.TouchPanel.DriveADirection.Pin = before.DriveADirection.Pin;
            t.TouchPanel.DriveBDirection.Pin = before.DriveBDirection.Pin;
        }
    };
    const auto allTemplates = [](TargetConfig& t) {
        Templates(t, {CodeBlock::McuInit, CodeBlock::AdcInit, CodeBlock::Declarations, CodeBlock::MediumInit,
                      CodeBlock::MediumRead});
    };
    // The board's MCU code and the medium's declarations, with templates in the other three
    // blocks; it runs after chosen so those templates use the new language.
    const auto boardCode = [](const char* mcu, const char* declarations) {
        return [=](TargetConfig& t) {
            t.McuInitCode = {QLatin1String(mcu)};
            t.Resources.DeclarationCode = {QLatin1String(declarations)};
            Templates(t, {CodeBlock::AdcInit, CodeBlock::MediumInit, CodeBlock::MediumRead});
        };
    };
    // Captures the board by reference; both boards outlive the rows.
    const auto onBoard = [](const TBoard& b) { return [&b](TargetConfig& t) { t.Board = b.Name; }; };
    // Runs the changes in the given order, which matters because Templates, Carrying and filePins
    // read the language and architecture set by earlier changes.
    const auto all = [](std::vector<Change> changes) {
        return [=](TargetConfig& t) {
            for (const Change& change : changes)
                change(t);
        };
    };

    struct Row {
        const char* what;
        Change before; // changes to Before(): C for PIC, the device P18F4520, every code block "// mine"
        const TBoard* board;
        CompilerChoice choice;
        Change after;               // changes to the target before
        QList<TArchitecture> reads; // the architectures the controllers file is read under
    };
    const std::vector<Row> rows = {
        {"another architecture brings its first device, the file's pins and the code templates",
         Carrying(LanguagePascal, pascalKept),
         nullptr,
         {QStringLiteral("quillPascal PRO for AVR"), {}},
         all({chosen("quillPascal PRO for AVR", LanguagePascal), onAvr, filePins, allTemplates}),
         {_arAVR}},
        {"the user keeps the pins and the code: the device is replaced and the code goes as on a change of language",
         Carrying(LanguagePascal, pascalKept),
         nullptr,
         {QStringLiteral("quillPascal PRO for AVR"), {true, true, true, true}},
         all({chosen("quillPascal PRO for AVR", LanguagePascal), onAvr,
              [&](TargetConfig& t) { SetCode(t, pascalKept); }, Carrying(LanguageC, mine)}),
         {}},
        {"the user keeps the A/D code: the device and the pins are replaced and the same language keeps its code",
         nullptr,
         nullptr,
         {QStringLiteral("quillC PRO for AVR"), {false, false, true}},
         all({chosen("quillC PRO for AVR", LanguageC), onAvr, filePins}),
         {_arAVR}},
        {"the user keeps the pins: the device and the code written are replaced",
         Carrying(LanguagePascal, pascalKept),
         nullptr,
         {QStringLiteral("quillC PRO for AVR"), {true}},
         all({chosen("quillC PRO for AVR", LanguageC), onAvr, allTemplates}),
         {}},
        {"another language of the architecture keeps the pins and the device, carries the code left and brings back "
         "its own",
         Carrying(LanguagePascal, pascalKept),
         nullptr,
         {QStringLiteral("quillPascal PRO for PIC"), {}},
         all({chosen("quillPascal PRO for PIC", LanguagePascal), [&](TargetConfig& t) { SetCode(t, pascalKept); },
              Carrying(LanguageC, mine)}),
         {}},
        {"a language the boxes carry nothing for takes the board's and the medium's code in that language",
         onBoard(board),
         &board,
         {QStringLiteral("quillPascal PRO for PIC"), {}},
         all({chosen("quillPascal PRO for PIC", LanguagePascal), boardCode("{ board pascal }", "{ medium pascal }"),
              Carrying(LanguageC, mine)}),
         {}},
        {"the same compiler again (a board set up anew) takes the board's code, dropping what the boxes carry",
         all({onBoard(board), Carrying(LanguagePascal, pascalKept)}),
         &board,
         {QStringLiteral("quillC PRO for PIC"), {}},
         boardCode("// board c", "// medium c"),
         {}},
        {"an ARM compiler keeps the ST variant of an STM device: nothing is replaced",
         all({chosen("quillBasic PRO for ARM", LanguageBasic), onArmSt}),
         nullptr,
         {QStringLiteral("quillC PRO for ARM"), {}},
         all({chosen("quillC PRO for ARM", LanguageC), allTemplates, Carrying(LanguageBasic, mine)}),
         {}},
        {"on a board the ARM variant follows the board's device, which it brings though the list lacks it",
         onBoard(stBoard),
         &stBoard,
         {QStringLiteral("quillC PRO for ARM"), {}},
         all({chosen("quillC PRO for ARM", LanguageC), onArmSt, filePins, allTemplates,
              [](TargetConfig& t) { t.Device = QStringLiteral("STM32F407VG"); }}),
         {_arARM_ST}},
        {"a first device of the ST variant switches ARM to it before the pins are read",
         nullptr,
         nullptr,
         {QStringLiteral("quillC PRO for ARM"), {}},
         all({chosen("quillC PRO for ARM", LanguageC), onArmSt, filePins, allTemplates}),
         {_arARM_ST, _arARM_ST}},
        {"lumenpad_for_ATmega (any letter case) counts captions wide in Basic",
         all({onAvr, [](TargetConfig& t) { t.Board = QStringLiteral("LUMENPAD_FOR_ATMEGA"); }}),
         nullptr,
         {QStringLiteral("quillBasic PRO for AVR"), {}},
         all({chosen("quillBasic PRO for AVR", LanguageBasic), allTemplates, Carrying(LanguageC, mine),
              [](TargetConfig& t) { t.WideCaptionCounters = true; }}),
         {}},
        {"and narrow in C",
         all({onAvr,
              [](TargetConfig& t) {
                  // The board name in lower case with wide counters already on; changing to C
                  // turns them off again.
                  t.Board = QStringLiteral("lumenpad_for_ATmega");
                  t.WideCaptionCounters = true;
              }}),
         nullptr,
         {QStringLiteral("quillC PRO for AVR"), {}},
         all({chosen("quillC PRO for AVR", LanguageC), allTemplates,
              [](TargetConfig& t) { t.WideCaptionCounters = false; }}),
         {}},
    };
    const BoardList boards;
    const ControllerList controllers;
    const std::array<QStringList, 7> devices = TestDeviceLists();
    // A catalogue of default boards and controllers with the test's device lists, shared by every
    // row.
    const TargetCatalogue catalogue{boards, controllers, devices};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row's before starts from the device and code line below, then the row's own change,
        // so Carrying rows add their lines to boxes that already hold "// mine".
        const auto [before, expected] = BeforeAndAfter(
            [&](TargetConfig& t) {
                t.Device = QStringLiteral("P18F4520");
                SetCode(t, mine);
                if (row.before)
                    row.before(t);
            },
            row.after);
        // Records each architecture the read is called under, as in UserSetValuesReplaced; row 10
        // expects two reads, both under _arARM_ST.
        QList<TArchitecture> reads;
        const auto read = [&](const TargetConfig& t) {
            reads << t.Architecture;
            return ControllerConnections{kDisplay, kTouch};
        };
        // Only the board named board has the medium; the stBoard row and rows without a board pass
        // none.
        const TExtMem* rowMedium = row.board == &board ? &medium : nullptr;
        const TargetConfig after = CompilerChosen(before, row.choice, row.board, rowMedium, catalogue, read);
        EXPECT_EQ(after, expected);
        EXPECT_EQ(reads, row.reads);
    }
    // The catalogue's code lists are read, not switched to the language.
    EXPECT_EQ(board.McuInit.Kind, LanguageC);
    EXPECT_EQ(medium.Decl.Current, &medium.Decl.C);
}

TEST(TargetSteps, TouchPanelAndCalibrationChosen)
{
    // A preset calibration with its readings and the panel's channels: none of them is lost.
    const auto calibrated = [](TargetConfig& t) {
        t.TouchPanel.ReadXChannel = QStringLiteral("0");
        t.TouchPanel.ReadYChannel = QStringLiteral("1");
        // A preset calibration with four readings; the numbers matter only in that they must come
        // back unchanged.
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
    // Wraps each step as a function of the target so a row can hold either kind of choice.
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
        // Every row here changes at most one flag, so the expectation is Before() with the row's
        // setup and that one flag.
        const auto [before, expected] = BeforeAndAfter(row.before, row.after);
        EXPECT_EQ(row.choose(before), expected);
    }
}

// ResourcesChosen only flips External; the medium and its read code must come through either way,
// also when the flag already has the asked value.
TEST(TargetSteps, ResourcesChosen)
{
    TargetConfig external = Before();
    external.Resources.Medium = QStringLiteral("mmc");
    external.Resources.ReadCode = {QStringLiteral("// mine")};
    external.Resources.External = true;
    // Differs from external only in the flag, so each check compares whole targets.
    TargetConfig inCode = external;
    inCode.Resources.External = false;
    // The medium and its code stay either way.
    EXPECT_EQ(ResourcesChosen(external, false), inCode);
    EXPECT_EQ(ResourcesChosen(inCode, true), external);
    EXPECT_EQ(ResourcesChosen(inCode, false), inCode);
}

// MediumPicked gets a medium name and an optional board; it fills the MCU block from the board and
// the declaration and init blocks from the matching medium, and gives the other blocks templates.
TEST(TargetSteps, MediumPicked)
{
    TBoard board;
    board.McuInit = CodeInCAndPascal("// mcu", "{ mcu }");
    for (const char* name : {"Flash", "mmc"}) {
        // Each medium is handed to the board by unique_ptr, and ExtMems then owns it.
        auto medium = std::make_unique<TExtMem>();
        medium->Name = QLatin1String(name);
        // The declaration's C line is the medium's name, so an expected "mmc" shows which medium
        // the step matched.
        medium->Decl = CodeInCAndPascal(name, "{ decl }");
        medium->Init = CodeInCAndPascal("// init", "{ init }");
        medium->SetCompiler(LanguageC); // the target's language counts, not this
        board.ExtMems.push_back(std::move(medium));
    }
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
             // The name is stored as given, in capitals, though it matched the board's "mmc"; the
             // medium sets no read code, so the user's read line gives way to the template.
             t.Resources.Medium = QStringLiteral("MMC");
             t.McuInitCode = {QStringLiteral("// mcu")};
             t.Resources.DeclarationCode = {QStringLiteral("mmc")};
             t.Resources.InitCode = {QStringLiteral("// init")};
             Templates(t, {CodeBlock::AdcInit, CodeBlock::MediumRead});
         }},
        {"the medium's and the board's code in the target's language",
         [](TargetConfig& t) { t.Language = LanguagePascal; }, QStringLiteral("Flash"), &board,
         [&](TargetConfig& t) {
             t.Resources.Medium = QStringLiteral("Flash");
             // Pascal lines of board and medium, because the target's language is Pascal after the
             // row's change; Templates also runs in Pascal on this copy.
             t.McuInitCode = {QStringLiteral("{ mcu }")};
             t.Resources.DeclarationCode = {QStringLiteral("{ decl }")};
             t.Resources.InitCode = {QStringLiteral("{ init }")};
             Templates(t, {CodeBlock::AdcInit, CodeBlock::MediumRead});
         }},
        {"a medium the board does not list gives the templates", nullptr, QStringLiteral("SD"), &board,
         [&](TargetConfig& t) {
             // No medium of this name on the board: the board's MCU code still comes, and every
             // other block takes its template.
             t.Resources.Medium = QStringLiteral("SD");
             t.McuInitCode = {QStringLiteral("// mcu")};
             Templates(t, {CodeBlock::AdcInit, CodeBlock::Declarations, CodeBlock::MediumInit, CodeBlock::MediumRead});
         }},
        {"without a board every block takes its template", nullptr, QStringLiteral("mmc"), nullptr,
         [&](TargetConfig& t) {
             // Without a board no block has code to take, so all five are templates in the
             // target's language.
             t.Resources.Medium = QStringLiteral("mmc");
             Templates(t, {CodeBlock::McuInit, CodeBlock::AdcInit, CodeBlock::Declarations, CodeBlock::MediumInit,
                           CodeBlock::MediumRead});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto [before, expected] = BeforeAndAfter(row.before, row.after);
        EXPECT_EQ(MediumPicked(before, row.medium, row.board), expected);
    }
}
