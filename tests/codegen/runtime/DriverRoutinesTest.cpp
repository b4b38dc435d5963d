// The driver routines as text: golden files per language, the routine order, the screen routines
// and the accessors, and the structural check that every routine is closed.
#include "RuntimeTestSupport.h"
#include "TouchTextSupport.h"

#include "codegen/runtime/ObjectAccessors.h"
#include "codegen/runtime/ShapeDrawing.h"

using namespace pw;
using namespace pw::test;

namespace {

// Runs WriteWith with a writer that emits nothing, only so that g is filled from the project. It
// then writes the driver routines on their own into a temporary file and compares that file with
// the golden file named by the caller.
void ExpectGolden(const TestProject& p, const QString& golden)
{
    QTemporaryDir dir;
    GeneratorState g;
    WriteWith(
        p, [](GeneratedFile&, GeneratorState&) {}, &g);
    const QString path = dir.filePath("driver.txt");
    GeneratedFile file(path);
    WriteDriverRoutines(file, g);
    file.Close();
    ExpectMatchesGolden(path, RuntimeGolden(golden));
    const QStringList lines = ReadLines(path);
    // Language 1 output is checked routine by routine with RoutinesClosed; the other languages are
    // checked as a whole unit with UnitClosed.
    EXPECT_TRUE(g.Language() == 1 ? RoutinesClosed(lines, 1) : UnitClosed(lines, g.Language())) << golden.toStdString();
}

} // namespace

TEST(DriverRoutines, GoldenFilesOfTheThreeLanguages)
{
    // Each case pairs a language and architecture with a controller name, the staticSecond flag
    // passed to BuildShapesProject, and the golden file the output must match.
    struct Case {
        int language;
        TArchitecture arch;
        const char* controller;
        bool staticSecond;
        const char* golden;
    };
    const Case cases[] = {
        {LanguageC, _arPIC, "KS0108", true, "shapes_ks0108_pic.c"},
        {LanguageC, _arPIC32, "T6963C", false, "shapes_t6963c_pic32_pointer.c"},
        {2, _arDsPIC, "S1D13700", true, "shapes_s1d13700_dspic.qpas"},
        {3, _arAVR, "SPI_Glcd_KS0108", true, "shapes_spiglcd_avr.qbas"},
    };
    for (const Case& c : cases) {
        // Every case uses a 240 by 128 display, so the goldens differ only by language,
        // architecture, controller and staticSecond.
        TestProject p(c.language, c.arch, c.controller, 240, 128);
        BuildShapesProject(p, c.staticSecond);
        ExpectGolden(p, c.golden);
    }
}

TEST(DriverRoutines, OrderAndScreenAccessPrefix)
{
    // Covers all six combinations of language and staticSecond. The order checks compare the first
    // occurrence of each routine's name in the joined text.
    for (int language : {1, 2, 3}) {
        for (bool staticSecond : {false, true}) {
            TestProject p(language, _arPIC);
            BuildShapesProject(p, staticSecond);
            GeneratorState g;
            const QStringList lines = WriteWith(p, WriteDriverRoutines, &g);
            const QString text = lines.join(u'\n');
            const auto at = [&](const char* what) { return text.indexOf(QLatin1String(what)); };
            EXPECT_LT(at("IsInsideObject"), at("DrawLabel("));
            EXPECT_LT(at("DrawLabel("), at("DrawCLabel("));
            EXPECT_LT(at("DrawCLabel("), at("DrawImage("));
            EXPECT_LT(at("DrawImage("), at("DrawCircle("));
            EXPECT_LT(at("DrawCCircle("), at("DrawBox("));
            EXPECT_LT(at("DrawCBox("), at("DrawRoundBox("));
            EXPECT_LT(at("DrawRoundBox("), at("DrawLine("));
            // SetCurrentMyScreenByIndex is written only when staticSecond is set, the same
            // condition that picks the "CurrentMyScreen." prefix below.
            EXPECT_EQ(text.contains("SetCurrentMyScreenByIndex"), staticSecond);
            EXPECT_LT(at("DrawCLine("), at("DrawScreen("));
            // With staticSecond set, every language uses "CurrentMyScreen.". Otherwise C uses "->"
            // and languages 2 and 3 use "^.". For example, language 2 with staticSecond false
            // gives "CurrentScreen^.", so the loop must read "while (order <
            // CurrentScreen^.ObjectsCount)".
            const QString expected =
                staticSecond ? "CurrentMyScreen." : (language == 1 ? "CurrentScreen->" : "CurrentScreen^.");
            EXPECT_EQ(g.ScreenAccessPrefix, expected);
            EXPECT_TRUE(text.contains("while (order < " + expected + "ObjectsCount)"));
            EXPECT_TRUE(language == 1 ? RoutinesClosed(lines, 1) : UnitClosed(lines, language))
                << language << staticSecond;
        }
    }
}

