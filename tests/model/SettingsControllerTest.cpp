// The handler chains of the project settings: compiler, board, controller, size, connection
// fields, touch panel and board edits.
#include "model/Constants.h"
#include "model/settings/SettingsController.h"

#include "SettingsTestSupport.h"

#include <QFileInfo>

using namespace pw;
using namespace pw::test;

namespace {

// One settings store with its controller over temporary program and user folders.
class SettingsTest : public ::testing::Test {
protected:
    // Points the folders at a board-definitions directory and then loads the catalogue through
    // Initialize. An empty string skips UseBoardDefs, so Initialize runs without a controllers
    // file, which MissingControllersFileIsReported relies on.
    void Create(const QString& boardDefs = ShippedBoardDefs())
    {
        if (!boardDefs.isEmpty())
            env.UseBoardDefs(boardDefs);
        controller.Initialize();
    }

    int VisibleFields() const
    {
        int count = 0;
        // The loop visits all kConnectionFieldCount slots, hidden ones included, and counts only
        // those marked visible.
        for (int n = 0; n < kConnectionFieldCount; ++n)
            count += controller.ConnectionField(n).visible ? 1 : 0;
        return count;
    }
    QString Field(int n) const
    {
        const LabeledField field = controller.ConnectionField(n);
        // Joining the caption and the text as "caption=text" lets one string comparison check both
        // the label and the pin.
        return field.caption + u'=' + field.text;
    }
    // The pin the target lists in slot n set by hand.
    void SetPin(int n, const QString& text)
    {
        // Edits a copy of the target and writes it back with SetTarget so that the controller sees
        // the change. n is the pin's Slot value, not its position in DisplayPins.
        TargetConfig t = controller.target();
        for (DisplayPin& pin : t.DisplayPins)
            if (pin.Slot == n) {
                pin.Pin = text;
                controller.SetTarget(t);
                return;
            }
        // Reached only when no pin has that slot. ADD_FAILURE marks the test as failed but lets it
        // continue.
        ADD_FAILURE() << "no connection in slot " << n;
    }
    bool Select(SettingsField combo, const char* text)
    {
        // Returns whether the combo accepted the text. Tests wrap the call in ASSERT_TRUE so that
        // an item missing from the list stops the test.
        return controller.SelectComboItem(combo, QLatin1String(text));
    }

