// The size rules of the surface on their own: minimum sizes per kind, size snapping, position rows
// and hint wrapping.
#include "DesignerTestSupport.h"

#include "designer/DesignerGeometry.h"
#include "diagram/Diagram.h"

namespace pw::test {
namespace {

// Every caption measures 10 wide and 8 high.
class FlatMeasurer : public TextMeasurer {
public:
    double TightTextWidth(const QString&, const DiagramFont&) const override { return 10; }
    double TextHeight(const QString&, const DiagramFont&) const override { return 8; }
};

struct MinCase {
    ObjectKind kind;
    QSizeF before;
    QSizeF after;
    int minWidth, minHeight;
    bool applied;
};

TEST(MinimumSizes, FollowEachKindsRule)
{
    const MinCase cases[] = {
        // label: exactly its caption
        {ObjectKind::Label, {50, 50}, {10, 8}, 0, 0, false},
        // button: caption + 4 when not wider than it, + 2 in height likewise
        {ObjectKind::Button, {10, 8}, {14, 10}, 10, 8, true},
        {ObjectKind::Button, {11, 9}, {11, 9}, 10, 8, false},
        // rounded button: at least the corners (2 x 3 + 4 = 10) and the caption + 4 / + 2
        {ObjectKind::ButtonRound, {5, 5}, {14, 10}, 14, 10, true},
        // circle button: caption + 4, round
        {ObjectKind::CircleButton, {9, 9}, {14, 14}, 10, 10, true},
        // radio button: always caption + height + 4 wide, counting the height it is given
        {ObjectKind::RadioButton, {100, 10}, {24, 10}, 24, 8, true},
        {ObjectKind::RadioButton, {100, 5}, {22, 8}, 22, 8, true},
        // check box: caption + height + 4, height caption + 2, the width counting the new height
        {ObjectKind::CheckBox, {5, 5}, {24, 10}, 24, 10, true},
        {ObjectKind::CheckBox, {5, 12}, {26, 12}, 26, 10, true},
        {ObjectKind::ProgressBar, {60, 7.5}, {60, 10}, 14, 10, true},
        // rounded box: the corners; a height equal to the minimum stays
        {ObjectKind::BoxRound, {30, 10}, {30, 10}, 10, 10, false},
        {ObjectKind::BoxRound, {10, 9}, {10, 10}, 10, 10, true},
        {ObjectKind::Box, {1, 1}, {1, 1}, 1, 1, false},
    };
    const FlatMeasurer measurer;
    for (const MinCase& c : cases) {
        std::unique_ptr<DiagramControl> object = CreateDisplayObject(c.kind, DisplayContext::Default());
        auto& b = static_cast<Block&>(*object);
        b.SetWidth(c.before.width());
        b.SetHeight(c.before.height());
        const MinSizeResult r = ApplyMinimumSize(b, measurer);
        // One pass reaches the rule's fixed point: a second one changes no size.
        const QRectF once = b.Bounds();
        ApplyMinimumSize(b, measurer);
        EXPECT_EQ(b.Bounds(), once) << object->ClassName().toStdString();
        const QString label =
            object->ClassName() + QStringLiteral(" from %1x%2").arg(c.before.width()).arg(c.before.height());
        EXPECT_EQ(QSizeF(b.Width(), b.Height()), c.after) << label.toStdString();
        if (c.kind != ObjectKind::Label) {
            EXPECT_EQ(b.MinWidth, c.minWidth) << label.toStdString();
            EXPECT_EQ(b.MinHeight, c.minHeight) << label.toStdString();
        }
        EXPECT_EQ(r.Applied, c.applied) << label.toStdString();
    }
}

TEST(SizeSnapping, RoundsToGridStepsAndCirclesToOddSteps)
{
    Diagram d;
    d.Context = std::make_shared<DisplayContext>();
    d.Grid.SizeX = 2;
    d.Grid.SizeY = 2;
    auto* box = static_cast<Block*>(d.AddControl(CreateDisplayObject(ObjectKind::Box, DisplayContext::Default())));
    box->SetWidth(31);
    box->SetHeight(14.9);
    EXPECT_EQ(SnapSizeToGrid(*box), (std::vector<InspectorRowText>{{opWidth, "16"}, {opHeight, "7"}}));
    EXPECT_EQ(box->Width(), 32);
    EXPECT_EQ(box->Height(), 14);

    d.Grid.SizeX = d.Grid.SizeY = 1;
    auto* circle =
        static_cast<Block*>(d.AddControl(CreateDisplayObject(ObjectKind::Circle, DisplayContext::Default())));
    for (double width : {10.0, 11.0}) {
        circle->SetWidth(width);
        EXPECT_EQ(SnapSizeToGrid(*circle), (std::vector<InspectorRowText>{{opRadius, "5"}}));
        EXPECT_EQ(circle->Width(), 11);
        EXPECT_EQ(circle->Height(), 11);
    }
    auto* label = d.AddControl(CreateDisplayObject(ObjectKind::Label, DisplayContext::Default()));
    EXPECT_TRUE(SnapSizeToGrid(*label).empty());
}

// Rounding a size up to a whole step stops at the page edge instead of crossing it.
TEST(SizeSnapping, NeverCarriesAnObjectPastThePageEdge)
{
    Diagram d;
    d.Context = std::make_shared<DisplayContext>();
    d.Page.PaperWidth = 128;
    d.Page.PaperHeight = 64;
    d.Grid.SizeX = d.Grid.SizeY = 2;
    auto* box = static_cast<Block*>(d.AddControl(CreateDisplayObject(ObjectKind::Box, DisplayContext::Default())));
    box->SetBounds(101, 10, 27, 10); // 13.5 steps wide, right edge on the page's
    EXPECT_EQ(SnapSizeToGrid(*box), (std::vector<InspectorRowText>{{opWidth, "13"}, {opHeight, "5"}}));
    EXPECT_EQ(box->Right(), 127);
    box->SetBounds(100, 10, 27, 10); // 14 steps still fit
    SnapSizeToGrid(*box);
    EXPECT_EQ(box->Right(), 128);

    d.Grid.SizeX = d.Grid.SizeY = 1;
    auto* circle =
        static_cast<Block*>(d.AddControl(CreateDisplayObject(ObjectKind::Circle, DisplayContext::Default())));
    circle->SetBounds(110, 0, 18, 18);
    EXPECT_EQ(SnapSizeToGrid(*circle), (std::vector<InspectorRowText>{{opRadius, "8"}}));
    EXPECT_EQ(circle->Width(), 17);
    EXPECT_EQ(circle->Height(), 17);
}

TEST(PositionRows, ShowDisplayPixels)
{
    TDgrLine line;
    line.X0 = 4, line.Y0 = 5, line.X1 = 10, line.Y1 = 3;
    EXPECT_EQ(PositionRows(line, 2, 2),
              (std::vector<InspectorRowText>{
                  {rowFirstLeft, "2"}, {rowFirstTop, "2"}, {rowSecondLeft, "5"}, {rowSecondTop, "2"}}));
    GroupBlock group;
    EXPECT_EQ(PositionRows(group, 1, 1), (std::vector<InspectorRowText>{{opLeft, "0"}, {opTop, "0"}}));
}

TEST(HintText, WrapsLongLinesAtBreakCharacters)
{
    EXPECT_EQ(WrapHintText(QStringLiteral("short\r\nlines")), QStringLiteral("short\r\nlines"));
    const QString wrapped = WrapHintText(QStringLiteral("aaaa bbbb-cccc dddd"), 10);
    EXPECT_EQ(wrapped, QStringLiteral("aaaa bbbb-\r\ncccc dddd"));
    EXPECT_EQ(WrapHintText(QStringLiteral("\"a quoted text\" x"), 5), QStringLiteral("\"a quoted text\" \r\nx"));
}

} // namespace
} // namespace pw::test
