// The button draw routines: golden text per language, every routine closed, and the C routines
// run on the host against the display emulation (frames at the display's edges, oversized
// captions, the pressed look and its exact undoing).
#include "RuntimeRunSupport.h"

#include "codegen/runtime/ButtonDrawing.h"

using namespace pw;
using namespace pw::test;

namespace {

// Every button kind in both forms.
void BuildButtonsProject(TestProject& p)
{
    // Each of the three kinds appears once with the flag false and once with it true, so every
    // writer has both of its forms to write; the later test shows the true flag selecting the "C"
    // routine, DrawCRoundButton.
    TMyScreen* s = p.AddScreen("Screen1");
    p.Add<TDgrButton>(s, "Button1", false, "Ok");
    p.Add<TDgrButton>(s, "Button2", true, "Const");
    p.Add<TDgrButtonRound>(s, "ButtonRound1", false, "Round");
    p.Add<TDgrButtonRound>(s, "ButtonRound2", true, "CRound");
    p.Add<TDgrCircleButton>(s, "CircleButton1", false, "C");
    p.Add<TDgrCircleButton>(s, "CircleButton2", true, "CC");
}

// The plain and round routines come first and the circle routines after them, in one file; the
// golden files hold that order.
void WriteAllButtons(GeneratedFile& file, GeneratorState& g)
{
    WriteButtonRoutines(file, g);
    WriteDrawCircleButtons(file, g);
}

} // namespace

TEST(ButtonDrawing, GoldenTextOfTheThreeLanguages)
{
    struct Case {
        int language;
        TArchitecture arch;
        const char* controller;
        const char* golden;
    };
    // All three cases build the same project on a 240 by 128 display and differ only in language,
    // architecture, controller and golden file.
    const Case cases[] = {
        {LanguageC, _arPIC, "KS0108", "buttons_ks0108_pic.c"},
        {2, _arDsPIC, "T6963C", "buttons_t6963c_dspic.qpas"},
        {3, _arAVR, "SPI_Glcd_KS0108", "buttons_spiglcd_avr.qbas"},
    };
    for (const Case& c : cases) {
        TestProject p(c.language, c.arch, c.controller, 240, 128);
        BuildButtonsProject(p);
        ExpectWriterGolden(p, WriteAllButtons, c.golden);
    }
}

TEST(ButtonDrawing, OnlyTheFormsInUseInOrder)
{
    // There is a round button with the flag true and a plain button with it false, and no circle
    // button, so no circle routine may be written.
    TestProject p(LanguageC, _arPIC32);
    TMyScreen* s = p.AddScreen("Screen1");
    p.Add<TDgrButtonRound>(s, "ButtonRound1", true, "A");
    p.Add<TDgrButton>(s, "Button1", false, "B");
    const QString text = WriteWith(p, WriteAllButtons).join(u'\n');
    EXPECT_TRUE(text.contains("void DrawButton(TButton *Abutton) {"));
    EXPECT_FALSE(text.contains("DrawCButton"));
    EXPECT_FALSE(text.contains("void DrawRoundButton("));
    // The round button was added first, yet DrawButton must come before DrawCRoundButton, so the
    // routines follow a fixed order and not the order of the objects.
    EXPECT_LT(text.indexOf("DrawButton("), text.indexOf("DrawCRoundButton("));
    EXPECT_FALSE(text.contains("DrawCircleButton"));
    // PIC32 has one text routine for both forms.
    EXPECT_FALSE(text.contains("Const_"));
}