    // Members are built in declaration order: folders and fake dialogs first, then the settings,
    // then the controller bound to s, then the recorder bound to the controller. Reordering them
    // would hand a constructor an object that has not been built yet.
    FolderEnvironment env;
    ScopedFakeDialogs dialogs;
    ProgramSettings s;
    SettingsController controller{s};
    SettingsRecorder recorder{controller};
};

TEST_F(SettingsTest, CreationShowsTheCustomBoard)
{
    // With the shipped definitions and no compiler chosen, the Custom board is current and listed
    // first among the board names.
    Create();
    EXPECT_EQ(controller.target().Board, "Custom");
    EXPECT_EQ(s.BoardNames.first(), "Custom");
    EXPECT_TRUE(s.BoardNames.contains("Brightslab240x128_hw_rev_1.50"));
    EXPECT_EQ(controller.dialog().CompilerItems.size(), 18);
    EXPECT_EQ(controller.dialog().CompilerItems.first(), "quillC PRO for PIC");
    EXPECT_EQ(controller.dialog().CompilerItems.last(), "quillBasic PRO for 8051");
    EXPECT_EQ(controller.dialog().ControllerItems.size(), 11);
    EXPECT_EQ(controller.target().ShownController, "KS0108");
    EXPECT_EQ(controller.target().Controller, "KS0108");
    // Only the sizes the controller drives are offered.
    EXPECT_EQ(controller.dialog().SizeItems, QStringList({"128x64"}));
    EXPECT_EQ(controller.target().DisplaySize, "128x64");
    EXPECT_EQ(controller.target().DisplayWidth, 128);
    EXPECT_EQ(controller.target().DisplayHeight, 64);
    EXPECT_EQ(s.Controllers.size(), 11u);
    EXPECT_FALSE(controller.TouchPanelField(SettingsField::DriveYUp).visible);
    // The recorder received the colours at creation. They match the grid and background defaults
    // that a new screen has.
    EXPECT_EQ(recorder.drawColor, clWhite);
    EXPECT_EQ(recorder.clearColor, clBlack);
    // No compiler chosen yet: the default grid of "Todo" fields stays.
    EXPECT_EQ(VisibleFields(), 28);
    EXPECT_EQ(Field(27), "Label_27=Todo");
    EXPECT_FALSE(controller.dialog().BoardModified);
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
}

TEST_F(SettingsTest, CompilerGivesLanguageArchitectureAndDevices)
{
    Create();
    // Choosing a compiler sets the language number and the architecture, fills the device list,
    // and selects the first device.
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillPascal PRO for AVR"));
    EXPECT_EQ(controller.target().Language, 2);
    EXPECT_EQ(controller.target().Architecture, _arAVR);
    EXPECT_EQ(controller.dialog().DeviceItems, QStringList({"ATMEGA16", "ATMEGA128", "ATxmega128A1"}));
    EXPECT_EQ(controller.target().Device, "ATMEGA16");
    EXPECT_EQ(recorder.codeLanguage, 2);
    // The Custom board's fields come from the controllers file for KS0108 128x64 AVR.
    EXPECT_EQ(Field(0), "GLCD_DataPort_Input=PINC");
    EXPECT_EQ(controller.target().TouchPanel.DriveA.Pin, "PORTA2_bit");
    EXPECT_TRUE(controller.target().TouchPanel.DriveADirection.Listed);
    // Empty code boxes received their Pascal templates.
    EXPECT_EQ(controller.target().McuInitCode,
              QStringList({"procedure Init_MCU();", "  begin", "    // Place your code here", "  end;"}));
    EXPECT_FALSE(controller.dialog().BoardModified);

    // Same architecture, other language: the pins stay as the user left them, the code boxes
    // take the new language's templates, and back in Pascal the Pascal code is there again.
    SetPin(0, QStringLiteral("edited"));
    // Adding a line makes the code box differ from its template. Returning to the Pascal compiler
    // later shows that the Pascal text was kept separately from the other language's code.
    TargetConfig mine = controller.target();
    mine.McuInitCode << QStringLiteral("// mine");
    controller.SetTarget(mine);
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillBasic PRO for AVR"));
    EXPECT_EQ(controller.target().Language, 3);
    // PreviousLanguage records the language that was just left, here Pascal's number 2.
    EXPECT_EQ(controller.PreviousLanguage(), 2);
    EXPECT_EQ(controller.target().Architecture, _arAVR);
    EXPECT_EQ(Field(0), "GLCD_DataPort_Input=edited");
    EXPECT_EQ(controller.target().McuInitCode.first(), "sub procedure Init_MCU()");
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillPascal PRO for AVR"));
    EXPECT_EQ(controller.target().McuInitCode.last(), "// mine");
    // The architecture never changed, so the device chosen earlier is still selected.
    EXPECT_EQ(controller.target().Device, "ATMEGA16");
}

TEST_F(SettingsTest, DeviceListsComeFromTheInstalledCompiler)
{
    // Of these five files, the test expects only two devices: P18F4550 and, from the subfolder,
    // P18F97J60 with the text after its first dot dropped. The other three files give nothing.
    env.InstallCompiler(QStringLiteral("quillPascal PRO for PIC"),
                        {"P18F4550.qlk", "P16F877A.qlk", "p12f675.qlk", "sub/P18F97J60.extra.qlk", "notes.txt"});
    // The C compiler of dsPIC is found before the Basic one, under the registry's "dsPIC" spelling.
    env.InstallCompiler(QStringLiteral("quillBasic PRO for dsPIC"), {"P30F1010.qlk"});
    env.InstallCompiler(QStringLiteral("quillC PRO for dsPIC"), {"P33FJ256GP710.qlk"});
    Create();
    // DeviceLists is indexed by the architecture constant minus one.
    EXPECT_EQ(s.DeviceLists[_arPIC - 1], QStringList({"P18F4550", "P18F97J60"}));
    EXPECT_EQ(s.DeviceLists[_arDsPIC - 1], QStringList({"P33FJ256GP710"}));
    // No compiler is installed for this architecture, so its list is the fixed list.
    EXPECT_EQ(s.DeviceLists[_arAVR - 1], FixedDeviceList(_arAVR));
    // The ARM_ST variant shares the device list of the ARM architecture.
    EXPECT_EQ(s.DeviceLists[_arARM_ST - 1], s.DeviceLists[_arARM - 1]);
    // CompilerFolder matches the compiler name without regard to case, and it returns an empty
    // string for a compiler that is not installed.
    EXPECT_EQ(CompilerFolder(QStringLiteral("quillC PRO for DSPIC")),
              CompilerFolder(QStringLiteral("quillC PRO for dsPIC")));
    EXPECT_TRUE(CompilerFolder(QStringLiteral("quillC PRO for AVR")).isEmpty());

    // The program reads the same catalogue without a settings controller.
    ProgramSettings alone;
    // LoadCatalogue alone must give the same device lists, boards and controllers as the
    // controller's Initialize.
    alone.LoadCatalogue();
    EXPECT_EQ(alone.DeviceLists, s.DeviceLists);
    EXPECT_EQ(alone.BoardNames, s.BoardNames);
    EXPECT_EQ(alone.BoardNames.size(), 9); // Custom and the eight shipped boards
    EXPECT_EQ(alone.Controllers.size(), s.Controllers.size());
    EXPECT_FALSE(alone.Controllers.empty());
}

TEST_F(SettingsTest, BoardGivesEveryField)
{
    env.InstallCompiler(QStringLiteral("quillC PRO for PIC"), {"P18F4520.qlk", "P18F87J50.qlk"});
    Create();
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    // The board name is typed in a different case but still selects the board. The target keeps
    // the catalogue's spelling.
    ASSERT_TRUE(Select(SettingsField::Board, "brightslab240x128_HW_REV_1.50"));

    EXPECT_EQ(controller.target().Board, "Brightslab240x128_hw_rev_1.50");
    ASSERT_NE(controller.dialog().CurrentBoard, nullptr);
    EXPECT_EQ(controller.dialog().ControllerItems, QStringList({"T6963C"}));
    EXPECT_EQ(controller.target().Controller, "T6963C");
    // While a board supplies the controller and the size, both combos are disabled.
    EXPECT_FALSE(controller.dialog().IsEnabled(SettingsField::Controller));
    EXPECT_EQ(controller.target().DisplaySize, "240x128");
    EXPECT_FALSE(controller.dialog().IsEnabled(SettingsField::DisplaySize));
    EXPECT_EQ(controller.target().DisplayWidth, 240);
    EXPECT_EQ(controller.target().DisplayHeight, 128);
    // The board limits the compilers to the three languages of its architecture and chooses the
    // first of them.
    EXPECT_EQ(controller.dialog().CompilerItems,
              QStringList({"quillC PRO for PIC", "quillPascal PRO for PIC", "quillBasic PRO for PIC"}));
    EXPECT_EQ(controller.target().Compiler, "quillC PRO for PIC");
    // The device comes from the board definition. It is the second of the two installed devices,
    // not the first.
    EXPECT_EQ(controller.target().Device, "P18F87J50");
    EXPECT_EQ(controller.target().Clock, "48000000");
    EXPECT_TRUE(controller.dialog().BoardLayout);
    EXPECT_EQ(Field(0), "T6963C_dataPort=PORTD");
    EXPECT_EQ(Field(7), "T6963C_ctrlmd=RB6_bit");
    EXPECT_EQ(Field(14), "T6963C_ctrlwr_Direction=TRISB0_bit");
    // In a board layout, direction connections start at field 14. The fields between the last
    // plain connection and 14, here 8 to 13, stay hidden, which gives 15 visible fields.
    EXPECT_FALSE(controller.ConnectionField(8).visible);
    EXPECT_EQ(VisibleFields(), 15);
    EXPECT_EQ(controller.target().TouchPanel.DriveA.Pin, "RE0_bit");
    EXPECT_EQ(controller.target().TouchPanel.DriveBDirection.Pin, "TRISE1_bit");
    EXPECT_EQ(controller.target().TouchPanel.ReadYChannel, "1");
    EXPECT_EQ(controller.target().TouchPanel.Threshold, "900");
    EXPECT_EQ(controller.target().TouchPanel.Calibration.XMax, "920");
    EXPECT_TRUE(controller.target().TouchPanel.Calibration.Preset);
    EXPECT_FALSE(!controller.target().TouchPanel.Calibration.Preset);
    EXPECT_TRUE(controller.dialog().IsEnabled(SettingsField::CalibrationXMin));
    EXPECT_EQ(controller.dialog().MediaItems, QStringList({"MMC"}));
    EXPECT_EQ(controller.target().Resources.Medium, "MMC");
    ASSERT_NE(controller.dialog().SelectedExtMem, nullptr);
    // The code boxes take the board's C code because a C compiler is selected, and they follow the
    // language below.
    EXPECT_EQ(controller.target().McuInitCode, controller.dialog().CurrentBoard->McuInit.C);
    EXPECT_EQ(controller.target().TouchPanel.AdcInitCode.first(), "void Init_ADC() {");
    EXPECT_EQ(controller.target().Resources.DeclarationCode.first(), "// MMC module connections");
    EXPECT_FALSE(controller.dialog().BoardModified);

    // The board's code follows the language.
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillPascal PRO for PIC"));
    EXPECT_EQ(controller.target().McuInitCode, controller.dialog().CurrentBoard->McuInit.Pascal);
    EXPECT_EQ(controller.target().Resources.ReadCode.first(),
              "function GLCD_Get_Data(offset: dword; count: word; var num: word): ^byte;");
    // On a board, a change of language does not lay the fields out again.
    SetPin(0, QStringLiteral("edited"));
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillBasic PRO for PIC"));
    EXPECT_EQ(Field(0), "T6963C_dataPort=edited");

    // Back to Custom: every control is open again.
    ASSERT_TRUE(Select(SettingsField::Board, "Custom"));
    EXPECT_EQ(controller.dialog().CurrentBoard, nullptr);
    EXPECT_TRUE(controller.dialog().IsEnabled(SettingsField::Controller));
    EXPECT_EQ(controller.dialog().ControllerItems.size(), 11);
    EXPECT_EQ(controller.target().ShownController, "T6963C");
    EXPECT_EQ(controller.target().DisplaySize, "240x128");
    EXPECT_EQ(controller.target().Compiler, "quillBasic PRO for PIC");
    EXPECT_TRUE(controller.dialog().MediaItems.isEmpty());
    EXPECT_FALSE(controller.dialog().BoardLayout);
    EXPECT_EQ(controller.target().TouchPanel.ReadXChannel, "Todo");
    EXPECT_EQ(controller.target().McuInitCode.first(), "sub procedure Init_MCU()");
}

TEST_F(SettingsTest, ArmStBoardOffersTheArmCompilersAndHidesTheDirectionPins)
{
    env.InstallCompiler(QStringLiteral("quillC PRO for ARM"), {"LM3S9B95.qlk", "STM32F107VC.qlk"});
    Create(Fixture(QStringLiteral("boards")));
    ASSERT_TRUE(Select(SettingsField::Board, "StBoard"));
    EXPECT_EQ(controller.dialog().CompilerItems,
              QStringList({"quillC PRO for ARM", "quillPascal PRO for ARM", "quillBasic PRO for ARM"}));
    EXPECT_EQ(controller.target().Compiler, "quillC PRO for ARM");
    // The architecture is ARM_ST rather than ARM, decided by the board's device name, which
    // DeviceNameChoosesTheArmVariant tests on its own.
    EXPECT_EQ(controller.target().Architecture, _arARM_ST);
    EXPECT_EQ(controller.dialog().DeviceItems, QStringList({"LM3S9B95", "STM32F107VC"}));
    EXPECT_EQ(controller.target().Device, "STM32F107VC");
    EXPECT_EQ(controller.target().TouchPanel.DriveA.Pin, "GPIOB_ODR.B1");
    EXPECT_FALSE(controller.target().TouchPanel.DriveADirection.Listed);
    // The board's DRIVEA_DIRECTION entry finds no field on ARM_ST.
    TargetConfig before = controller.target();
    // Setting a marker before showing the connections again proves that the direction entry is
    // skipped rather than overwritten.
    before.TouchPanel.DriveADirection.Pin = QStringLiteral("before");
    controller.SetTarget(before);
    controller.ShowBoardConnections("StBoard");
    EXPECT_EQ(controller.target().TouchPanel.DriveADirection.Pin, "before");
    // "Preset" in any letter case selects preset calibration.
    EXPECT_TRUE(controller.target().TouchPanel.Calibration.Preset);
}

TEST_F(SettingsTest, CaptionVariablesOfTheLumenpadBoard)
{
    // A user copy of the board under another letter case counts as the same board.
    WriteFile(env.userBoards() + QStringLiteral("/LUMENPAD_FOR_ATMEGA.xml"),
              ReadFile(ShippedBoardDefs() + QStringLiteral("/lumenpad_for_ATmega.xml")));
    Create();
    ASSERT_TRUE(Select(SettingsField::Board, "LUMENPAD_FOR_ATMEGA"));
    EXPECT_EQ(controller.target().Board, "LUMENPAD_FOR_ATMEGA");
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillBasic PRO for AVR"));
    // On this board the caption-counter setting depends on the compiler: the Basic compiler sets
    // it and the C compiler clears it.
    EXPECT_TRUE(controller.target().WideCaptionCounters);
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for AVR"));
    EXPECT_FALSE(controller.target().WideCaptionCounters);
}

TEST_F(SettingsTest, ControllerGivesSizesAndConnectionSlots)
{
    Create();
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    // The current size, 128x64, is not among the controller's sizes, so the first offered size is
    // taken.
    ASSERT_TRUE(Select(SettingsField::Controller, "T6963C"));
    EXPECT_EQ(controller.dialog().SizeItems, QStringList({"240x64", "240x128", "128x128"}));
    EXPECT_EQ(controller.target().DisplaySize, "240x64"); // 128x64 is not offered: the first size
    EXPECT_EQ(controller.target().Controller, "T6963C");
    // This controller reverses the draw and clear colours that the recorder saw at creation.
    EXPECT_EQ(recorder.drawColor, clBlack);
    EXPECT_EQ(recorder.clearColor, clWhite);
    EXPECT_EQ(Field(0), "T6963C_dataPort=PORTD");
    EXPECT_EQ(Field(8), "T6963C_ctrlwr_Direction=TRISB0_bit");
    EXPECT_EQ(VisibleFields(), 15);
    // No project is attached: there is nothing to mark modified.
    EXPECT_FALSE(recorder.calls.contains("modified"));

    // The remembered size stays when the next controller offers it.
    ASSERT_TRUE(Select(SettingsField::DisplaySize, "128x128"));
    // The remembered size is 128x128 and this controller also offers it, so the size is kept.
    ASSERT_TRUE(Select(SettingsField::Controller, "RA6963"));
    EXPECT_EQ(controller.target().DisplaySize, "128x128");
    EXPECT_EQ(controller.target().DisplayWidth, 128);
    EXPECT_EQ(controller.target().DisplayHeight, 128);

    // The SPI form of the KS0108 family.
    ASSERT_TRUE(Select(SettingsField::Controller, "SPI_Glcd_KS0108"));
    const TargetConfig spi = controller.target();
    // FindDisplayPin matches the name exactly: the lower-case spelling below finds nothing.
    EXPECT_TRUE(spi.IsSpiController());
    EXPECT_EQ(spi.ControllerFamily(), 4);
    ASSERT_NE(spi.FindDisplayPin("SPI_Module_No"), nullptr);
    EXPECT_EQ(spi.FindDisplayPin("SPI_Module_No")->Pin, "1");
    EXPECT_EQ(spi.FindDisplayPin("spi_module_no"), nullptr);
}

TEST_F(SettingsTest, S1D13700NeedsTheCompilerLibrary)
{
    Create();
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    // Queues the answer that the fake dialog returns to the next question it shows.
    dialogs.fake.answers = {mrYes};
    ASSERT_TRUE(Select(SettingsField::Controller, "S1D13700"));
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown[0].instruction,
              "You do not have a valid patch  of quillC PRO for PIC installed, supporting EPSON's GLCD. Would you like "
              "to open a page for downloading a compiler upgrade?");
    EXPECT_EQ(dialogs.fake.shown[0].buttons, MsgButtons::YesNo);
    // A Yes answer leads to a request to upgrade the selected compiler. The selection then returns
    // to the previous controller and size.
    EXPECT_TRUE(recorder.calls.contains("upgrade quillC PRO for PIC"));
    EXPECT_EQ(controller.target().ShownController, "KS0108");
    EXPECT_EQ(controller.target().DisplaySize, "128x64");
    EXPECT_EQ(controller.target().Controller, "KS0108");
}

