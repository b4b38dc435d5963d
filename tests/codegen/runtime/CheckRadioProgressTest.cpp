// Check box, radio button and progress bar routines: golden text per language, every routine
// closed, and the C routines run on the host (the check mark, the radio dot cleared whole, a
// progress bar at 50 %, partial updates equal to full drawings, an empty range, a position out
// of range).
#include "RuntimeRunSupport.h"

#include "codegen/runtime/CheckRadioProgress.h"

using namespace pw;
using namespace pw::test;

namespace {

// Both writers go into one file, the trailing-space routine first; the golden files and the runs
// below all use this file.
void WriteAll(GeneratedFile& file, GeneratorState& g)
{
    WriteDeleteTrailingSpaces(file, g);
    WriteCheckRadioProgressRoutines(file, g);
}

} // namespace

TEST(CheckRadioProgress, GoldenTextOfTheThreeLanguages)
{
    struct Case {
        int language;
        TArchitecture arch;
        const char* controller;
        const char* golden;
    };
    const Case cases[] = {
        {LanguageC, _arPIC, "KS0108", "checkradioprogress_ks0108_pic.c"},
        {2, _arDsPIC, "S1D13700", "checkradioprogress_s1d13700_dspic.qpas"},
        {3, _arAVR, "SPI_Glcd_KS0108", "checkradioprogress_spiglcd_avr.qbas"},
    };
    for (const Case& c : cases) {
        TestProject p(c.language, c.arch, c.controller, 240, 128);
        TMyScreen* s = p.AddScreen("Screen1");
        p.Add<TDgrCheckBox>(s, "CheckBox1", true, "Check");
        p.Add<TDgrRadioButton>(s, "RadioButton1", false, "Radio");
        p.Add<TDgrProgressBar>(s, "ProgressBar1");
        ExpectWriterGolden(p, WriteAll, c.golden);
    }
}

// Only WriteCheckRadioProgressRoutines is called here, and the project holds just a radio button,
// so no check box or progress bar routine may appear.
TEST(CheckRadioProgress, OnlyTheKindsInUse)
{
    TestProject p(LanguageC, _arPIC);
    TMyScreen* s = p.AddScreen("Screen1");
    p.Add<TDgrRadioButton>(s, "RadioButton1", false, "R");
    const QString text = WriteWith(p, WriteCheckRadioProgressRoutines).join(u'\n');
    EXPECT_TRUE(text.contains("void DrawRadioButton(TRadioButton *ARadioButton) {"));
    EXPECT_FALSE(text.contains("DrawCheckBox"));
    EXPECT_FALSE(text.contains("ProgressBar"));
}

TEST(CheckRadioProgressRun, CheckMarkAndRadioDotComeAndGoWhole)
{
    TestProject p(LanguageC, _arPIC);
    TMyScreen* s = p.AddScreen("Screen1");
    // CheckBox1 has square corners and its caption on the left, and it is the box the last pixel
    // checks read; CheckBox2 has its text aligned right, so the mark is tried in both layouts.
    auto* opaque = p.Add<TDgrCheckBox>(s, "CheckBox1", false, "Opaque");
    opaque->SetBounds(0, 0, 60, 12);
    opaque->Rounded = false;
    opaque->SetTransparentKeepingGradient(true);
    auto* right = p.Add<TDgrCheckBox>(s, "CheckBox2", false, "Right");
    right->SetBounds(64, 0, 60, 12);
    right->SetTextAlign(_taRight);
    // Four radio buttons 28 wide at columns 0, 30, 60 and 90 on row 20, with heights 7, 11, 15 and
    // 19, so setting and clearing the dot is tried at four sizes.
    for (int i = 0; i < 4; ++i)
        p.Add<TDgrRadioButton>(s, QStringLiteral("RadioButton%1").arg(i + 1), false, "R")
            ->SetBounds(i * 30, 20, 28, 7 + i * 4);
    // Everything is drawn unchecked, the display is snapshot, all are checked and drawn, compared,
    // written to checked.pbm, then unchecked, drawn and compared again with the same snapshot.
    QStringList body{"CheckBox1.Checked = 0; CheckBox2.Checked = 0;",
                     "DrawCheckBox(&CheckBox1); DrawCheckBox(&CheckBox2);"};
    for (int i = 1; i <= 4; ++i)
        body << QStringLiteral("RadioButton%1.Checked = 0; DrawRadioButton(&RadioButton%1);").arg(i);
    body << "pw_harness_snapshot();"
         << "CheckBox1.Checked = 1; CheckBox2.Checked = 1; DrawCheckBox(&CheckBox1); DrawCheckBox(&CheckBox2);";
    for (int i = 1; i <= 4; ++i)
        body << QStringLiteral("RadioButton%1.Checked = 1; DrawRadioButton(&RadioButton%1);").arg(i);
    body << "pw_harness_compare(\"checked\");"
         << "pw_target_write_pbm(\"checked.pbm\");";
    body << "CheckBox1.Checked = 0; CheckBox2.Checked = 0; DrawCheckBox(&CheckBox1); DrawCheckBox(&CheckBox2);";
    for (int i = 1; i <= 4; ++i)
        body << QStringLiteral("RadioButton%1.Checked = 0; DrawRadioButton(&RadioButton%1);").arg(i);
    body << "pw_harness_compare(\"unchecked\");";
    const TargetRunResult run = RunDrawRoutines(p, WriteAll, body, 128, 64, QStringLiteral("checkradio_unchecked"));
    ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join('\n').toStdString();
    // "checked same" would mean that checking left the display unchanged, that is, no mark or dot
    // was drawn.
    EXPECT_FALSE(run.calls.contains("NOTE checked same"));
    // Unchecking restores the unchecked look exactly: no part of a mark or a dot stays behind.
    EXPECT_TRUE(run.calls.contains("NOTE unchecked same")) << run.calls.filter("NOTE").join('\n').toStdString();
    // The opaque square box: outline drawn, inside clear.
    EXPECT_TRUE(run.pixel(0, 0));
    EXPECT_TRUE(run.pixel(12, 11));
    EXPECT_FALSE(run.pixel(6, 6));
}

