// The designer's commands on the selection: bounds of blocks and lines, the align, size, spacing
// and stick commands with their numbers, one undo step per command, grouping, and objects kept on
// the page.
#include "ProjectTestSupport.h"

#include "model/commands/ArrangeCommands.h"

#include <QLineF>

using namespace pw;
using namespace pw::test;

namespace {

// Each fixture owns its own harness, session and commands. The members are built in the order they
// are declared: the session comes from the harness, and the commands are bound to that session's
// project. Tests therefore build a fresh fixture for every case rather than sharing one.
struct ArrangeFixture {
    ProjectHarness h;
    std::unique_ptr<Session> session = h.NewSession();
    ArrangeCommands commands{session->p()};

    ArrangeFixture()
    {
        p().SetProjectFileName(h.Path(QStringLiteral("Arrange.pnwrt")));
        // AddScreen gives the project the current screen whose diagram d() returns; without it d()
        // would dereference no screen.
        p().AddScreen();
        // A 320 by 240 page is the limit the off-page test checks: a narrow box stretched to 200
        // wide must end at 320 or less.
        d().Page.PaperWidth = 320;
        d().Page.PaperHeight = 240;
    }
    Project& p() { return session->p(); }
    TatDiagram& d() { return *p().CurrentScreen()->Diagram; }
    // AddObject takes only a position, so the size is set afterwards. Selecting each new object
    // makes the selection and Controls() follow creation order, and the tests' expected vectors
    // are written in that order.
    template <typename T = TDgrBox>
    T* Add(ObjectKind kind, double left, double top, double width, double height)
    {
        auto* object = AddObject<T>(p(), kind, left, top);
        object->SetBounds(left, top, width, height);
        d().Select(object);
        return object;
    }
    TDgrBox* Box(double left, double top, double width, double height)
    {
        return Add(ObjectKind::Box, left, top, width, height);
    }
    TDgrLine* Line(double x0, double y0, double x1, double y1)
    {
        // A line is placed at the origin and then given its end points directly, because its
        // bounds come from X0..Y1 rather than from SetBounds.
        auto* line = AddObject<TDgrLine>(p(), ObjectKind::Line, 0, 0);
        line->X0 = x0, line->Y0 = y0, line->X1 = x1, line->Y1 = y1;
        d().Select(line);
        return line;
    }
};

// Collects one bound per control in list order, e.g. boLeft over three boxes gives their three
// left edges.
std::vector<double> Bounds(const std::vector<DiagramControl*>& list, int bound)
{
    std::vector<double> values;
    for (const DiagramControl* c : list)
        values.push_back(GetObjectBound(c, bound));
    return values;
}

} // namespace

TEST(ArrangeCommands, BoundsOfBlocksAndLines)
{
    ArrangeFixture f;
    TDgrLine* line = f.Line(50, 40, 10, 20);
    // For the line from (50,40) to (10,20), bounds 0 to 5 are left 10, top 20, width 40, height
    // 20, right 50 and bottom 40. Index 6 is outside that range and gives -1.
    const std::vector<double> expected = {10, 20, 40, 20, 50, 40};
    for (int bound = 0; bound < 6; ++bound)
        EXPECT_EQ(GetObjectBound(line, bound), expected[size_t(bound)]) << bound;
    EXPECT_EQ(GetObjectBound(line, 6), -1);

    // Setting left to 0 moves both X values by -10, so (50,40)-(10,20) becomes (40,40)-(0,20).
    SetObjectBound(line, boLeft, 0); // keeps its shape
    EXPECT_EQ(QLineF(line->X0, line->Y0, line->X1, line->Y1), QLineF(40, 40, 0, 20));
    // With the smaller X held at 0, a width of 30 moves the larger X from 40 to 30.
    SetObjectBound(line, boWidth, 30); // the larger X follows
    EXPECT_EQ(line->X0, 30);
    // A bottom of 100 moves both Y values by 60: 40 becomes 100 and 20 becomes 80.
    SetObjectBound(line, boBottom, 100);
    EXPECT_EQ(QLineF(line->X0, line->Y0, line->X1, line->Y1), QLineF(30, 100, 0, 80));

    TDgrBox* box = f.Box(10, 10, 20, 30);
    // Setting right and bottom moves the box and keeps its 20 by 30 size: left becomes 100 - 20 =
    // 80, top becomes 100 - 30 = 70.
    SetObjectBound(box, boRight, 100);
    SetObjectBound(box, boBottom, 100);
    EXPECT_EQ(box->Bounds(), QRectF(80, 70, 20, 30));
}