TEST_F(SettingsTest, S1D13700LibraryIsReadFromTheDeviceFile)
{
    // The installed compiler's device files supply the library check. The second device file
    // written by hand lists the library alias that the check looks for.
    const QString folder = env.InstallCompiler(QStringLiteral("quillC PRO for PIC"), {"P18F4520.qlk"});
    WriteFile(folder + QStringLiteral("/Defs/P18F8520.qlk"),
              "<?xml version=\"1.0\"?><DEVICE><LIBRARIES><LIB><ALIAS>Glcd</ALIAS></LIB>"
              "<LIB><ALIAS>EPSON_S1D13700_Lib</ALIAS></LIB></LIBRARIES></DEVICE>");
    Create();
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    EXPECT_EQ(controller.target().Device, "P18F4520");
    // The first device's file, created by InstallCompiler, does not list that library, so the
    // check fails.
    EXPECT_FALSE(controller.CompilerHasS1D13700Library());
    controller.SetComboText(SettingsField::Device, QStringLiteral("P18F8520"));
    EXPECT_TRUE(controller.CompilerHasS1D13700Library());
    // A device text that is a path finds nothing, wherever it points.
    WriteFile(folder + QStringLiteral("/Defs/sub/X.qlk"), ReadFile(folder + QStringLiteral("/Defs/P18F8520.qlk")));
    // The three path forms (forward slash, backslash, parent folder) all fail. The file sub/X.qlk
    // has the same content as the file that lists the library, so only the path form can be the
    // reason.
    for (const char* device : {"sub/X", "sub\\X", "../Defs/P18F8520"}) {
        controller.SetComboText(SettingsField::Device, QLatin1String(device));
        EXPECT_FALSE(controller.CompilerHasS1D13700Library()) << device;
    }
    controller.SetComboText(SettingsField::Device, QStringLiteral("P18F8520"));
    // With the library found, no question is asked and the controller's size becomes 320x240.
    ASSERT_TRUE(Select(SettingsField::Controller, "S1D13700"));
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    EXPECT_EQ(controller.target().DisplaySize, "320x240");
}

