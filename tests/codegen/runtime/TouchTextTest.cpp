// The touch routines as text: golden files per language, every routine closed, and the lines the
// rules single out (the click test, the pressed flag, the pointer casts, the owner-screen test).
#include "TouchTextSupport.h"

#include "codegen/runtime/PressRelease.h"
#include "codegen/runtime/TouchState.h"

using namespace pw;
using namespace pw::test;

namespace {

// Writes the variables first and then the five routines in a fixed order, so the goldens and the
// closure checks see the routines in exactly this sequence. Reordering these calls changes the
// text and breaks every golden comparison.
void WriteTouchRoutines(GeneratedFile& file, GeneratorState& g)
{
    WriteTouchVariables(file, g);
    WriteGetObject(file, g);
    WriteProcessTPPress(file, g);
    WriteProcessTPUp(file, g);
    WriteProcessTPDown(file, g);
    WriteCheckTP(file, g);
}

// The temporary directory lives only inside this call, but the file is read back before the
// directory goes away. The lines are joined with '\n' so callers can search across lines or split
// the text again.
QString TouchText(const TestProject& p)
{
    QTemporaryDir dir;
    return ReadLines(WriteTouchText(p, dir, WriteTouchRoutines)).join(u'\n');
}

} // namespace

TEST(TouchText, GoldenFilesOfTheThreeLanguages)
{
    struct Case {
        int language;
        bool staticSecond;
        const char* golden;
    };
    // One case per language: the C and Basic cases add the static Screen2 with its constant box,
    // and the middle case leaves it out. The golden names show that leaving it out yields the
    // pointer form rather than the id form.
    const Case cases[] = {
        {LanguageC, true, "touch_allkinds_id.c"},
        {2, false, "touch_allkinds_pointer.qpas"},
        {3, true, "touch_allkinds_id.qbas"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh project and its own temporary directory, so no case reads
        // another's out.txt.
        TestProject p(c.language, _arPIC);
        BuildTouchKindsProject(p, c.staticSecond);
        QTemporaryDir dir;
        const QString path = WriteTouchText(p, dir, WriteTouchRoutines);
        ExpectMatchesGolden(path, RuntimeGolden(c.golden));
        // The golden match alone would not catch a golden that is itself unbalanced, so closure is
        // checked on the written lines too.
        EXPECT_TRUE(RoutinesClosed(ReadLines(path), c.language)) << c.golden;
    }
}

// In the first loop the screen is not static and the button is not constant, so only the plain
// pointer form may appear. Languages 2 and 3 expect the same cast and owner text, while language 1
// has its own C spelling. TPointer must be absent everywhere.
TEST(TouchText, PointerFormAndOwnerScreenFollowTheProject)
{
    // Only RAM objects on RAM screens: a plain pointer and the owner screen's address.
    for (int language : {1, 2, 3}) {
        TestProject p(language, _arPIC);
        TMyScreen* s = p.AddScreen(QStringLiteral("Screen1"));
        p.Add<TDgrButton>(s, QStringLiteral("Button1"), false, QStringLiteral("B"));
        const QString text = TouchText(p);
        const char* cast = language == 1 ? "(void *)exec_button" : "TBytePtr(exec_button)";
        const char* owner = language == 1 ? "exec_button->OwnerScreen == CurrentScreen"
                                          : "exec_button^.OwnerScreenAddress = ^byte(CurrentScreen)";
        EXPECT_TRUE(text.contains(QLatin1String(cast))) << language;
        EXPECT_TRUE(text.contains(QLatin1String(owner))) << language;
        EXPECT_FALSE(text.contains(QLatin1String("TPointer"))) << language;
        EXPECT_TRUE(RoutinesClosed(text.split(u'\n'), language)) << language;
    }
    // A constant object and a static screen: the integer form and the screen identifier.
    for (int language : {1, 2, 3}) {
        // The second argument makes Screen1 static, and the constant CButton1 then forces the
        // integer form and OwnerScreenID. Neither pointer spelling may remain anywhere in the
        // text.
        TestProject p(language, _arPIC);
        TMyScreen* s = p.AddScreen(QStringLiteral("Screen1"), true);
        p.Add<TDgrButton>(s, QStringLiteral("CButton1"), true, QStringLiteral("B"));
        const QString text = TouchText(p);
        EXPECT_TRUE(text.contains(QLatin1String(language == 1 ? "(TPointer)exec_cbutton" : "TPointer(exec_cbutton)")))
            << language;
        EXPECT_TRUE(text.contains(QLatin1String("OwnerScreenID"))) << language;
        EXPECT_FALSE(text.contains(QLatin1String("void *"))) << language;
        EXPECT_FALSE(text.contains(QLatin1String("TBytePtr"))) << language;
    }
}

// A click needs the same address and the same kind: a constant and a RAM object may share an
// address where code and data memories are separate.
TEST(TouchText, AClickComparesTheKindAsWellAsTheAddress)
{
    struct Case {
        int language;
        const char* box;
        const char* check;
    };
    // Whole lines are compared, so the indentation is pinned as well; language 2 nests its test
    // deeper than the others. CBox1 sits beside Box1, so Box1's click still has to test the kind
    // next to the address.
    const Case cases[] = {
        {1, "        if ((PressedObject == (TPointer)exec_box) && (PressedObjectType == 6))",
         "        if ((PressedObject == (TPointer)exec_checkBox) && (PressedObjectType == 16)) {"},
        {2, "                if (PressedObject = TPointer(exec_box)) and (PressedObjectType = 6) then",
         "                if (PressedObject = TPointer(exec_checkBox)) and (PressedObjectType = 16) then"},
        {3, "        if (PressedObject = TPointer(exec_box)) and (PressedObjectType = 6) then",
         "        if (PressedObject = TPointer(exec_checkBox)) and (PressedObjectType = 16) then"},
    };
    for (const Case& c : cases) {
        TestProject p(c.language, _arPIC);
        TMyScreen* s = p.AddScreen(QStringLiteral("Screen1"));
        p.Add<TDgrBox>(s, QStringLiteral("Box1"));
        p.Add<TDgrBox>(s, QStringLiteral("CBox1"), true);
        p.Add<TDgrCheckBox>(s, QStringLiteral("CheckBox1"), false, QStringLiteral("X"));
        const QStringList lines = TouchText(p).split(u'\n');
        EXPECT_TRUE(lines.contains(QLatin1String(c.box))) << c.language;
        EXPECT_TRUE(lines.contains(QLatin1String(c.check))) << c.language;
    }
}

TEST(TouchText, PressedFlagIsClearedAfterThePressedLookIsDrawn)
{
    // Indexed by language - 1, so languages 1 to 3 take entries 0 to 2. Each entry carries that
    // language's assignment and indentation.
    const char* const expected[] = {"          object_pressed = 0;", "                  object_pressed := 0;",
                                    "          object_pressed = 0"};
    for (int language : {1, 2, 3}) {
        TestProject p(language, _arPIC);
        p.Add<TDgrButton>(p.AddScreen(QStringLiteral("Screen1")), QStringLiteral("Button1"), false,
                          QStringLiteral("B"));
        QTemporaryDir dir;
        const QStringList lines = ReadLines(WriteTouchText(p, dir, WriteProcessTPDown));
        // The optional semicolon lets one pattern match every language's call. ASSERT_GT stops the
        // test when the call is missing, because indexOf then gives -1. It also stops at index 0,
        // where draw - 1 would be out of range.
        const qsizetype draw = lines.indexOf(QRegularExpression(QStringLiteral("^ +DrawButton\\(exec_button\\);?$")));
        ASSERT_GT(draw, 0) << language;
        EXPECT_TRUE(lines[draw - 1].contains(QRegularExpression(QStringLiteral("object_pressed :?= 1")))) << language;
        // The flag must be set on the line just before the draw and cleared on the line just after
        // it.
        EXPECT_EQ(lines[draw + 1], QLatin1String(expected[language - 1])) << language;
    }
}

TEST(TouchText, LinesAndProgressBarsOnlyGiveEmptyDispatch)
{
    // Only kinds that are never touched are added, so no object-count test, inside test or kind
    // switch may be written. The routines must still come out closed.
    for (int language : {1, 2, 3}) {
        TestProject p(language, _arPIC);
        TMyScreen* s = p.AddScreen(QStringLiteral("Screen1"));
        p.Add<TDgrLine>(s, QStringLiteral("Line1"));
        p.Add<TDgrProgressBar>(s, QStringLiteral("ProgressBar1"));
        const QString text = TouchText(p);
        EXPECT_FALSE(text.contains(QLatin1String("_object_count =="))) << language;
        EXPECT_FALSE(text.contains(QLatin1String("_object_count = progress"))) << language;
        EXPECT_FALSE(text.contains(QLatin1String("IsInsideObject"))) << language;
        EXPECT_FALSE(text.contains(QLatin1String("switch"))) << language;
        EXPECT_FALSE(text.contains(QLatin1String("case PressedObjectType"))) << language;
        // The progress bar's variables are declared all the same.
        EXPECT_TRUE(text.contains(QLatin1String("exec_progress_bar"))) << language;
        EXPECT_TRUE(RoutinesClosed(text.split(u'\n'), language)) << language;
    }
}

TEST(TouchText, BasicPressLeavesCheckBoxesAndRadioButtonsAloneButDownResetsThem)
{
    // Only the Basic press routine is checked here: Press must not reset the check box, while Down
    // resets both the check box and the radio button. The exact spacing of the assignments is part
    // of the match.
    TestProject p(3, _arPIC);
    TMyScreen* s = p.AddScreen(QStringLiteral("Screen1"));
    p.Add<TDgrCheckBox>(s, QStringLiteral("CheckBox1"), false, QStringLiteral("X"));
    p.Add<TDgrRadioButton>(s, QStringLiteral("RadioButton1"), false, QStringLiteral("Y"));
    QTemporaryDir a, b;
    const QStringList press = ReadLines(WriteTouchText(p, a, WriteProcessTPPress));
    const QStringList down = ReadLines(WriteTouchText(p, b, WriteProcessTPDown));
    EXPECT_FALSE(press.contains(QLatin1String("  exec_checkBox      = 0")));
    EXPECT_TRUE(down.contains(QLatin1String("  exec_checkBox      = 0")));
    EXPECT_TRUE(down.contains(QLatin1String("  exec_radio_button     = 0")));
}

TEST(TouchText, TouchPanelOffWritesNoTouchRoutinesButTheVariables)
{
    for (int language : {1, 2, 3}) {
        TestProject p(language, _arPIC);
        // With the touch panel disabled, the driver routines must not name any of the five touch
        // routines, though Start_TP is still written. The substring check also covers names that
        // contain one another.
        p.Target.TouchPanel.Enabled = false;
        p.Add<TDgrBox>(p.AddScreen(QStringLiteral("Screen1")), QStringLiteral("Box1"));
        const QStringList lines = WriteWith(p, WriteDriverRoutines);
        const QString text = lines.join(u'\n');
        for (const char* routine : {"Get_Object", "Process_TP_Press", "Process_TP_Up", "Process_TP_Down", "Check_TP"})
            EXPECT_FALSE(text.contains(QLatin1String(routine))) << language << routine;
        EXPECT_TRUE(text.contains(QLatin1String("Start_TP"))) << language;
        QTemporaryDir dir;
        // Writing the touch variables directly still declares the objects' variables, whether or
        // not the panel is enabled.
        EXPECT_TRUE(
            ReadLines(WriteTouchText(p, dir, WriteTouchVariables)).join(u'\n').contains(QLatin1String("exec_box")))
            << language;
    }
}