TEST(ArrangeCommands, AlignEdgesAndCentres)
{
    struct Case {
        void (ArrangeCommands::*command)();
        int bound;
        std::vector<double> expected;
        const char* caption;
    };
    // The boxes span left 10 to right 55 and top 5 to bottom 20. Edges go to the extremes: left
    // 10, right 55, top 5, bottom 20. Centres go to the middle of the span. For x that is 32.5, so
    // the lefts become 32.5 minus half of each width: 22.5, 27.5 and 17.5. For y it is 12.5,
    // giving tops 7.5, 10 and 7.5.
    const Case cases[] = {
        {&ArrangeCommands::AlignLeft, boLeft, {10, 10, 10}, "AlignLeft"},
        {&ArrangeCommands::AlignRight, boRight, {55, 55, 55}, "AlignRight"},
        {&ArrangeCommands::AlignVerticalCenters, boLeft, {22.5, 27.5, 17.5}, "CenterVertical"},
        {&ArrangeCommands::AlignTop, boTop, {5, 5, 5}, "AlignTop"},
        {&ArrangeCommands::AlignBottom, boBottom, {20, 20, 20}, "AlignBottom"},
        {&ArrangeCommands::AlignHorizontalCenters, boTop, {7.5, 10, 7.5}, "CenterHorizontal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ArrangeFixture f;
        f.Box(10, 5, 20, 10);
        f.Box(40, 15, 10, 5);
        f.Box(25, 10, 30, 10);
        const std::vector<DiagramControl*> boxes = f.d().Selection();
        // The pushed step and the MarkSaved call make a baseline. The command's own undo name and
        // the modified flag can then only come from the command itself.
        f.d().PushUndoStack(QStringLiteral("addComponent"));
        f.p().MarkSaved();
        (f.commands.*c.command)();
        EXPECT_EQ(Bounds(boxes, c.bound), c.expected);
        EXPECT_EQ(f.d().UndoActionName(), QLatin1String(c.caption));
        EXPECT_TRUE(f.p().IsModified());
        // One undo brings every box back.
        f.d().Undo();
        EXPECT_EQ(Bounds(f.d().Controls(), boLeft), (std::vector<double>{10, 40, 25}));
    }
}

// The circle keeps its sides equal. Taking the box's width of 31 makes its height 31 as well.
TEST(ArrangeCommands, SameSizesMakeKeepRatioObjectsSquare)
{
    ArrangeFixture f;
    auto* circle = f.Add<TDgrCircle>(ObjectKind::Circle, 10, 10, 11, 11);
    TDgrBox* box = f.Box(40, 10, 31, 20);
    f.commands.MakeSameWidth();
    EXPECT_EQ(circle->Bounds().size(), QSizeF(31, 31));
    EXPECT_EQ(f.d().UndoActionName(), QStringLiteral("SameWidth"));

    circle->SetBounds(10, 10, 11, 11);
    box->SetBounds(40, 10, 40, 20);
    // Here the box stays 40 by 20 while the circle becomes 20 by 20, so it stays square rather
    // than taking both sides of the box.
    f.commands.MakeSameSize();
    EXPECT_EQ(box->Bounds().size(), QSizeF(40, 20));
    EXPECT_EQ(circle->Bounds().size(), QSizeF(20, 20));
    EXPECT_EQ(f.d().UndoActionName(), QStringLiteral("SameSize"));

    f.commands.MakeSameHeight();
    EXPECT_EQ(f.d().UndoActionName(), QStringLiteral("SameHeight"));
}

TEST(ArrangeCommands, SpaceEquallyAndStick)
{
    {
        ArrangeFixture f;
        // All four boxes are 10 high, with the outer ones at tops 0 and 100. Between the first
        // bottom (10) and the last top (100) there are 90 units; the two inner boxes take 20,
        // leaving 70 for three equal gaps. The tops become 10 + 70/3 and 20 + 140/3.
        f.Box(10, 0, 10, 10);
        f.Box(10, 100, 10, 10);
        TDgrBox* lower = f.Box(10, 60, 10, 10);
        TDgrBox* upper = f.Box(10, 30, 10, 10);
        f.d().PushUndoStack(QStringLiteral("addComponent"));
        const int before = f.d().undoStack().Count();
        f.commands.SpaceEquallyVertically();
        EXPECT_NEAR(upper->Top(), 10 + 70.0 / 3, 1e-9);
        EXPECT_NEAR(lower->Top(), 20 + 140.0 / 3, 1e-9);
        // Recorded after the move: one undo puts both back.
        EXPECT_EQ(f.d().undoStack().Count(), before + 1);
        EXPECT_EQ(f.d().UndoActionName(), QStringLiteral("SpaveEqualVert"));
        f.d().Undo();
        // Undo restores the tops in creation order, so the boxes are listed as added, not as
        // arranged.
        EXPECT_EQ(Bounds(f.d().Controls(), boTop), (std::vector<double>{0, 100, 60, 30}));
    }
    {
        ArrangeFixture f; // the outer two overlap: nothing moves
        // The first box covers 0 to 50 and the second 40 to 60. Because the outer pair overlap,
        // the command leaves everything in place and records no step of its own name.
        f.Box(0, 10, 50, 10);
        f.Box(40, 10, 20, 10);
        TDgrBox* middle = f.Box(20, 10, 5, 10);
        f.commands.SpaceEquallyHorizontally();
        EXPECT_EQ(middle->Left(), 20);
        EXPECT_NE(f.d().UndoActionName(), QStringLiteral("SpaveEqualHor"));
    }
    {
        ArrangeFixture f;
        // The leftmost box (0, width 20) stays put and the others follow it edge to edge in left
        // order. The box at 50 moves to 20 and the box at 100 moves to 30.
        f.Box(50, 10, 10, 10);
        f.Box(0, 10, 20, 10);
        f.Box(100, 10, 10, 10);
        f.commands.StickHorizontally();
        EXPECT_EQ(Bounds(f.d().Controls(), boLeft), (std::vector<double>{20, 0, 30}));
        EXPECT_EQ(f.d().UndoActionName(), QStringLiteral("StickHorizont"));
        f.commands.StickVertically();
        EXPECT_EQ(f.d().UndoActionName(), QStringLiteral("StickVertiacal"));
    }
}

TEST(ArrangeCommands, NoCommandMovesAnObjectOffThePage)
{
    ArrangeFixture f;
    TDgrBox* wide = f.Box(0, 0, 200, 20);
    TDgrBox* narrow = f.Box(250, 30, 40, 20);
    // Width 200 at left 250 would end at 450, beyond the 320 page. The box is moved back to 120 so
    // that it ends exactly at 320.
    f.commands.MakeSameWidth(); // the narrow box would end at 450
    EXPECT_EQ(narrow->Bounds(), QRectF(120, 30, 200, 20));
    wide->SetBounds(0, 0, 200, 20);
    f.commands.StickHorizontally();
    EXPECT_LE(GetObjectBound(narrow, boRight), 320);
    EXPECT_GE(narrow->Left(), 0);
}

TEST(ArrangeCommands, EnablingFollowsSelectionAndLocks)
{
    ArrangeFixture f;
    // As shown here, aligning needs two selected objects and grouping needs two, while sending to
    // back works with one. With an argument of 3, CanAlign is false for two objects.
    EXPECT_FALSE(f.commands.CanAlign());
    TDgrBox* a = f.Box(0, 0, 10, 10);
    EXPECT_FALSE(f.commands.CanAlign());
    EXPECT_FALSE(f.commands.CanGroupSelection());
    EXPECT_TRUE(f.commands.CanSendToBack());
    f.Box(20, 0, 10, 10);
    EXPECT_TRUE(f.commands.CanAlign());
    EXPECT_FALSE(f.commands.CanAlign(3));
    EXPECT_TRUE(f.commands.CanGroupSelection());
    // Locking the layer that both boxes are on turns aligning off even though two objects are
    // still selected.
    f.d().Layers[0].Editable = false;
    EXPECT_TRUE(f.commands.SelectionOnLockedLayer(2));
    EXPECT_FALSE(f.commands.CanAlign());
    f.d().Layers[0].Editable = true;
    f.d().Unselect(a);
    EXPECT_FALSE(f.commands.CanAlign());
}

TEST(ArrangeCommands, GroupsAreNamedInTurnAndRefusedAcrossLayers)
{
    ArrangeFixture f;
    f.d().AddLayer(QStringLiteral("Layer1"));
    TDgrBox* a = f.Box(0, 0, 10, 10);
    TDgrBox* b = f.Box(20, 0, 10, 10);
    b->Layer = 1;
    // Grouping objects from layers 0 and 1 is refused with exactly one information dialog, and
    // nothing is grouped.
    f.commands.GroupSelection();
    ASSERT_EQ(f.h.dialogs.fake.shown.size(), 1);
    const auto& refused = f.h.dialogs.fake.shown[0];
    EXPECT_EQ(refused.kind, FakeDialogs::Kind::Info);
    EXPECT_EQ(refused.instruction, QStringLiteral("Grouping objects"));
    EXPECT_EQ(refused.content, QStringLiteral("You can not group objects placed on different layers."));
    EXPECT_EQ(refused.detail, QStringLiteral("Move objects on the same layer and then try to group them."));
    EXPECT_EQ(a->group(), nullptr);

    b->Layer = 0;
    f.commands.GroupSelection();
    ASSERT_NE(a->group(), nullptr);
    EXPECT_EQ(a->group()->Name, QStringLiteral("GroupObj1"));
    // The new group takes the next name in turn and these restrictions, and the selection is
    // emptied afterwards.
    EXPECT_EQ(a->group()->Restrictions, crNoRotation | crNoEdit);
    EXPECT_EQ(f.d().SelectedCount(), 0);
    EXPECT_EQ(f.d().UndoActionName(), QStringLiteral("GroupSelected"));

    f.Box(40, 0, 10, 10);
    f.Box(60, 0, 10, 10);
    f.commands.GroupSelection();
    // The second group is appended as the last control and its name takes the next number, 2.
    EXPECT_EQ(f.d().Control(f.d().ControlCount() - 1)->Name, QStringLiteral("GroupObj2"));

    // A group selected by itself is ungrouped in one step.
    f.d().Select(a->group());
    EXPECT_TRUE(f.commands.CanUngroupSelection());
    f.commands.UngroupSelection();
    EXPECT_EQ(a->group(), nullptr);
    EXPECT_EQ(f.d().UndoActionName(), QStringLiteral("UngroupSelected"));
    f.d().Undo();
    // Undoing the ungroup brings back the control named GroupObj1.
    EXPECT_NE(f.d().FindControl(QStringLiteral("GroupObj1")), nullptr);

    f.d().Select(f.d().FindControl(QStringLiteral("Box4")));
    f.commands.SendToBack();
    // Sending to back moves the control named Box4 to index 0 of the control list.
    EXPECT_EQ(f.d().Control(0)->Name, QStringLiteral("Box4"));
    EXPECT_EQ(f.d().UndoActionName(), QStringLiteral("SendToBack"));
}