TEST_F(SettingsTest, SizeGivesDisplaySizeAndZoom)
{
    Create();
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    ASSERT_TRUE(Select(SettingsField::Controller, "T6963C"));
    // Attaching a project and a current screen makes size changes reach the screen as a "screen
    // WxH Z%" call on the recorder.
    Project project{controller.settings()};
    controller.SetProject(&project);
    TMyScreen& screen = AddCurrentScreen(project, 1);
    // Clearing the recorder keeps only the calls caused by the size change.
    recorder.calls.clear();
    ASSERT_TRUE(Select(SettingsField::DisplaySize, "240x128"));
    // Until the screen's orientation is set to 0 below, the chosen size is stored with width and
    // height swapped: 240x128 becomes width 128 and height 240.
    EXPECT_EQ(controller.target().DisplayWidth, 128);
    EXPECT_EQ(controller.target().DisplayHeight, 240);
    EXPECT_TRUE(recorder.calls.contains("screen 128x240 400%"));

    screen.Orientation = 0;
    const struct {
        const char* size;
        const char* call;
    } cases[] = {{"320x240", "screen 320x240 200%"},
                 {"640x240", "screen 640x240 200%"},
                 {"128x128", "screen 128x128 400%"},
                 {"240x64", "screen 240x64 400%"}};
    for (const auto& c : cases) {
        recorder.calls.clear();
        // ApplyDisplaySize is called directly with the text, without going through the combo's
        // item list.
        controller.ApplyDisplaySize(QLatin1String(c.size));
        EXPECT_EQ(recorder.calls, QStringList({QLatin1String(c.call)})) << c.size;
    }
    // Texts that are not sizes change nothing.
    for (const char* text : {"", "240", "240X128", "axb", "0x10", "99999x99999"}) {
        recorder.calls.clear();
        controller.ApplyDisplaySize(QLatin1String(text));
        // The width stays at 240 from the last valid case, 240x64. The upper-case X, a zero
        // dimension and the oversized value are all rejected.
        EXPECT_EQ(controller.target().DisplayWidth, 240) << text;
        EXPECT_TRUE(recorder.calls.isEmpty()) << text;
    }
}

