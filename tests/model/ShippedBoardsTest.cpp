// The board data shipped under data/Board Defs: every board loads and applies completely, every
// controller, size and architecture of Controllers.xml gives a complete connection layout, no
// default drives one pin for two purposes, and no screen or object may bear a pin's name.
#include "model/settings/SettingsController.h"

#include "SettingsTestSupport.h"

#include "platform/LanguageKeywords.h"

#include <QRegularExpression>

using namespace pw;
using namespace pw::test;

namespace {

// The driver declares every display pin under its name (the SPI module number is a number in
// the start-up code): no screen or object may bear it, in any language.
void ExpectPinNamesRefused(const TargetConfig& target)
{
    for (const DisplayPin& pin : target.DisplayPins) {
        if (pin.Name == QLatin1String("SPI_Module_No"))
            continue;
        for (int language : {kKeywordsC, kKeywordsPascal, kKeywordsBasic})
            EXPECT_TRUE(IsKeywordOf(language, target.Architecture, pin.Name))
                << pin.Name.toStdString() << " " << language;
    }
}

// A port bit as a connection names it: the pin itself, or the register bit that sets its
// direction (TRISB2 directs RB2, it is not a second use of it).
struct PortBit {
    QString port;
    int bit = 0;
    bool direction = false;
    bool operator==(const PortBit&) const = default;
};

// The port bits a pin value names, in the spellings of every architecture and language (RB2_bit,
// LATB2_bit, PORTD2_bit, P2_0_bit, GPIO_PORTE_DATA2_bit, GPIOD_ODR.B2, PORTB.B2, LATB.2), a
// whole data port giving its eight low bits. Read-back registers (PINC) name the pins they read.
// None for a spelling the check does not know.
std::optional<std::vector<PortBit>> PortBitsOf(const QString& value)
{
    static const struct {
        const char* pattern;
        bool direction;
        bool wholePort;
    } spellings[] = {
        {R"(^(?:R|LAT|PORT|PIN)([A-L])(\d+)_bit$)", false, false},
        {R"(^(?:TRIS|DD)([A-L])(\d+)_bit$)", true, false},
        {R"(^P(\d)_(\d)_bit$)", false, false},
        {R"(^GPIO_PORT([A-L])_DATA(\d+)_bit$)", false, false},
        {R"(^GPIO_PORT([A-L])_DIR(\d+)_bit$)", true, false},
        {R"(^GPIO([A-L])_[OI]DR\.B(\d+)$)", false, false},
        {R"(^(?:PORT|LAT|PIN)([A-L])\.B?(\d+)$)", false, false},
        {R"(^(?:TRIS|DDR)([A-L])\.B?(\d+)$)", true, false},
        {R"(^(?:PORT|LAT|PIN)([A-L])$)", false, true},
        {R"(^(?:TRIS|DDR)([A-L])$)", true, true},
        {R"(^P(\d)$)", false, true},
        {R"(^GPIO_PORT([A-L])_DATA$)", false, true},
        {R"(^GPIO([A-L])_[OI]DR$)", false, true},
    };
    for (const auto& spelling : spellings) {
        const QRegularExpressionMatch match = QRegularExpression(QLatin1String(spelling.pattern)).match(value);
        if (!match.hasMatch())
            continue;
        const QString port = match.captured(1);
        if (spelling.wholePort) {
            std::vector<PortBit> bits;
            for (int bit = 0; bit < 8; ++bit)
                bits.push_back({port, bit, spelling.direction});
            return bits;
        }
        return std::vector<PortBit>{{port, match.captured(2).toInt(), spelling.direction}};
    }
    return std::nullopt;
}

TEST(ShippedBoards, PortBitsOfEverySpelling)
{
    const struct {
        const char* value;
        const char* port;
        int bit;
        bool direction;
    } rows[] = {
        {"RB2_bit", "B", 2, false},
        {"LATB2_bit", "B", 2, false},
        {"PORTD12_bit", "D", 12, false},
        {"TRISB2_bit", "B", 2, true},
        {"DDG4_bit", "G", 4, true},
        {"P3_5_bit", "3", 5, false},
        {"GPIO_PORTE_DATA6_bit", "E", 6, false},
        {"GPIO_PORTG_DIR1_bit", "G", 1, true},
        {"GPIOB_ODR.B9", "B", 9, false},
        {"PORTB.B2", "B", 2, false},
        {"LATB.2", "B", 2, false},
    };
    for (const auto& row : rows) {
        const auto bits = PortBitsOf(QLatin1String(row.value));
        ASSERT_TRUE(bits.has_value()) << row.value;
        EXPECT_TRUE(*bits == std::vector<PortBit>({{QLatin1String(row.port), row.bit, row.direction}})) << row.value;
    }
    for (const char* port : {"PORTD", "PINC", "P0", "GPIO_PORTJ_DATA", "GPIOE_ODR"})
        EXPECT_EQ(PortBitsOf(QLatin1String(port)).value_or(std::vector<PortBit>()).size(), 8u) << port;
    EXPECT_TRUE(PortBitsOf(QStringLiteral("DDRC")).value().front().direction);
    EXPECT_FALSE(PortBitsOf(QStringLiteral("1")).has_value());
}

// The pin an A/D channel reads on the shipped boards' devices. The 8051 board reads a converter
// outside its device, which takes no pin of the device's ports.
std::optional<PortBit> AnalogInput(const QString& device, const QString& channel)
{
    static const struct {
        const char* device;
        int channel;
        const char* port;
        int bit;
    } inputs[] = {
        {"P18F8520", 0, "A", 0},      {"P18F8520", 1, "A", 1},        {"P18F87J50", 0, "A", 0},
        {"P18F87J50", 1, "A", 1},     {"P33EP512MU810", 12, "B", 12}, {"P33EP512MU810", 13, "B", 13},
        {"LM3S9B96", 10, "B", 4},     {"LM3S9B96", 11, "B", 5},       {"STM32F107VC", 8, "B", 0},
        {"STM32F107VC", 9, "B", 1},   {"ATMEGA128", 0, "F", 0},       {"ATMEGA128", 1, "F", 1},
        {"P32MX460F512L", 8, "B", 8}, {"P32MX460F512L", 9, "B", 9},
    };
    for (const auto& input : inputs)
        if (device == QLatin1String(input.device) && channel.toInt() == input.channel)
            return PortBit{QLatin1String(input.port), input.bit, false};
    return std::nullopt;
}

// No port bit of a target serves two purposes among the display's data port and control lines,
// the touch panel's drive lines and (on a board) its A/D inputs. A connection's input, output and
// direction lines are one purpose; a direction register is counted apart from the pin it directs.
void ExpectNoPinDrivenTwice(const TargetConfig& target, bool analogInputs)
{
    std::vector<std::pair<QString, QString>> uses; // purpose, pin value
    for (const DisplayPin& pin : target.DisplayPins)
        if (pin.Name != QLatin1String("SPI_Module_No"))
            uses.emplace_back(pin.Name, pin.Pin);
    const TouchPanelConfig& tp = target.TouchPanel;
    for (const auto& [name, pin] :
         {std::pair{kDriveAName, tp.DriveA}, std::pair{kDriveBName, tp.DriveB},
          std::pair{kDriveADirectionName, tp.DriveADirection}, std::pair{kDriveBDirectionName, tp.DriveBDirection}})
        if (pin.Listed)
            uses.emplace_back(name, pin.Pin);

    std::vector<std::pair<PortBit, QString>> taken;
    const auto take = [&taken](const PortBit& bit, const QString& purpose) {
        for (const auto& [other, otherPurpose] : taken)
            if (other == bit && otherPurpose != purpose)
                ADD_FAILURE() << bit.port.toStdString() << bit.bit << (bit.direction ? " (direction)" : "")
                              << " serves " << otherPurpose.toStdString() << " and " << purpose.toStdString();
        taken.emplace_back(bit, purpose);
    };
    for (const auto& [name, value] : uses) {
        if (value == kTodo)
            continue;
        const auto bits = PortBitsOf(value);
        if (!bits) {
            ADD_FAILURE() << name.toStdString() << ": no pin spelling known for " << value.toStdString();
            continue;
        }
        QString purpose = name;
        purpose.remove(QRegularExpression(QStringLiteral("_(Input|Output|Direction)$")));
        for (const PortBit& bit : *bits)
            take(bit, purpose);
    }
    if (!analogInputs || target.Device == QLatin1String("AT89S8253"))
        return;
    for (const QString& channel : {tp.ReadXChannel, tp.ReadYChannel}) {
        const auto input = AnalogInput(target.Device, channel);
        if (!input) {
            ADD_FAILURE() << "no pin known for A/D channel " << channel.toStdString() << " of "
                          << target.Device.toStdString();
            continue;
        }
        take(*input, QStringLiteral("A/D channel ") + channel);
    }
}

} // namespace