TEST(CheckRadioProgressRun, CheckedOpaqueBoxShowsItsMark)
{
    TestProject p(LanguageC, _arPIC);
    TMyScreen* s = p.AddScreen("Screen1");
    auto* box = p.Add<TDgrCheckBox>(s, "CheckBox1", false, "Ok");
    box->SetBounds(2, 2, 50, 22);
    box->Rounded = false;
    box->SetTransparentKeepingGradient(true);
    const TargetRunResult run = RunDrawRoutines(p, WriteAll, {"CheckBox1.Checked = 1; DrawCheckBox(&CheckBox1);"}, 128,
                                                64, QStringLiteral("checkbox_checked"));
    ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join('\n').toStdString();
    // h = 20: the mark runs from (L + 5, T + 11) down to (L + 10, T + 16) and up to (L + 16, T + 5).
    EXPECT_TRUE(run.pixel(2 + 5, 2 + 11)) << run.art(0, 0, 30, 26).toStdString();
    EXPECT_TRUE(run.pixel(2 + 10, 2 + 16));
    EXPECT_TRUE(run.pixel(2 + 16, 2 + 5));
    // (L + 5, T + 5) lies above where the mark starts and off its lines, so it must stay clear.
    EXPECT_FALSE(run.pixel(2 + 5, 2 + 5));
}