TEST_F(SettingsTest, ControllersFileLaysOutTheCustomFields)
{
    // The boards fixture replaces the shipped controllers file with a smaller one. Its entries
    // drive the fields below.
    Create(Fixture(QStringLiteral("boards")));
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    // Connection i goes to field i; the type placeholders read "Todo".
    EXPECT_EQ(VisibleFields(), 6);
    EXPECT_EQ(Field(0), "GLCD_DataPort=PORTD");
    EXPECT_EQ(Field(1), "GLCD_CS1=Todo");
    EXPECT_EQ(Field(2), "GLCD_CS2=Todo");
    EXPECT_EQ(Field(3), "GLCD_Count=Todo");
    EXPECT_EQ(Field(5), "GLCD_RS_Direction=TRISB2_bit");
    EXPECT_EQ(controller.target().TouchPanel.DriveA.Pin, "Todo");
    EXPECT_EQ(controller.target().TouchPanel.DriveB.Pin, "Todo");
    EXPECT_EQ(controller.target().TouchPanel.DriveADirection.Pin, "TRISC0_bit");
    EXPECT_EQ(controller.target().TouchPanel.DriveBDirection.Pin, "TRISC1_bit");
    EXPECT_TRUE(controller.target().TouchPanel.DriveBDirection.Listed);

    // An architecture without touch-panel connections hides every touch-panel field.
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for AVR"));
    // The AVR entry describes one display connection and no touch-panel ones.
    EXPECT_EQ(VisibleFields(), 1);
    for (const SettingsField field : SettingsController::TouchPanelFields())
        EXPECT_FALSE(controller.TouchPanelField(field).visible);
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());

    // An architecture element without its touch-panel list is an error; the display fields
    // already drawn stay.
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC32"));
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown[0].instruction, "Error occurred while loading controller.");
    // The display field shown, PORTB, was already drawn from the PIC32 element before its
    // touch-panel list turned out to be missing.
    EXPECT_EQ(Field(0), "GLCD_DataPort=PORTB");

    // A size the file does not describe leaves the fields as they are.
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    ASSERT_TRUE(Select(SettingsField::Controller, "T6963C"));
    // 240x64 is the first size of the new controller. The file has no layout for it, so field 0
    // keeps the value from the layout before.
    EXPECT_EQ(controller.target().DisplaySize, "240x64");
    EXPECT_EQ(Field(0), "GLCD_DataPort=PORTD");
}

