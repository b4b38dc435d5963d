// The whole generated C program built against the target emulation and run with pen scripts: the
// start screen drawn by Start_TP, the event routines the touch runtime calls for each pen script,
// the check box toggle, and the pressed flag of an invisible button.
#include "TouchRunSupport.h"

using namespace pw;
using namespace pw::test;

namespace {

// Screen1 (the start screen) of a 128 x 64 display:
//   Box1      (10,10) 30 x 20, RAM, every handler
//   BoxTop    (30,15) 20 x 10, over Box1's right part (constant when asked), Down/Up/Click
//   Inactive  (12,12) 6 x 6, over Box1 but not active
//   Circle1   (70,2) radius 10, Click
//   CheckBox1 (70,40) 50 x 12, Up/Click
//   Hidden    (0,32) 20 x 8, an invisible but active button with its pressed look, Down
//   Shown     (25,32) 30 x 12, a visible button
//   Line1     (0,60)-(60,60)
// With staticSecond a static Screen2 makes screens addressed by identifier.
void BuildTouchProject(GeneratedProgram& gp, bool constantTop, bool staticSecond)
{
    TestProject& p = gp.P;
    TMyScreen* s = p.AddScreen(QStringLiteral("Screen1"));
    s->StartScreen = true;
    auto* box = p.Add<TDgrBox>(s, QStringLiteral("Box1"));
    box->SetBounds(10, 10, 30, 20);
    box->OnPress = QStringLiteral("Box1Press");
    box->OnDown = QStringLiteral("Box1Down");
    box->OnUp = QStringLiteral("Box1Up");
    box->OnClick = QStringLiteral("Box1Click");
    auto* top = p.Add<TDgrBox>(s, QStringLiteral("BoxTop"), constantTop);
    top->SetBounds(30, 15, 20, 10);
    top->OnDown = QStringLiteral("TopDown");
    top->OnUp = QStringLiteral("TopUp");
    top->OnClick = QStringLiteral("TopClick");
    auto* inactive = p.Add<TDgrBox>(s, QStringLiteral("Inactive"));
    inactive->SetBounds(12, 12, 6, 6);
    inactive->SetIsActive(false);
    inactive->OnDown = QStringLiteral("InactiveDown");
    inactive->OnClick = QStringLiteral("InactiveClick");
    auto* circle = p.Add<TDgrCircle>(s, QStringLiteral("Circle1"));
    circle->SetBounds(70, 2, 20, 20);
    circle->OnClick = QStringLiteral("Circle1Click");
    auto* check = p.Add<TDgrCheckBox>(s, QStringLiteral("CheckBox1"), false, QStringLiteral("Ok"));
    check->SetBounds(70, 40, 50, 12);
    check->Checked = false;
    check->OnUp = QStringLiteral("CheckUp");
    check->OnClick = QStringLiteral("CheckClick");
    auto* hidden = p.Add<TDgrButton>(s, QStringLiteral("Hidden"), false, QStringLiteral("H"));
    hidden->SetBounds(0, 32, 20, 8);
    hidden->SetIsVisible(false);
    hidden->OnDown = QStringLiteral("HiddenDown");
    p.Add<TDgrButton>(s, QStringLiteral("Shown"), false, QStringLiteral("S"))->SetBounds(25, 32, 30, 12);
    auto* line = p.Add<TDgrLine>(s, QStringLiteral("Line1"));
    line->SetFirstPoint({0, 60});
    line->SetSecondPoint({60, 60});
    if (staticSecond)
        p.Add<TDgrBox>(p.AddScreen(QStringLiteral("Screen2"), true), QStringLiteral("Other"), true)
            ->SetBounds(0, 0, 5, 5);
    // HiddenDown repaints Shown: it must come out in its normal look.
    gp.AddNotingHandlers({"Box1Press", "Box1Down", "Box1Up", "Box1Click", "TopDown", "TopUp", "TopClick",
                          "InactiveDown", "InactiveClick", "Circle1Click", "CheckUp", "CheckClick", "HiddenDown"},
                         {{QStringLiteral("HiddenDown"), {QStringLiteral("DrawButton(&Shown);")}}});
}

} // namespace