TEST(DriverRoutines, SetCurrentMyScreenWithoutRamScreensHasNoElseBranch)
{
    for (int language : {1, 2, 3}) {
        TestProject p(language, _arPIC);
        TMyScreen* s = p.AddScreen("Only", true);
        p.Add<TDgrBox>(s, "Box1", true);
        const QStringList lines = WriteWith(p, WriteSetCurrentMyScreenByIndex);
        const QString text = lines.join(u'\n');
        // With only the one screen added with true, the routine must mention no DScreens and have
        // no else branch, yet still refer to CBoxes.
        EXPECT_FALSE(text.contains("DScreens")) << language;
        EXPECT_FALSE(text.contains("else")) << language;
        EXPECT_TRUE(text.contains("CBoxes")) << language;
        EXPECT_TRUE(RoutinesClosed(lines, language)) << language;
    }
    TestProject c(LanguageC, _arPIC);
    c.AddScreen("Only", true);
    // mid(1) drops the first output line, which for WriteDrawScreen below is empty. The routine
    // clears CurrentMyScreen, then acts only when bit 0x8000 is set: 0x8001 becomes index 1, whose
    // ObjectsCount is copied from CScreens.
    EXPECT_EQ(WriteWith(c, WriteSetCurrentMyScreenByIndex).mid(1),
              QStringList({"void SetCurrentMyScreenByIndex(unsigned aScreenID){",
                           "  memset(&CurrentMyScreen, 0, sizeof(CurrentMyScreen));", "  if (aScreenID & 0x8000){",
                           "    aScreenID ^= 0x8000;",
                           "    CurrentMyScreen.ObjectsCount =  CScreens[aScreenID]->ObjectsCount;", "  }", "}"}));
}

TEST(DriverRoutines, DrawScreenOfAProjectWithoutObjectsAndOfFamilyNone)
{
    // The "Custom" controller and a screen without objects still give the full frame.
    // object_pressed and order are reset and CurrentScreen is set before the while loop, whose
    // body is then empty.
    TestProject p(LanguageC, _arPIC, "Custom");
    p.AddScreen("Empty");
    const QStringList lines = WriteWith(p, WriteDrawScreen);
    EXPECT_EQ(lines, QStringList({"", "void DrawScreen(TScreen *aScreen) {", " int order;", "", "  object_pressed = 0;",
                                  "  order = 0;", "  CurrentScreen = aScreen;", "", "",
                                  "  while (order < CurrentScreen->ObjectsCount) {", "  }", "}"}));
}

TEST(ObjectAccessors, HitTestAndAccessorsPerLanguage)
{
    TestProject c(LanguageC, _arPIC);
    TMyScreen* s = c.AddScreen("S");
    c.Add<TDgrButton>(s, "B", true, "x");
    c.Add<TDgrCheckBox>(s, "K", false, "x");
    c.Add<TDgrRadioButton>(s, "R", false, "x");
    QStringList lines = WriteWith(c, WriteIsInsideObject);
    // The hit test cannot wrap round: X - Left < Width, never Left + Width - 1.
    EXPECT_TRUE(lines.contains("  if ( (Left<= X) && (X - Left < Width) &&"));
    EXPECT_FALSE(lines.join(u'\n').contains("Width - 1"));
    // Only the C-prefixed accessor is expected for the button added with true; the exact columns
    // checked below pin the padding of each #define.
    EXPECT_TRUE(lines.contains("#define GetCButton(index)             CurrentScreen->CButtons[index]"));
    EXPECT_EQ(lines.filter("#define GetCheckBox(index)").first().indexOf("CurrentScreen"), 37);
    EXPECT_EQ(lines.filter("#define GetRadioButton(index)").first().indexOf("CurrentScreen"), 40);
    EXPECT_FALSE(lines.join(u'\n').contains("GetButton"));

    // In Pascal on AVR, the button is on the second screen and added with false. Its accessor
    // steps objPtr from CurrentMyScreen.Buttons by index.
    TestProject pas(2, _arAVR);
    pas.AddScreen("S", true);
    pas.Add<TDgrButton>(pas.AddScreen("R"), "B", false, "x");
    lines = WriteWith(pas, WriteIsInsideObject);
    EXPECT_TRUE(lines.contains("var objPtr : ^ const code far ^TButton;"));
    EXPECT_TRUE(lines.contains("    objPtr := CurrentMyScreen.Buttons + index;"));
    EXPECT_TRUE(RoutinesClosed(lines, 2));

    TestProject bas(3, _arPIC);
    bas.Add<TDgrBox>(bas.AddScreen("S"), "B", false);
    lines = WriteWith(bas, WriteIsInsideObject);
    // Basic writes Left_ for the field but keeps the same non-wrapping X - Left_ < Width test.
    EXPECT_TRUE(lines.contains("  if ( (Left_<= X) and (X - Left_ < Width) and"));
    EXPECT_TRUE(RoutinesClosed(lines, 3));
}

TEST(ShapeDrawing, FormsAndControllerNames)
{
    // With only boxes and labels added with true, only DrawCBox is written. Its drawing calls and
    // the label text call carry the T6963C controller prefix.
    TestProject only(LanguageC, _arPIC, "T6963C", 240, 128);
    TMyScreen* s = only.AddScreen("S");
    only.Add<TDgrBox>(s, "B", true);
    only.Add<TDgrLabel>(s, "L", true, "x");
    QString text = WriteWith(only, WriteDriverRoutines).join(u'\n');
    EXPECT_TRUE(text.contains("void DrawCBox(TCBox *ABox) {"));
    EXPECT_FALSE(text.contains("void DrawBox("));
    EXPECT_TRUE(text.contains("T6963C_rectangle(ABox->Left, ABox->Top,"));
    EXPECT_TRUE(text.contains("T6963C_box(ABox->Left, ABox->Top,"));
    EXPECT_TRUE(text.contains("T6963C_Write_Const_Text_Adv(ALabel->Caption, ALabel->Left, ALabel->Top);"));

    // On PIC32, ARM and ARM_ST, the label routine calls Glcd_Write_Text_Adv even for a label added
    // with true.
    for (TArchitecture arch : {_arPIC32, _arARM, _arARM_ST}) {
        TestProject arm(LanguageC, arch);
        arm.Add<TDgrLabel>(arm.AddScreen("S"), "L", true, "x");
        text = WriteWith(arm, WriteDrawLabels).join(u'\n');
        EXPECT_TRUE(text.contains("Glcd_Write_Text_Adv(ALabel->Caption")) << arch;
    }
}