TEST_F(SettingsTest, DefinedBoardPutsDirectionConnectionsInTheRightColumn)
{
    Create(Fixture(QStringLiteral("boards")));
    ASSERT_TRUE(Select(SettingsField::Board, "MixedBoard"));
    // The board lists three plain connections and one direction connection. The direction
    // connection goes to field 14, not field 3.
    EXPECT_EQ(VisibleFields(), 4);
    EXPECT_EQ(Field(0), "GLCD_DataPort=PORTJ");
    EXPECT_EQ(Field(1), "GLCD_CS1=RH0_bit");
    EXPECT_EQ(Field(2), "GLCD_CS2=RH1_bit");
    EXPECT_EQ(Field(14), "GLCD_CS1_Direction=TRISH0_bit");
    EXPECT_TRUE(controller.dialog().BoardLayout);
    // Touch-panel entries under any of the accepted names.
    EXPECT_EQ(controller.target().TouchPanel.DriveA.Pin, "RG0_bit");
    EXPECT_EQ(controller.target().TouchPanel.DriveB.Pin, "RG1_bit");
    EXPECT_EQ(controller.target().TouchPanel.DriveADirection.Pin, "TRISG0_bit");
    EXPECT_EQ(controller.target().TouchPanel.DriveBDirection.Pin, "TRISG1_bit");
    // Missing CALIBRATION: manual; the later of two selected media is chosen.
    EXPECT_TRUE(!controller.target().TouchPanel.Calibration.Preset);
    EXPECT_EQ(controller.target().Resources.Medium, "Flash");
    // Applying the board chose its first compiler, so the code is C.
    EXPECT_EQ(controller.target().Compiler, "quillC PRO for PIC");
    // value(1) yields an empty string when there are fewer than two lines, so short code fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(controller.target().McuInitCode.value(1), "  ADCON1 = 0x0F;");
    // The board has no C code for the A/D set-up: the box takes its template.
    EXPECT_EQ(controller.target().TouchPanel.AdcInitCode,
              QStringList({"void Init_ADC() {", "  // Place your code here", "}"}));
    // An empty line inside the board's code is kept as an empty element.
    EXPECT_EQ(controller.target().Resources.ReadCode, QStringList({"// flash read", "", "// after an empty line"}));

    // The medium chosen on the Resources page brings its own code.
    TargetConfig mmc = controller.target();
    // The medium is set in lower case. MediumPicked still matches it and loads that medium's
    // declaration code.
    mmc.Resources.Medium = QStringLiteral("mmc");
    controller.SetTarget(mmc);
    controller.MediumPicked();
    EXPECT_EQ(controller.target().Resources.DeclarationCode, QStringList({"// mmc decl"}));
}

TEST_F(SettingsTest, OverfullBoardColumnsBorrowTheOtherColumn)
{
    Create(Fixture(QStringLiteral("boards")));
    // FindBoard returns the board stored in the settings, so editing its connections here changes
    // what ShowBoardConnections lays out.
    TBoard* board = s.FindBoard("MixedBoard");
    ASSERT_NE(board, nullptr);
    board->GlcdConnections.clear();
    for (int i = 0; i < 16; ++i)
        board->GlcdConnections << QStringLiteral("P%1;x").arg(i);
    board->GlcdConnections << QStringLiteral("D_Direction;y");
    controller.ShowBoardConnections("MixedBoard");
    // The 16 plain connections fill fields 0 to 13 and spill into 14 and 15, which pushes the
    // direction connection to field 16.
    EXPECT_EQ(VisibleFields(), 17);
    EXPECT_EQ(Field(13), "P13=x");
    EXPECT_EQ(Field(14), "P14=x");
    EXPECT_EQ(Field(16), "D_Direction=y");
}

