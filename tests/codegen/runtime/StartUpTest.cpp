// The start-up code as text: Start_TP, the Pascal and Basic InitializeTouchPanel and Calibrate, and
// the copied code blocks; golden files per language, the start screens, the block copiers' rules,
// and whole Pascal and Basic driver files closing every routine and ending the unit once.
#include "TouchRunSupport.h"
#include "TouchTextSupport.h"

#include "codegen/runtime/StartUp.h"

using namespace pw;
using namespace pw::test;

namespace {

// Writes the touch panel initialisation first and Start_TP last, with the Init_MCU and
// external-memory init blocks between them; StartUpLines uses it by default, so the golden files
// see all four pieces in this order.
void WriteStartUp(GeneratedFile& file, GeneratorState& g)
{
    WriteInitializeTouchPanel(file, g);
    WriteInitMCUCode(file, g);
    WriteExtMemInitCode(file, g);
    WriteStartTP(file, g);
}

// Turns the project's start-up code into text lines. It prepares a GeneratorState from the
// project, sets the compiler flag and resource name, runs the given writer into a temporary file,
// and reads the file back. The default writer is WriteStartUp, and the compiler counts as older
// unless asked otherwise.
QStringList StartUpLines(const TestProject& p,
                         const std::function<void(GeneratedFile&, GeneratorState&)>& writer = WriteStartUp,
                         bool recentCompiler = false)
{
    QTemporaryDir dir;
    GeneratorState g;
    // The writer here writes nothing, so this run only leaves in g what WriteWith sets up from the
    // project. The two fields below are set after it, so this run cannot change them.
    WriteWith(
        p, [](GeneratedFile&, GeneratorState&) {}, &g);
    g.CompilerIsRecent = recentCompiler;
    // Both placeholder spellings in SetBlocks become this name. For example, "// opens %file_name"
    // is written as "// opens DEMO_RES.RES".
    g.ResourceFileName = QStringLiteral("DEMO_RES.RES");
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    {
        // The file is closed inside its own scope before ReadLines, so everything the writer
        // produced is on disk when it is read.
        GeneratedFile file(path);
        writer(file, g);
        file.Close();
    }
    return ReadLines(path);
}

// Gives each code block a one-line comment that names it, so the output shows where each block
// lands. It also gives the touch panel its channels and calibration bounds, all as text, and adds
// one display pin.
void SetBlocks(TestProject& p)
{
    p.Target.McuInitCode = {QStringLiteral("// Init_MCU of the board")};
    p.Target.TouchPanel.AdcInitCode = {QStringLiteral("// Init_ADC of the board")};
    // The lower-case placeholder is used here and the upper-case one in the read block;
    // ExternalMemoryBlocks shows both being replaced.
    p.Target.Resources.InitCode = {QStringLiteral("// opens %file_name")};
    // The read block has two lines. ExternalMemoryBlocks shows that only its first line changes
    // with a recent compiler.
    p.Target.Resources.ReadCode = {QStringLiteral("// reads %FILE_NAME into Ext_Data_Buffer"),
                                   QStringLiteral("// reads %FILE_NAME")};
    p.Target.TouchPanel.ReadXChannel = QStringLiteral("6");
    p.Target.TouchPanel.ReadYChannel = QStringLiteral("7");
    p.Target.TouchPanel.Calibration.XMin = QStringLiteral("110");
    p.Target.TouchPanel.Calibration.XMax = QStringLiteral("3800");
    p.Target.TouchPanel.Calibration.YMin = QStringLiteral("120");
    p.Target.TouchPanel.Calibration.YMax = QStringLiteral("3700");
    p.Target.DisplayPins.push_back({QStringLiteral("SPI_Module_No"), QStringLiteral("2"), 0});
}

} // namespace

// Compares each case's output with a golden file. A case sets the language, architecture,
// controller, display size, manual or preset calibration, external resources, a static second
// screen, the board, and the golden file's name.
TEST(StartUp, GoldenFilesOfTheThreeLanguages)
{
    struct Case {
        int language;
        TArchitecture arch;
        const char* controller;
        int width, height;
        bool manual, external, staticSecond;
        const char* board;
        const char* golden;
    };
    const Case cases[] = {
        {2, _arAVR, "T6963C", 240, 128, true, true, false, "Brightslab240x128", "startup_t6963c_avr_manual.qpas"},
        {3, _arPIC, "SPI_T6963C_T6963C", 240, 64, false, false, true, "", "startup_spit6963c_240x64_preset.qbas"},
        {3, _arDsPIC, "KS0108", 128, 64, true, true, false, "", "startup_ks0108_dspic_manual.qbas"},
        {2, _arPIC, "SPI_Glcd_KS0108", 128, 64, false, false, false, "", "startup_spiglcd_preset.qpas"},
        {LanguageC, _arPIC, "S1D13700", 320, 240, true, true, true, "", "startup_s1d13700_manual.c"},
    };
    for (const Case& c : cases) {
        TestProject p(c.language, c.arch, QLatin1String(c.controller), c.width, c.height);
        SetBlocks(p);
        // Manual calibration means the preset is switched off.
        p.Target.TouchPanel.Calibration.Preset = !c.manual;
        p.Target.Resources.External = c.external;
        p.Target.Board = QLatin1String(c.board);
        BuildTouchKindsProject(p, c.staticSecond);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        // The lines are written back to a file because ExpectMatchesGolden compares files. They
        // are read again for the check that routines are closed.
        WriteTextLines(path, StartUpLines(p));
        ExpectMatchesGolden(path, RuntimeGolden(QLatin1String(c.golden)));
        const QStringList lines = ReadLines(path);
        // For language 1 the check is only that every routine is closed; for the other languages
        // the unit must also end.
        EXPECT_TRUE(c.language == 1 ? RoutinesClosed(lines, 1) : UnitClosed(lines, c.language)) << c.golden;
    }
}