TEST(ButtonDrawingRun, FramesAtTheDisplayEdgeAndOversizedCaptionsStayOnTheDisplay)
{
    TestProject p(LanguageC, _arPIC);
    TMyScreen* s = p.AddScreen("Screen1");
    // Each object starts at column 0 or row 0 and has a caption wider than itself, so the routines
    // must keep frames and text inside the display at its top and left edges.
    p.Add<TDgrButton>(s, "Button1", false, "Wider than it")->SetBounds(0, 0, 30, 8);
    p.Add<TDgrButtonRound>(s, "ButtonRound1", true, "Wide caption here")->SetBounds(0, 30, 20, 16);
    p.Add<TDgrCircleButton>(s, "CircleButton1", false, "Wide caption")->SetBounds(40, 0, 11, 11);
    // Every object is drawn pressed and then normally; the test passes only if the run builds,
    // runs and reports no errors.
    const TargetRunResult run =
        RunDrawRoutines(p, WriteAllButtons,
                        {"object_pressed = 1; DrawButton(&Button1);", "DrawButton(&Button1);",
                         "object_pressed = 1; DrawCRoundButton(&ButtonRound1);", "DrawCRoundButton(&ButtonRound1);",
                         "object_pressed = 1; DrawCircleButton(&CircleButton1);", "DrawCircleButton(&CircleButton1);"});
    ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join('\n').toStdString();
}

TEST(ButtonDrawingRun, PressedLookAndItsExactUndoing)
{
    TestProject p(LanguageC, _arPIC);
    TMyScreen* s = p.AddScreen("Screen1");
    p.Add<TDgrButton>(s, "Button1", false, "Ok")->SetBounds(10, 10, 40, 20);
    p.Add<TDgrButtonRound>(s, "ButtonRound1", false, "R")->SetBounds(60, 10, 30, 20);
    p.Add<TDgrCircleButton>(s, "CircleButton1", false, "C")->SetBounds(100, 10, 21, 21);
    // The steps draw all three, snapshot the display, draw each pressed, then draw all normally
    // again; pw_harness_compare notes "restored same" only if the display then equals the
    // snapshot, so the pressed look must be undone pixel for pixel on a 160 by 64 display.
    const TargetRunResult run = RunDrawRoutines(
        p, WriteAllButtons,
        {"DrawButton(&Button1); DrawRoundButton(&ButtonRound1); DrawCircleButton(&CircleButton1);",
         "pw_harness_snapshot();",
         // The pressed look of each, drawn once per request.
         "object_pressed = 1; DrawButton(&Button1);", "if (object_pressed != 0) pw_target_note(\"flag kept\");",
         "if (pw_target_pixel(9, 9) && pw_target_pixel(50, 30) && !pw_target_pixel(10, 10)) pw_target_note(\"button "
         "pressed\");",
         "object_pressed = 1; DrawRoundButton(&ButtonRound1);", "object_pressed = 1; DrawCircleButton(&CircleButton1);",
         "DrawButton(&Button1); DrawRoundButton(&ButtonRound1); DrawCircleButton(&CircleButton1);",
         "pw_harness_compare(\"restored\");"},
        160, 64, QStringLiteral("buttons"));
    ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join('\n').toStdString();
    // Button1 at (10,10), 40 by 20, has its frame from column 10 to 49 and row 10 to 29; pressed,
    // the pixels just outside its corners, (9,9) and (50,30), are set and the corner (10,10) is
    // cleared.
    EXPECT_TRUE(run.calls.contains("NOTE button pressed")) << run.art(0, 0, 60, 40).toStdString();
    // The note appears if object_pressed is still set after DrawButton, so the routine must reset
    // the flag, or the next draw would show the button pressed again.
    EXPECT_FALSE(run.calls.contains("NOTE flag kept"));
    EXPECT_TRUE(run.calls.contains("NOTE restored same")) << run.calls.filter("NOTE").join('\n').toStdString();
    // Normal look: the frame around is clear, the face drawn with a clear line one pixel inside.
    EXPECT_FALSE(run.pixel(9, 9));
    EXPECT_TRUE(run.pixel(10, 10));
    EXPECT_FALSE(run.pixel(11, 11));
    // (12,12) is two pixels in, on the face past the clear line at (11,11); (48,28) is that clear
    // line at the opposite corner.
    EXPECT_TRUE(run.pixel(12, 12));
    EXPECT_TRUE(run.pixel(49, 29));
    EXPECT_FALSE(run.pixel(48, 28));
}