TEST_F(SettingsTest, OnlyVisibleEnabledFieldsMarkTheBoardModified)
{
    // BoardModified is set only by edits to fields that are both visible and enabled.
    Create();
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    ASSERT_FALSE(controller.dialog().BoardModified);
    // Field 20 is hidden in the Custom layout for this compiler, so typing into it does not count.
    ASSERT_FALSE(controller.ConnectionField(20).visible);
    controller.SetConnectionPin(20, "typed");
    EXPECT_FALSE(controller.dialog().BoardModified);

    // Turning the touch panel off disables its fields, so edits to them also leave the flag unset.
    controller.SetChecked(SettingsField::TouchPanelEnabled, false);
    EXPECT_FALSE(controller.TouchPanelField(SettingsField::DriveXLeft).enabled);
    controller.SetEditText(SettingsField::DriveXLeft, "typed");
    controller.SetEditText(SettingsField::ReadXChannel, "typed");
    EXPECT_FALSE(controller.dialog().BoardModified);

    controller.SetConnectionPin(0, "PORTA");
    EXPECT_TRUE(controller.dialog().BoardModified);
    // ForgetBoardChanges clears the flag, so the clock edit afterwards shows that it sets the flag
    // by itself.
    controller.ForgetBoardChanges();
    controller.SetEditText(SettingsField::Clock, "4000000");
    EXPECT_TRUE(controller.dialog().BoardModified);
}

TEST_F(SettingsTest, DeviceNameChoosesTheArmVariant)
{
    Create();
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for ARM"));
    EXPECT_EQ(controller.target().Architecture, _arARM);
    EXPECT_TRUE(controller.target().TouchPanel.DriveADirection.Listed);
    // A device name starting with STM switches the architecture to ARM_ST and lays the fields out
    // again for that variant.
    controller.SetComboText(SettingsField::Device, QStringLiteral("STM32F407VG"));
    EXPECT_EQ(controller.target().Architecture, _arARM_ST);
    EXPECT_FALSE(controller.target().TouchPanel.DriveADirection.Listed); // laid out again for ARM_ST
    EXPECT_EQ(Field(0), "GLCD_DataPort=GPIOE_ODR");
    controller.SetComboText(SettingsField::Device, QStringLiteral("LM4F120"));
    EXPECT_EQ(controller.target().Architecture, _arARM);
    // Whatever the compiler: the device name alone decides.
    ASSERT_TRUE(Select(SettingsField::Compiler, "quillC PRO for PIC"));
    controller.SetComboText(SettingsField::Device, QStringLiteral("STM32F107VC"));
    EXPECT_EQ(controller.target().Architecture, _arARM_ST);
    // Only a name beginning with STM counts.
    controller.SetComboText(SettingsField::Device, QStringLiteral("LM3S9B96"));
    controller.SetComboText(SettingsField::Device, QStringLiteral("XSTM32"));
    EXPECT_EQ(controller.target().Architecture, _arARM);
}

TEST_F(SettingsTest, TouchPanelAndCalibrationControls)
{
    Create(Fixture(QStringLiteral("boards")));
    // With the touch panel off, the channel, the A/D code box and every calibration control are
    // disabled.
    controller.SetChecked(SettingsField::TouchPanelEnabled, false);
    using F = SettingsField;
    for (const SettingsField field :
         {F::ReadXChannel, F::AdcInitCode, F::CalibrationGroup, F::PresetCalibration, F::CalibrationXMin})
        EXPECT_FALSE(controller.dialog().IsEnabled(field)) << int(field);
    // With the touch panel off, a preset board checks Preset but cannot open its edits.
    ASSERT_TRUE(Select(SettingsField::Board, "StBoard"));
    EXPECT_TRUE(controller.target().TouchPanel.Calibration.Preset);
    EXPECT_FALSE(controller.dialog().IsEnabled(SettingsField::CalibrationYMax));

    controller.SetChecked(SettingsField::TouchPanelEnabled, true);
    EXPECT_TRUE(controller.dialog().IsEnabled(SettingsField::CalibrationYMax));
    // Manual calibration clears Preset and disables both the preset group and its edits.
    controller.SetChecked(SettingsField::ManualCalibration, true);
    EXPECT_FALSE(controller.target().TouchPanel.Calibration.Preset);
    EXPECT_FALSE(controller.dialog().IsEnabled(SettingsField::PresetGroup));
    EXPECT_FALSE(controller.dialog().IsEnabled(SettingsField::CalibrationXMin));
}