// Architectures without a direction register get no direction lines rather than empty ones; the
// pressed object's kind starts at "none" in every language.
TEST(StartUp, DirectionLinesAndThePressedKindAtStart)
{
    // Pascal (2) and Basic (3) on four architectures, with a board that has backlight pins.
    for (int language : {2, 3}) {
        for (TArchitecture arch : {_ar8051, _arARM_ST, _arFT90x, _arPIC}) {
            TestProject p(language, arch, QStringLiteral("T6963C"), 240, 128);
            p.Target.Board = QStringLiteral("Brightslab240x128_hw_rev_1.50");
            p.AddScreen(QStringLiteral("Screen1"));
            const QString text = StartUpLines(p, WriteInitializeTouchPanel).join(u'\n');
            // Of these four architectures, only PIC gets direction lines.
            const bool hasValue = arch == _arPIC;
            EXPECT_EQ(text.contains(QLatin1String("T6963C_ctrlce_Direction")), hasValue) << language << " " << arch;
            EXPECT_EQ(text.contains(QLatin1String("BacklightRed_Direction")), hasValue) << language << " " << arch;
            // This pattern matches a direction assignment with nothing on its right side, such as
            // "X_Direction := ;". That empty form must not appear for any architecture.
            EXPECT_FALSE(text.contains(
                QRegularExpression(QStringLiteral("_Direction *:?= *;?$"), QRegularExpression::MultilineOption)));
            EXPECT_TRUE(text.contains(QLatin1String("T6963C_ctrlce")));
            EXPECT_TRUE(text.contains(QLatin1String("BacklightBlue  ")));
            // Pascal indents by four spaces and ends with ":=" and a semicolon. Basic indents by
            // two spaces and uses "=" with no semicolon.
            EXPECT_TRUE(text.contains(
                QLatin1String(language == 2 ? "    PressedObjectType := -1;" : "  PressedObjectType = -1")))
                << language;
        }
    }
}

// With the touch panel off, every language drops the ADC, calibration and pen lines.
// InitializeTouchPanel and Init_MCU are still called.
TEST(StartUp, TouchPanelOffLeavesOutCalibrationAndTouchLines)
{
    for (int language : {1, 2, 3}) {
        TestProject p(language, _arPIC, QStringLiteral("KS0108"));
        SetBlocks(p);
        p.Target.TouchPanel.Enabled = false;
        p.AddScreen(QStringLiteral("Screen1"));
        const QString text = StartUpLines(p).join(u'\n');
        // The last string checks that the board's ADC block does not directly follow the MCU
        // block.
        for (const char* absent : {"Init_ADC", "TP_Init", "TP_Set_ADC_Threshold", "Calibrate",
                                   "TP_Set_Calibration_Consts", "PenDown", "of the board\n// Init_ADC"})
            EXPECT_FALSE(text.contains(QLatin1String(absent))) << language << " " << absent;
        EXPECT_TRUE(text.contains(QLatin1String("InitializeTouchPanel()"))) << language;
        EXPECT_TRUE(text.contains(QLatin1String("Init_MCU()"))) << language;
    }
}

TEST(StartUp, ExternalMemoryBlocks)
{
    TestProject p(LanguageC, _arPIC);
    SetBlocks(p);
    p.AddScreen(QStringLiteral("Screen1"));
    // Resources in code memory: no external-memory code at all.
    EXPECT_TRUE(StartUpLines(p, WriteExtMemReadCode).isEmpty());
    EXPECT_TRUE(StartUpLines(p, WriteExtMemInitCode).isEmpty());
    EXPECT_FALSE(StartUpLines(p, WriteStartTP).join(u'\n').contains(QLatin1String("Init_Ext_Mem")));
    p.Target.Resources.External = true;
    // A recent compiler reads through its own sector buffer and keeps the file-name placeholder on
    // that line; an older one gets the file name there.
    EXPECT_EQ(StartUpLines(p, WriteExtMemReadCode, true),
              (QStringList{"", "// reads %FILE_NAME into f16_sector.fSect", "// reads DEMO_RES.RES"}));
    // An older compiler replaces the placeholder on both lines and keeps Ext_Data_Buffer.
    EXPECT_EQ(StartUpLines(p, WriteExtMemReadCode, false),
              (QStringList{"", "// reads DEMO_RES.RES into Ext_Data_Buffer", "// reads DEMO_RES.RES"}));
    // Each block begins with an empty line.
    EXPECT_EQ(StartUpLines(p, WriteExtMemInitCode), (QStringList{"", "// opens DEMO_RES.RES"}));
    // An empty read block still gives its empty line; an empty init block nothing, and no call.
    p.Target.Resources.ReadCode.clear();
    p.Target.Resources.InitCode.clear();
    EXPECT_EQ(StartUpLines(p, WriteExtMemReadCode), QStringList{""});
    EXPECT_TRUE(StartUpLines(p, WriteExtMemInitCode).isEmpty());
    EXPECT_FALSE(StartUpLines(p, WriteStartTP).join(u'\n').contains(QLatin1String("Init_Ext_Mem")));
}