TEST(TouchRun, PenScriptsGiveTheEventsOfTheRules)
{
    struct Case {
        const char* rule;
        const char* pen;
        QStringList notes;
    };
    const Case cases[] = {
        {"OnPress on every poll, before OnDown on the first; OnUp and OnClick on release",
         "press 15 15 3\nrelease\n",
         {"Box1Press", "Box1Down", "Box1Press", "Box1Press", "Box1Up", "Box1Click"}},
        {"nothing over empty space", "press 5 55 2\nrelease\n", {}},
        {"a line never gets events", "press 30 60 2\nrelease\n", {}},
        {"the topmost object wins whatever its kind", "press 35 20 1\nrelease\n", {"TopDown", "TopUp", "TopClick"}},
        {"an inactive object neither gets events nor shields the one beneath",
         "press 14 14 1\nrelease\n",
         {"Box1Press", "Box1Down", "Box1Up", "Box1Click"}},
        {"the corner of a circle's square hits the circle", "press 70 2 1\nrelease\n", {"Circle1Click"}},
        {"right and bottom edges are inside, one further is not",
         "press 39 29 1\nrelease\npress 40 30 1\nrelease\n",
         {"Box1Press", "Box1Down", "Box1Up", "Box1Click"}},
        {"down on one object and up on another: no click",
         "press 15 15 1\npress 35 20 1\nrelease\n",
         {"Box1Press", "Box1Down", "TopUp"}},
        {"down on empty space and up on an object: OnUp only",
         "press 5 55 1\npress 15 15 1\nrelease\n",
         {"Box1Press", "Box1Up"}},
        {"a position that cannot be read skips the poll", "unreadable 15 15 2\nrelease\n", {}},
        {"a check box: OnUp, then the toggle, then OnClick", "press 75 45 1\nrelease\n", {"CheckUp", "CheckClick"}},
    };
    // The cases run one after the other in one program (each ends with the pen up, and the check
    // box comes last); a failure names the first case whose events differ.
    QString pen;
    for (const Case& c : cases)
        pen += QLatin1String(c.pen);
    for (bool constantTop : {false, true}) {
        for (bool staticSecond : {false, true}) {
            const std::string variant =
                std::string(constantTop ? "constant top" : "RAM top") + (staticSecond ? ", by ID" : ", by pointer");
            GeneratedProgram gp;
            BuildTouchProject(gp, constantTop, staticSecond);
            ASSERT_NO_THROW(gp.Generate());
            const TargetRunResult run = gp.Run(pen);
            ASSERT_TRUE(run.ok()) << variant << "\n" << run.diagnostics().toStdString();
            EXPECT_TRUE(run.errors.isEmpty()) << variant << "\n" << run.errors.join('\n').toStdString();
            const QStringList notes = GeneratedProgram::Notes(run);
            qsizetype at = 0;
            for (const Case& c : cases) {
                const QStringList got = notes.mid(at, c.notes.size());
                ASSERT_EQ(got, c.notes) << variant << ": " << c.rule << "\n  got:      " << got.join(' ').toStdString()
                                        << "\n  expected: " << c.notes.join(' ').toStdString()
                                        << "\n  all notes: " << notes.join(' ').toStdString();
                at += c.notes.size();
            }
            EXPECT_EQ(at, notes.size()) << variant << ": events after the last case";
        }
    }
}

TEST(TouchRun, StartTPDrawsTheStartScreenAndACheckBoxTogglesOnEachClick)
{
    GeneratedProgram gp;
    BuildTouchProject(gp, true, true);
    gp.Generate();
    const TargetRunResult none = gp.Run(QString());
    ASSERT_TRUE(none.ok()) << none.diagnostics().toStdString();
    EXPECT_TRUE(none.pixel(10, 10)); // Box1 filled
    EXPECT_TRUE(none.pixel(49, 24)); // BoxTop's far corner
    EXPECT_FALSE(none.pixel(5, 55));
    const QString box = none.art(70, 40, 119, 51);
    const TargetRunResult once = gp.Run(QStringLiteral("press 75 45 1\nrelease\n"));
    const TargetRunResult twice = gp.Run(QStringLiteral("press 75 45 1\nrelease\npress 75 45 1\nrelease\n"));
    ASSERT_TRUE(once.ok() && twice.ok()) << once.diagnostics().toStdString() << twice.diagnostics().toStdString();
    EXPECT_NE(once.art(70, 40, 119, 51), box) << "a click checks the box and redraws it";
    EXPECT_EQ(twice.art(70, 40, 119, 51), box) << "a second click unchecks it";
    EXPECT_EQ(twice.countPixels(0, 0, 127, 63), none.countPixels(0, 0, 127, 63));
}

// Pressing an invisible button with its pressed look asks for the pressed look, but its draw routine
// draws nothing; the next button drawn (Shown, by the OnDown routine) must not take it over.
TEST(TouchRun, AnInvisibleButtonLeavesNoPressedLookForTheNextButton)
{
    for (bool staticSecond : {false, true}) {
        GeneratedProgram gp;
        BuildTouchProject(gp, false, staticSecond);
        gp.Generate();
        const TargetRunResult before = gp.Run(QString());
        const TargetRunResult run = gp.Run(QStringLiteral("press 5 35 1\nrelease\n"));
        ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
        EXPECT_EQ(GeneratedProgram::Notes(run), QStringList{"HiddenDown"});
        EXPECT_EQ(run.art(0, 30, 60, 45), before.art(0, 30, 60, 45));
    }
}

// A project without a start screen shows its first screen, addressed by pointer or by identifier
// alike, so the display is not left empty and the touch routines never read through a null
// current screen.
TEST(TouchRun, WithoutAStartScreenTheFirstScreenIsShownAndTouchable)
{
    for (const bool byId : {false, true}) {
        GeneratedProgram gp;
        BuildTouchProject(gp, false, byId);
        gp.P.Screens.front()->StartScreen = false;
        gp.Generate();
        const TargetRunResult run = gp.Run(QStringLiteral("press 15 15 1\nrelease\n"));
        ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
        EXPECT_TRUE(run.pixel(10, 10)) << byId;
        EXPECT_TRUE(run.pixel(70, 12)) << byId; // Circle1's left edge
        EXPECT_EQ(GeneratedProgram::Notes(run), (QStringList{"Box1Press", "Box1Down", "Box1Up", "Box1Click"})) << byId;
    }
}
