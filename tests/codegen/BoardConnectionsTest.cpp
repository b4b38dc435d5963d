// The board connections of the driver file: pins, backlight, touch panel, globals, the C start-up
// and calibration routines, and the warning naming the fields still to fill in.
#include "CodegenTestSupport.h"

#include "codegen/BoardConnections.h"
#include "codegen/GeneratedFile.h"
#include "codegen/RunMessages.h"

using namespace pw;
using namespace pw::test;

namespace {

// One test's project: the given language, architecture and controller with one screen, and the
// touch panel already filled in. Tests then clear or change only the field they study. Output goes
// to driver.txt in Dir.
struct BoardFixture {
    QTemporaryDir Dir;
    TestProject P;
    GeneratorState G;
    RunMessages Messages;

    // The display size defaults to 240 by 128, the size the T6963C cases expect in their config
    // lines.
    BoardFixture(int language, TArchitecture arch, const QString& controller, int w = 240, int h = 128)
        : P(language, arch, controller, w, h)
    {
        // The drive pins and their direction bits are filled in; the touch-panel case expects
        // "sbit DriveA at RA2_bit;" from DriveA.
        TouchPanelConfig& tp = P.Target.TouchPanel;
        tp.DriveA.Pin = "RA2_bit";
        tp.DriveB.Pin = "RA3_bit";
        tp.DriveADirection.Pin = "TRISA2_bit";
        tp.DriveBDirection.Pin = "TRISA3_bit";
        tp.ReadXChannel = "0";
        tp.ReadYChannel = "1";
        tp.Threshold = "900";
        // AddScreen also makes this first screen the snapshot's current screen.
        P.AddScreen("Screen1");
    }
    // The display connection of a slot (replacing what it held); one the project does not list
    // is left out.
    void Field(int slot, const QString& name, const QString& pin, bool listed = true)
    {
        std::vector<DisplayPin>& pins = P.Target.DisplayPins;
        // A slot holds at most one pin, so a second call for the same slot replaces the first.
        std::erase_if(pins, [slot](const DisplayPin& p) { return p.Slot == slot; });
        // Each pin goes in before the first pin with a higher slot, which keeps the list sorted by
        // slot. For example, with slots 0 and 2 present, Field(1, ...) lands between them. With
        // listed false the slot is only removed.
        if (listed)
            pins.insert(std::find_if(pins.begin(), pins.end(), [slot](const DisplayPin& p) { return p.Slot > slot; }),
                        {name, pin, slot});
    }
    // Each call prepares the generator state afresh, so any change to P since the last write is
    // taken up. The file is closed before it is read back.
    QStringList Write()
    {
        P.Prepare(G, Dir.path() + "/");
        // Cleared on every write, so each write's warnings stand alone; the loops below expect no
        // messages on a second write that follows a write with warnings.
        Messages.Clear();
        GeneratedFile file(Dir.filePath("driver.txt"));
        WriteExtMemInterface(file, G);
        WriteModuleConnections(file, G, Messages);
        file.Close();
        return ReadLines(Dir.filePath("driver.txt"));
    }
    // Writes the file, then compares it with the fixture of that name under "board/".
    void Golden(const QString& name)
    {
        Write();
        ExpectMatchesGolden(Dir.filePath("driver.txt"), "board/" + name);
    }
};

TEST(BoardConnections, DirectionValues)
{
    const struct {
        TArchitecture Arch;
        const char* Value;
    } cases[] = {
        {_arPIC, "0"}, {_arDsPIC, "0"}, {_arPIC32, "0"}, {_arAVR, "1"},    {_arARM, "1"},
        {_ar8051, ""}, {_arARM_ST, ""}, {_arFT90x, ""},  {_arUnknown, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectionValue(c.Arch), QLatin1String(c.Value)) << c.Arch;
    EXPECT_TRUE(IsUndeclaredField(""));
    EXPECT_TRUE(IsUndeclaredField("ToDo"));
    EXPECT_TRUE(IsUndeclaredField("RB0_bit // todo"));
    EXPECT_FALSE(IsUndeclaredField("RB0_bit"));
}

TEST(BoardConnections, CPicKs0108WithTouchAndManualCalibration)
{
    BoardFixture f(LanguageC, _arPIC, "KS0108", 128, 64);
    f.Field(0, "GLCD_DataPort", "PORTD");
    f.Field(1, "GLCD_CS1", "RB0_bit");
    f.Field(2, "GLCD_CS2", "Todo");
    f.Field(3, "Hidden", "RB9_bit", false);
    f.Golden("c_pic_ks0108.c");
    // Asserted before indexing, so a run without the warning stops here instead of reading past
    // the end.
    ASSERT_EQ(f.Messages.Warnings.size(), 1);
    EXPECT_EQ(f.Messages.Warnings[0], MissingBoardFieldsWarning("GLCD_CS2"));
}

// A Pascal AVR project with external resources and declaration code. Slot 0 is not listed, and
// every listed field is filled in, so no message is expected.
TEST(BoardConnections, PascalT6963cOnBrightslabWithFieldZeroHidden)
{
    BoardFixture f(LanguagePascal, _arAVR, "T6963C");
    f.P.Target.Board = "Brightslab240x128";
    f.P.Target.Resources.External = true;
    f.P.Target.Resources.DeclarationCode = {"const FILE = '%file_name';", "var Ext_Data_Buffer : byte;"};
    f.G.CompilerIsRecent = true;
    f.Field(0, "T6963C_dataPort", "PORTA", false);
    f.Field(1, "T6963C_ctrlwr", "PORTB.B0");
    f.Field(2, "T6963C_ctrlrd", "PORTB.B1");
    f.Golden("pascal_avr_t6963c.qpas");
    EXPECT_TRUE(f.Messages.IsEmpty());
}

// The direction value for _arARM_ST is empty; a blank touch direction pin still gives no message.
TEST(BoardConnections, BasicArmStS1d13700HasNoDirectionPins)
{
    BoardFixture f(LanguageBasic, _arARM_ST, "S1D13700", 320, 240);
    f.P.Target.TouchPanel.DriveADirection.Pin.clear(); // not declared, not checked
    f.Field(0, "S1D13700_Data_Port", "GPIOE_ODR");
    f.Field(1, "S1D13700_WR", "GPIOE_ODR.B2");
    f.Golden("basic_armst_s1d13700.qbas");
    EXPECT_TRUE(f.Messages.IsEmpty());
}

// For every architecture with an empty direction value, no line may hold an assignment with
// nothing after "=". The enable and backlight lines are still written. The PIC run after the loop
// shows the same lines with direction "0".
TEST(BoardConnections, NoDirectionValueLeavesDirectionLinesOut)
{
    for (TArchitecture arch : {_ar8051, _arFT90x, _arUnknown}) {
        BoardFixture f(LanguageC, arch, "T6963C");
        f.P.Target.Board = "Brightslab240x128_hw_rev_1.50";
        const QStringList lines = f.Write();
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains("= ;")) << line.toStdString();
        EXPECT_FALSE(lines.contains("  T6963C_ctrlce_Direction = ;"));
        EXPECT_TRUE(lines.contains("  T6963C_ctrlce = 0;            // Enable T6963C"));
        EXPECT_TRUE(lines.contains("  BacklightRed   = 0;           // Turn on Red component of back light"));
    }
    BoardFixture pic(LanguageC, _arPIC, "T6963C");
    pic.P.Target.Board = "Brightslab240x128";
    const QStringList lines = pic.Write();
    EXPECT_TRUE(lines.contains("  T6963C_ctrlce_Direction = 0;"));
    EXPECT_TRUE(lines.contains("  BacklightRed_Direction   = 0; // Set backlight signals as outputs"));
}

// The value of SPI_Module_No becomes the module number in SPI2_Init, and the field itself is never
// declared. Expander_Port is declared as char and SPExpanderCS as sbit. Without external
// resources, Set_Ext_Buffer is not written.
TEST(BoardConnections, SpiModuleNumberPortTypesAndKeywords)
{
    BoardFixture f(LanguageC, _arPIC, "SPI_T6963C_T6963C", 240, 64);
    f.Field(0, "SPI_Module_No", "2");
    f.Field(1, "Expander_Port", "PORTC");
    f.Field(2, "SPExpanderCS", "RC0_bit");
    const QStringList c = f.Write();
    EXPECT_TRUE(c.contains("  SPI2_Init();                                             // Initialize SPI module"));
    EXPECT_TRUE(c.contains("  SPI_T6963C_Config(240, 64, 8, 0, 0, 1, 3, 4);"));
    EXPECT_TRUE(c.contains("char Expander_Port at PORTC;"));
    EXPECT_TRUE(c.contains("sbit SPExpanderCS at RC0_bit;"));
    EXPECT_TRUE(c.contains("unsigned int SPI_T6963C_caption_length, SPI_T6963C_caption_height;"));
    EXPECT_FALSE(c.join('\n').contains("SPI_Module_No"));
    EXPECT_FALSE(c.join('\n').contains("Set_Ext_Buffer"));

    // Write prepares again, so the new height is taken up. Only two of the SPI_T6963C_Config
    // arguments change between 64 and 128.
    f.P.Target.DisplayHeight = 128;
    EXPECT_TRUE(f.Write().contains("  SPI_T6963C_Config(240, 128, 8, 0, 2, 1, 0, 4);"));

    // Pascal and Basic: the keyword on the first line written.
    for (int language : {LanguagePascal, LanguageBasic}) {
        // SetLanguage keeps the pins and changes only the language and the compiler name. The
        // expected lines have two spaces before "at" and must match exactly.
        f.P.SetLanguage(language, _arPIC);
        const QStringList lines = f.Write();
        const bool pascal = language == LanguagePascal;
        EXPECT_TRUE(
            lines.contains(pascal ? "var Expander_Port : char  at PORTC;" : "dim Expander_Port as char  at PORTC"));
        EXPECT_TRUE(
            lines.contains(pascal ? "    SPExpanderCS : sbit  at RC0_bit;" : "    SPExpanderCS as sbit  at RC0_bit"));
    }
}

// The touch panel's own lines with fields still to fill in: with the touch panel on they are
// written as they stand and named; off, nothing reads them and nothing is named, and they are
// written as comments so that the program builds. A filled-in pin is declared either way.
TEST(BoardConnections, UnfilledTouchPanelFieldsAreCommentsWhileTheTouchPanelIsOff)
{
    // For each language, the expected declarations of a filled pin and an empty pin, and the
    // threshold line.
    struct Case {
        int language;
        const char* filledPin;
        const char* emptyPin;
        const char* threshold;
    };
    const Case cases[] = {
        {LanguageC, "sbit DriveA at RA2_bit;", "sbit DriveB ;", "const ADC_THRESHOLD = Todo;"},
        {LanguagePascal, "var DriveA : sbit at RA2_bit;", "var DriveB : sbit at ;", "const ADC_THRESHOLD = Todo;"},
        {LanguageBasic, "dim DriveA as sbit at RA2_bit", "dim DriveB as sbit at ", "const ADC_THRESHOLD = Todo"},
    };
    for (const Case& c : cases) {
        BoardFixture f(c.language, _arPIC, "KS0108");
        f.P.Target.TouchPanel.DriveB.Pin.clear();
        f.P.Target.TouchPanel.Threshold = "Todo";
        // Basic comments start with an apostrophe; C and Pascal comments start with two slashes.
        const QString comment = c.language == LanguageBasic ? "' " : "// ";

        QStringList lines = f.Write();
        EXPECT_TRUE(lines.contains(c.filledPin)) << c.language;
        EXPECT_TRUE(lines.contains(c.emptyPin)) << c.language;
        EXPECT_TRUE(lines.contains(c.threshold)) << c.language;
        EXPECT_EQ(f.Messages.UnsetBoardFields, QStringList({"DriveB", "ADC Threshold Value"})) << c.language;

        f.P.Target.TouchPanel.Enabled = false;
        lines = f.Write();
        EXPECT_TRUE(lines.contains(c.filledPin)) << c.language;
        EXPECT_TRUE(lines.contains(comment + c.emptyPin)) << c.language;
        EXPECT_TRUE(lines.contains(comment + c.threshold)) << c.language;
        EXPECT_TRUE(f.Messages.IsEmpty()) << c.language;
        EXPECT_TRUE(f.Messages.UnsetBoardFields.isEmpty()) << c.language;
        // Joined so that the calls can be searched for across the whole file.
        const QString all = lines.join('\n');
        EXPECT_FALSE(all.contains("Init_ADC"));
        EXPECT_FALSE(all.contains("TP_Init"));
        EXPECT_FALSE(all.contains("Calibrate()"));
    }
}

TEST(BoardConnections, MissingNamesBreakAfterEveryFifthAndResetEachRun)
{
    BoardFixture f(LanguageC, _arPIC, "KS0108");
    f.P.Target.TouchPanel.Calibration.Preset = true;
    f.P.Target.TouchPanel.Calibration.XMin = "todo";
    for (int i = 0; i < 5; ++i)
        f.Field(i, QStringLiteral("Pin%1").arg(i), "");
    f.Write();
    // Names are joined with ", ". After the fifth name the trailing ", " is kept and a CRLF starts
    // a new line. All nine names go into a single warning.
    EXPECT_EQ(f.G.MissingBoardFields, "Pin0, Pin1, Pin2, Pin3, Pin4, \r\nXMin, XMax, YMin, YMax");
    EXPECT_EQ(f.Messages.Warnings.size(), 1);

    for (int i = 0; i < 5; ++i)
        f.Field(i, QStringLiteral("Pin%1").arg(i), "RB0_bit");
    f.P.Target.TouchPanel.Calibration.XMin = f.P.Target.TouchPanel.Calibration.XMax =
        f.P.Target.TouchPanel.Calibration.YMin = "1";
    f.Write();
    // Only YMax is still unset. The list holds just that name, so nothing from the first run is
    // carried over.
    EXPECT_EQ(f.G.MissingBoardFields, "YMax");
}

} // namespace