// Checks which DrawScreen calls Start_TP writes, for each combination of start-screen flags and
// addressing. A static second screen switches to identifier addressing, and there numbers replace
// the pointers. Pointers are written with & in language 1 and with @ in languages 2 and 3. When
// both screens are start screens, both are drawn in screen order.
TEST(StartUp, StartScreensByIdentifierOrPointer)
{
    struct Case {
        int language;
        bool staticSecond;
        bool firstIsStart;
        bool secondIsStart;
        QStringList calls;
    };
    const Case cases[] = {
        {1, false, false, true, {"  DrawScreen(&Screen2);"}},
        {2, false, true, true, {"    DrawScreen(@Screen1);", "    DrawScreen(@Screen2);"}},
        {3, true, false, true, {"  DrawScreen(32768)"}},
        {1, true, true, false, {"  DrawScreen(0);"}},
        // Without a start screen the first screen is drawn, by pointer and by identifier alike.
        {1, false, false, false, {"  DrawScreen(&Screen1);"}},
        {3, false, false, false, {"  DrawScreen(@Screen1)"}},
        {2, true, false, false, {"    DrawScreen(0);"}},
        {1, true, false, false, {"  DrawScreen(0);"}},
    };
    for (const Case& c : cases) {
        TestProject p(c.language, _arPIC);
        p.AddScreen(QStringLiteral("Screen1"))->StartScreen = c.firstIsStart;
        p.AddScreen(QStringLiteral("Screen2"), c.staticSecond)->StartScreen = c.secondIsStart;
        // Only the DrawScreen lines are compared, so the rest of Start_TP may change without
        // breaking this test.
        const QStringList calls = StartUpLines(p, WriteStartTP).filter(QStringLiteral("DrawScreen("));
        EXPECT_EQ(calls, c.calls) << c.language << c.staticSecond << c.firstIsStart << c.secondIsStart;
    }
}

// Generates whole projects rather than start-up text, for both languages, five controllers, and
// with or without a static second screen. Calibration is manual, so the calibration routines are
// part of the driver.
TEST(StartUp, WholePascalAndBasicDriverFilesCloseEveryRoutineAndEndTheUnitOnce)
{
    for (int language : {2, 3}) {
        for (const char* controller : {"KS0108", "T6963C", "S1D13700", "SPI_Glcd_KS0108", "SPI_T6963C_T6963C"}) {
            for (bool staticSecond : {false, true}) {
                GeneratedProgram gp(language, QLatin1String(controller), 240, 128);
                gp.P.Target.TouchPanel.Calibration.Preset = false;
                TMyScreen* s = gp.P.AddScreen(QStringLiteral("Screen1"));
                gp.P.Add<TDgrButton>(s, QStringLiteral("Button1"), false, QStringLiteral("B"));
                // CBox1 is added in its constant form and the other objects in RAM, so both forms
                // appear in the driver.
                gp.P.Add<TDgrBox>(s, QStringLiteral("CBox1"), true);
                gp.P.Add<TDgrCheckBox>(s, QStringLiteral("CheckBox1"), false, QStringLiteral("X"));
                gp.P.Add<TDgrCircle>(s, QStringLiteral("Circle1"));
                if (staticSecond)
                    gp.P.Add<TDgrLabel>(gp.P.AddScreen(QStringLiteral("Screen2"), true), QStringLiteral("Label1"), true,
                                        QStringLiteral("L"));
                ASSERT_NO_THROW(gp.Generate()) << language << controller;
                // The driver file is the project name plus "_driver" and the language's source
                // extension.
                const QStringList lines = ReadLines(gp.File(QStringLiteral("_driver") + SourceExtensionOf(language)));
                EXPECT_TRUE(UnitClosed(lines, language)) << language << " " << controller << " " << staticSecond;
                // Start_TP is the last routine of the unit.
                const QStringList heads =
                    lines.filter(QRegularExpression(QStringLiteral("^(procedure|sub procedure) ")));
                ASSERT_FALSE(heads.isEmpty());
                EXPECT_TRUE(heads.last().contains(QLatin1String(" Start_TP()"))) << heads.last().toStdString();
            }
        }
    }
}
