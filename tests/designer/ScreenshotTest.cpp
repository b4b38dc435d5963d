// Screenshots of the designer with a screen holding every kind of object, in both display colour
// schemes, written beside the test binary to be looked at.
#include "DesignerTestSupport.h"
#include "PixelChecks.h"

#include <QDir>

namespace pw::test {
namespace {

void PlaceAllKinds(DesignerSession& s)
{
    s.Add(ObjectKind::Label, 5, 5);
    s.Add(ObjectKind::Button, 5, 25);
    s.Add(ObjectKind::ButtonRound, 45, 25);
    s.Add(ObjectKind::CircleButton, 85, 20);
    s.Add(ObjectKind::Image, 125, 5);
    s.Add(ObjectKind::CheckBox, 5, 55);
    s.Add(ObjectKind::RadioButton, 60, 55);
    s.Add(ObjectKind::ProgressBar, 5, 75);
    s.Add(ObjectKind::Box, 120, 60);
    s.Add(ObjectKind::BoxRound, 160, 60);
    s.Add(ObjectKind::Circle, 200, 20);
    s.Add(ObjectKind::Line, 170, 90);
}

TEST(Screenshot, DesignerWithEveryKind)
{
    DesignerSession s(QStringLiteral("240x128"));
    s.window.resize(1220, 660);
    PlaceAllKinds(s);
    s.panel->AddNewScreen();
    s.panel->SelectScreenAt(0);
    ASSERT_EQ(s.diagram().ControlCount(), 12);
    s.ClickSurface(s.At(10, 30)); // the button, with its handles
    ASSERT_EQ(s.diagram().SelectedCount(), 1);
    QApplication::processEvents();
    const test::Shot firstColours(&s.window);
    ASSERT_TRUE(firstColours.Save(QStringLiteral("designer_all_kinds.png")));

    // A T6963C display is lit black on white on every screen.
    TargetConfig blackOnWhite = s.controller_.target();
    blackOnWhite.ShownController = blackOnWhite.Controller = QStringLiteral("T6963C");
    s.controller_.SetTarget(blackOnWhite);
    s.project.ApplyDisplayColours();
    EXPECT_EQ(s.diagram().Color, clWhite);
    EXPECT_EQ(static_cast<Block*>(s.diagram().Control(8))->Color, clBlack);
    EXPECT_EQ(s.project.Screens()[1]->Diagram->Color, clWhite);
    QApplication::processEvents();
    const test::Shot t6963c(&s.window);
    ASSERT_TRUE(t6963c.Save(QStringLiteral("designer_all_kinds_t6963c.png")));
    // On the surface the display turned white: a good part of it is white now, and it looks
    // different from the first picture over most of the display.
    const DiagramView* view = s.panel->view();
    const QRect shown =
        QRect(view->ToWindow(QPointF(0, 0)).toPoint(), view->ToWindow(QPointF(240, 128)).toPoint() - QPoint(1, 1)) &
        view->viewport()->rect();
    const QRect display = t6963c.Region(view->viewport(), shown);
    EXPECT_TRUE(test::IsPainted(t6963c.image, display));
    EXPECT_TRUE(test::Shows(t6963c.image, display, Qt::white, 0.3, 0));
    EXPECT_TRUE(test::Differs(firstColours.image, t6963c.image, display, display.width() * display.height() / 3));
}

} // namespace
} // namespace pw::test