TEST(CheckRadioProgressRun, ProgressBarAtHalfAndPartialUpdatesEqualFullDrawings)
{
    TestProject p(LanguageC, _arPIC);
    TMyScreen* s = p.AddScreen("Screen1");
    auto* square = p.Add<TDgrProgressBar>(s, "ProgressBar1");
    // ProgressBar1 has square corners and shows no position text; ProgressBar2 keeps the defaults;
    // ProgressBar3 runs to 1000 and shows the number instead of a percentage.
    square->SetBounds(4, 4, 100, 12);
    square->Rounded = false;
    square->SetShowPosition(false);
    auto* rounded = p.Add<TDgrProgressBar>(s, "ProgressBar2");
    rounded->SetBounds(4, 24, 100, 14);
    auto* number = p.Add<TDgrProgressBar>(s, "ProgressBar3");
    number->SetBounds(4, 44, 100, 14);
    number->Rounded = false;
    number->SetShowPercentage(false);
    number->SetMaxPos(1000);
    QStringList body{"ProgressBar1.Position = 50; ProgressBar2.Position = 50; ProgressBar3.Position = 500;",
                     "DrawProgressBar(&ProgressBar1); DrawProgressBar(&ProgressBar2); DrawProgressBar(&ProgressBar3);",
                     "pw_target_write_pbm(\"half.pbm\");"};
    // Each step: the partial update from the previous position, compared with a full drawing.
    const int steps[] = {80, 10, 0, 100, 37, 36, 100, 0};
    for (int step : steps) {
        // ProgressBar3 gets ten times the step, for example 370 for 37, so it stays at the same
        // fraction of its maximum of 1000 as the other two bars.
        body << QStringLiteral("ProgressBar1.Position = %1; ProgressBar2.Position = %1; ProgressBar3.Position = %2;")
                    .arg(step)
                    .arg(step * 10)
             << "UpdatePBPosition(&ProgressBar1); UpdatePBPosition(&ProgressBar2); UpdatePBPosition(&ProgressBar3);"
             << "pw_harness_snapshot();"
             << "DrawProgressBar(&ProgressBar1); DrawProgressBar(&ProgressBar2); DrawProgressBar(&ProgressBar3);"
             << QStringLiteral("pw_harness_compare(\"update to %1\");").arg(step);
    }
    // The last step was 0, so the bars are brought back to half by a partial update alone, and the
    // pixel checks read what UpdatePBPosition leaves.
    body << "ProgressBar1.Position = 50; ProgressBar2.Position = 50; ProgressBar3.Position = 500;"
         << "UpdatePBPosition(&ProgressBar1); UpdatePBPosition(&ProgressBar2); UpdatePBPosition(&ProgressBar3);";
    const TargetRunResult run = RunDrawRoutines(p, WriteAll, body, 128, 64, QStringLiteral("progress_half"));
    ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join('\n').toStdString();
    for (int step : steps)
        EXPECT_TRUE(run.calls.contains(QStringLiteral("NOTE update to %1 same").arg(step)))
            << run.calls.filter("NOTE").join('\n').toStdString();
    // The square bar at 50 %: filled from Left to Left + 50, the rest of the inside clear.
    EXPECT_EQ(run.countPixels(4, 4, 54, 16), 51 * 13) << run.art(0, 0, 110, 18).toStdString();
    EXPECT_EQ(run.countPixels(55, 5, 103, 15), 0);
    // Column 104 is Left + Width, the right edge of the frame.
    EXPECT_TRUE(run.pixel(104, 10));
    // Either the exact text call or any other call quoting "50%" passes, so the caption's position
    // is not fixed by this check.
    EXPECT_TRUE(run.calls.contains("Glcd_Write_Text_Adv(\"50%\", 46, 28)") || !run.calls.filter("\"50%\"").isEmpty());
    // ProgressBar3 shows its position as a number, so some call must quote 500.
    EXPECT_FALSE(run.calls.filter("\"500\"").isEmpty());
}

TEST(CheckRadioProgressRun, EmptyRangeAndPositionsOutsideTheRange)
{
    TestProject p(LanguageC, _arPIC);
    TMyScreen* s = p.AddScreen("Screen1");
    p.Add<TDgrProgressBar>(s, "ProgressBar1")->SetBounds(4, 4, 100, 14);
    // Min equal to Max gives an empty range, whose caption reads 0%; 250 in 0 to 100 is clamped to
    // 100 by UpdatePBPosition; 3 under a Min of 10 is clamped to 10 by DrawProgressBar, and its
    // caption reads 0%.
    const TargetRunResult run = RunDrawRoutines(
        p, WriteAll,
        {"ProgressBar1.Min = 20; ProgressBar1.Max = 20; ProgressBar1.Position = 20; DrawProgressBar(&ProgressBar1);",
         "pw_target_note(ProgressBar1.Caption);",
         "ProgressBar1.Min = 0; ProgressBar1.Max = 100; ProgressBar1.Position = 250; UpdatePBPosition(&ProgressBar1);",
         "pw_target_note(ProgressBar1.Caption);", "if (ProgressBar1.Position == 100) pw_target_note(\"clamped high\");",
         "ProgressBar1.Min = 10; ProgressBar1.Position = 3; DrawProgressBar(&ProgressBar1);",
         "pw_target_note(ProgressBar1.Caption);", "if (ProgressBar1.Position == 10) pw_target_note(\"clamped low\");"});
    ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join('\n').toStdString();
    const QStringList notes = run.calls.filter("NOTE");
    // The three captions and the two clamp notes must come in exactly this order, with none
    // missing and none extra.
    EXPECT_EQ(notes, QStringList({"NOTE 0%", "NOTE 100%", "NOTE clamped high", "NOTE 0%", "NOTE clamped low"}));
}