TEST_F(SettingsTest, ControllerNameReadFromAProjectKeepsTheCatalogueSpelling)
{
    Create();
    // SetControllerName matches the catalogue without regard to case and stores the catalogue's
    // spelling. A name that is not in the catalogue is kept as given, with family 0.
    controller.SetControllerName(QStringLiteral("SPI_GLCD_KS0108"));
    EXPECT_EQ(controller.target().Controller, "SPI_Glcd_KS0108");
    EXPECT_EQ(controller.target().ControllerFamily(), 4);
    controller.SetControllerName(QStringLiteral("MY_OWN_LCD"));
    EXPECT_EQ(controller.target().Controller, "MY_OWN_LCD");
    EXPECT_EQ(controller.target().ControllerFamily(), 0);
    // On the Custom board the name selects its entry.
    controller.SetControllerName(QStringLiteral("ra6963"));
    // LoadCustomBoard selects the Custom board entry whose name matches the stored controller
    // name, ignoring case.
    controller.LoadCustomBoard();
    EXPECT_EQ(controller.target().ShownController, "RA6963");
}

TEST_F(SettingsTest, MissingControllersFileIsReported)
{
    // An empty path skips the board definitions, so Initialize cannot find the controllers file
    // and reports an error.
    Create(QString());
    ASSERT_FALSE(dialogs.fake.shown.isEmpty());
    const FakeDialogs::Shown& shown = dialogs.fake.shown.first();
    EXPECT_EQ(shown.kind, FakeDialogs::Kind::Error);
    EXPECT_EQ(shown.instruction, "Cannot find controllers file");
    EXPECT_EQ(shown.content, "Cannot find file with controllers descriptions.");
    // The detail names the expected path in the platform's native separators.
    EXPECT_EQ(shown.detail, "File \"" + QDir::toNativeSeparators(env.programBoards() + "/Controllers.xml") +
                                "\" does not exist. Back up your projects and reinstall the application.");
}

TEST_F(SettingsTest, CodeBoxTemplatesFollowLanguageAndArchitecture)
{
    Create();
    // Each case chooses a compiler and empties one code box, and the box then takes the template
    // for that language and architecture. The two C read templates differ only in the integer
    // types used for count and num.
    const struct {
        const char* compiler;
        SettingsField box;
        QStringList expected;
    } cases[] = {
        {"quillC PRO for PIC32",
         SettingsField::MediumReadCode,
         {"char* GLCD_Get_Data(unsigned long offset, unsigned long count, unsigned long *num) {",
          "  // Place your code here", "}"}},
        {"quillC PRO for PIC",
         SettingsField::MediumReadCode,
         {"char* GLCD_Get_Data(unsigned long offset, unsigned int count, unsigned int *num) {",
          "  // Place your code here", "}"}},
        {"quillPascal PRO for PIC32",
         SettingsField::MediumReadCode,
         {"function GLCD_Get_Data(offset: dword; count: dword; var num: dword): ^byte;", "  begin",
          "    // Place your code here", "  end;"}},
        {"quillBasic PRO for AVR",
         SettingsField::MediumReadCode,
         {"sub function GLCD_Get_Data(dim offset as longword, dim count as word; dim byref num as word) as ^byte",
          "  ' Place your code here", "end sub"}},
        {"quillPascal PRO for AVR", SettingsField::MediumDeclarations, {"// Place your global declarations here"}},
        {"quillBasic PRO for AVR", SettingsField::MediumDeclarations, {"' Place your global declarations here"}},
        {"quillBasic PRO for AVR",
         SettingsField::MediumInitCode,
         {"sub procedure Init_Ext_Mem()", "  ' Place your code here", "end sub"}},
        {"quillC PRO for AVR", SettingsField::AdcInitCode, {"void Init_ADC() {", "  // Place your code here", "}"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Select(SettingsField::Compiler, c.compiler));
        // An empty list counts as an edit of a visible field, so BoardModified is expected to be
        // set in every case.
        controller.SetCodeBoxLines(c.box, {});
        EXPECT_EQ(*controller.CodeBoxLines(c.box), c.expected) << c.compiler << " " << int(c.box);
        EXPECT_TRUE(controller.dialog().BoardModified);
    }
}

TEST_F(SettingsTest, ResourceStorageEnablesTheExternalMemoryControls)
{
    Create();
    EXPECT_FALSE(controller.dialog().IsEnabled(SettingsField::Medium));
    EXPECT_FALSE(controller.dialog().IsEnabled(SettingsField::JpegAsBmp));
    // External storage enables the medium's code boxes and the file system, but the JPEG option
    // stays disabled.
    controller.SetChecked(SettingsField::ResourcesExternal, true);
    EXPECT_TRUE(controller.target().Resources.External);
    EXPECT_TRUE(controller.dialog().IsEnabled(SettingsField::MediumReadCode));
    EXPECT_TRUE(controller.dialog().IsEnabled(SettingsField::FileSystem));
    EXPECT_FALSE(controller.dialog().IsEnabled(SettingsField::JpegAsBmp));
    // Choosing in-code storage clears External and disables the medium controls again.
    controller.SetChecked(SettingsField::ResourcesInCode, true);
    EXPECT_FALSE(controller.target().Resources.External);
    EXPECT_FALSE(controller.dialog().IsEnabled(SettingsField::MediumDeclarations));
    // filter keeps only the calls containing "resources". They must show one show call followed by
    // one hide call, in that order.
    EXPECT_EQ(recorder.calls.filter("resources"), QStringList({"show resources", "hide resources"}));
}

} // namespace