TEST(ShippedBoards, EveryBoardLoadsAndAppliesCompletely)
{
    FolderEnvironment env;
    env.UseShippedBoardDefs();
    // No compiler is installed: the fixed device lists name none of the dsPIC33EP and STM32
    // boards' devices, which the boards bring all the same.
    ScopedFakeDialogs dialogs;
    ProgramSettings s;
    SettingsController controller(s);
    controller.Initialize();
    ASSERT_TRUE(dialogs.fake.shown.isEmpty());

    const BoardLoadResult loaded = LoadBoardFiles({ShippedBoardDefs()});
    EXPECT_TRUE(loaded.failedFiles.isEmpty()) << loaded.failedFiles.join(", ").toStdString();
    QStringList names;
    QSet<QString> architectures;
    for (const auto& board : loaded.boards) {
        names << board->Name;
        architectures << board->Architecture.toUpper();
        EXPECT_EQ(ReadBoardType(ShippedBoardDefs() + u'/' + board->Name + ".xml"), "SYSTEM")
            << board->Name.toStdString();
        EXPECT_TRUE(IsSafeBoardName(board->Name));
    }
    for (const char* name :
         {"lumenpad_for_ATmega", "Lumenpad_for_dsPIC33_EP", "Brightslab240x128", "Brightslab240x128_hw_rev_1.50"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    EXPECT_EQ(architectures, QSet<QString>({"PIC", "DSPIC", "AVR", "8051", "PIC32", "ARM", "ARM_ST"}));

    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(controller.SelectComboItem(SettingsField::Board, name));
        const TBoard* board = controller.dialog().CurrentBoard;
        ASSERT_NE(board, nullptr);
        // The board's controller and size are in the catalogue for its architecture.
        const TArchitecture arch = ArchitectureOfWord(board->Architecture);
        ASSERT_NE(arch, _arUnknown);
        EXPECT_EQ(controller.target().Architecture, arch);
        EXPECT_EQ(controller.target().Device, board->DefaultDevice);
        EXPECT_NE(controller.target().ControllerFamily(), 0);
        EXPECT_TRUE(ControllerSizes(board->Controller).contains(board->Size));

        int visible = 0;
        for (const DisplayPin& pin : controller.target().DisplayPins) {
            ++visible;
            EXPECT_FALSE(pin.Name.isEmpty());
            EXPECT_FALSE(pin.Pin.isEmpty()) << pin.Name.toStdString();
            EXPECT_NE(pin.Pin, kTodo) << pin.Name.toStdString();
        }
        EXPECT_EQ(visible, board->GlcdConnections.size());
        EXPECT_FALSE(controller.target().TouchPanel.DriveA.Pin.isEmpty());
        EXPECT_FALSE(controller.target().TouchPanel.DriveB.Pin.isEmpty());
        const TouchPanelConfig& tp = controller.target().TouchPanel;
        for (const QString& text :
             {tp.ReadXChannel, tp.ReadYChannel, tp.Threshold, tp.Calibration.XMin, tp.Calibration.XMax,
              tp.Calibration.YMin, tp.Calibration.YMax, controller.target().Clock})
            EXPECT_FALSE(text.isEmpty());
        // Each board carries its code in all three languages.
        for (int i = 0; i < 3; ++i) {
            controller.SelectComboIndex(SettingsField::Compiler, i);
            EXPECT_EQ(controller.target().Language, i + 1);
            EXPECT_EQ(controller.target().McuInitCode, board->McuInit.Lines(i + 1));
            EXPECT_EQ(controller.target().TouchPanel.AdcInitCode, board->AdcInit.Lines(i + 1));
            if (controller.dialog().SelectedExtMem) {
                EXPECT_EQ(controller.target().Resources.ReadCode,
                          controller.dialog().SelectedExtMem->Read.Lines(i + 1));
            }
        }
        EXPECT_FALSE(controller.dialog().BoardModified);
        EXPECT_TRUE(dialogs.fake.shown.isEmpty());
        ExpectNoPinDrivenTwice(controller.target(), true);
        ExpectPinNamesRefused(controller.target());
    }
}

TEST(ShippedBoards, EveryControllerSizeAndArchitectureGivesACompleteLayout)
{
    FolderEnvironment env;
    env.UseShippedBoardDefs();
    ScopedFakeDialogs dialogs;
    ProgramSettings s;
    SettingsController controller(s);
    controller.Initialize();

    QStringList controllerNames;
    for (const TController& c : s.Controllers)
        controllerNames << c.Name;
    EXPECT_EQ(controllerNames, CustomControllerNames());

    int layouts = 0;
    for (const TController& c : s.Controllers) {
        QStringList sizes;
        for (const TDispDimension& d : c.Dimensions)
            sizes << d.Size;
        EXPECT_EQ(sizes, ControllerSizes(c.Name)) << c.Name.toStdString();
        for (const TDispDimension& d : c.Dimensions) {
            ASSERT_EQ(d.Architectures.size(), 7u);
            for (int arch = _arPIC; arch <= _arARM_ST; ++arch) {
                const ControllerLayout& entry = d.Architectures[arch - 1];
                SCOPED_TRACE((c.Name + " " + d.Size + " " + entry.Name).toStdString());
                EXPECT_EQ(entry.Name, ControllerArchitectureElement(arch));
                ASSERT_LE(entry.GlcdConnections.size(), kConnectionFieldCount);
                ASSERT_FALSE(entry.TouchPanelConnections.isEmpty());

                // Start from fields that hold something else, so every value must come from the file.
                TargetConfig t = controller.target();
                t.DisplayPins.clear();
                for (int n = 0; n < kConnectionFieldCount; ++n)
                    t.DisplayPins.push_back({QStringLiteral("stale"), QStringLiteral("stale"), n});
                for (TouchPin* pin : {&t.TouchPanel.DriveA, &t.TouchPanel.DriveB, &t.TouchPanel.DriveADirection,
                                      &t.TouchPanel.DriveBDirection})
                    pin->Pin = QStringLiteral("stale");
                t.Controller = c.Name;
                t.DisplaySize = d.Size;
                t.Architecture = TArchitecture(arch);
                controller.SetTarget(t);
                controller.LoadControllerConnections();
                ASSERT_TRUE(dialogs.fake.shown.isEmpty());

                for (int n = 0; n < kConnectionFieldCount; ++n) {
                    const LabeledField field = controller.ConnectionField(n);
                    EXPECT_EQ(field.visible, n < entry.GlcdConnections.size()) << n;
                    if (!field.visible)
                        continue;
                    const ConnectionEntry e = SplitConnectionEntry(entry.GlcdConnections[n]);
                    EXPECT_EQ(field.caption, e.name);
                    EXPECT_FALSE(field.text.isEmpty());
                    EXPECT_NE(field.text, "stale");
                    EXPECT_FALSE(field.text.compare("sbit", Qt::CaseInsensitive) == 0 ||
                                 field.text.compare("char", Qt::CaseInsensitive) == 0 ||
                                 field.text.compare("unsigned int", Qt::CaseInsensitive) == 0);
                }
                EXPECT_TRUE(controller.target().TouchPanel.DriveA.Listed &&
                            controller.target().TouchPanel.DriveB.Listed);
                EXPECT_EQ(controller.target().TouchPanel.DriveADirection.Listed, arch != _arARM_ST);
                EXPECT_EQ(controller.target().TouchPanel.DriveBDirection.Listed, arch != _arARM_ST);
                for (const SettingsField pin : SettingsController::TouchPanelFields())
                    if (const LabeledField field = controller.TouchPanelField(pin); field.visible) {
                        EXPECT_NE(field.text, "stale") << field.caption.toStdString();
                    }
                // The Custom board's A/D channels are placeholders, to be given by the user.
                ExpectNoPinDrivenTwice(controller.target(), false);
                ExpectPinNamesRefused(controller.target());
                ++layouts;
            }
        }
    }
    EXPECT_EQ(layouts, (3 * 1 + 2 * 3 + 2 + 3 * 1 + 2 * 3) * 7);
}
