// The surface repaints only what an object placed, removed, selected or unselected covers: after
// every such step what the window shows (its backing store) is exactly a full paint of the same
// state, for every kind, objects overlapping, a caption running past its object and the view
// scrolled.
#include "DesignerTestSupport.h"

#include <QScreen>
#include <QScrollBar>

namespace pw::test {
namespace {

const QStringList kKinds = {"Label", "Button",      "Rounded Button", "Circle Button",
                            "Image", "CheckBox",    "Radio Button",   "ProgressBar",
                            "Box",   "Rounded Box", "Circle",         "Line"};

// What the window shows of the surface against a fresh paint of the whole surface.
void ExpectShownAsFullPaint(const DesignerSession& s, const QString& when)
{
    QApplication::processEvents();
    QWidget* port = s.surface();
    const QPoint at = port->mapTo(&s.window, QPoint(0, 0));
    const QImage shown = s.window.screen()
                             ->grabWindow(s.window.winId(), at.x(), at.y(), port->width(), port->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage full = port->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), full.size()) << when.toStdString();
    EXPECT_TRUE(shown == full) << when.toStdString();
    if (shown != full) {
        shown.save(QStringLiteral(PW_TEST_BINARY_DIR "/surface_shown.png"));
        full.save(QStringLiteral(PW_TEST_BINARY_DIR "/surface_full.png"));
    }
}

TEST(SurfaceRepaint, PlacingSelectingAndRemovingShowsWhatAFullPaintShows)
{
    DesignerSession s;
    ExpectShownAsFullPaint(s, QStringLiteral("start"));
    // Every kind placed by a click, partly over the one before, each taking the selection.
    for (int i = 0; i < kKinds.size(); ++i) {
        s.ClickPalette(kKinds[i]);
        s.ClickSurface(s.At(4 + (i % 4) * 22, 4 + (i / 4) * 16));
        ExpectShownAsFullPaint(s, QStringLiteral("placed ") + kKinds[i]);
    }
    TatDiagram& d = s.diagram();
    // A caption longer than its label, painted past the label's right edge.
    auto* label = d.Control(0);
    ASSERT_FALSE(label->TextCells.empty());
    label->TextCells[0].Text = QStringLiteral("A caption far longer than the label");
    label->TextCells[0].Clip = false;
    s.panel->view()->Refresh();
    ExpectShownAsFullPaint(s, QStringLiteral("long caption"));

    // Selecting by clicks, adding to the selection, unselecting with Escape.
    s.ClickSurface(s.At(5, 5));
    ExpectShownAsFullPaint(s, QStringLiteral("label selected"));
    s.ClickSurface(s.At(50, 21), Qt::ShiftModifier);
    ExpectShownAsFullPaint(s, QStringLiteral("two selected"));
    s.Key(Qt::Key_Escape);
    ExpectShownAsFullPaint(s, QStringLiteral("none selected"));

    // Removing: a selected object, the label whose caption runs past it, one under others.
    d.Select(d.Control(d.ControlCount() - 1));
    ExpectShownAsFullPaint(s, QStringLiteral("line selected"));
    d.RemoveControl(d.Control(d.ControlCount() - 1));
    ExpectShownAsFullPaint(s, QStringLiteral("selected line removed"));
    d.RemoveControl(d.Control(0));
    ExpectShownAsFullPaint(s, QStringLiteral("label removed"));
    d.RemoveControl(d.Control(3));
    ExpectShownAsFullPaint(s, QStringLiteral("object under others removed"));

    // Zoomed in and scrolled, placing and removing again.
    s.panel->SetZoom(1000);
    s.panel->view()->horizontalScrollBar()->setValue(100);
    s.panel->view()->verticalScrollBar()->setValue(60);
    ASSERT_EQ(s.panel->view()->ScrollOffset(), QPoint(100, 60));
    ExpectShownAsFullPaint(s, QStringLiteral("scrolled"));
    s.ClickPalette(QStringLiteral("Button"));
    s.ClickSurface(s.At(30, 20));
    ExpectShownAsFullPaint(s, QStringLiteral("placed while scrolled"));
    d.RemoveControl(d.Control(d.ControlCount() - 1));
    ExpectShownAsFullPaint(s, QStringLiteral("removed while scrolled"));
    EXPECT_TRUE(s.surface()->grab().save(QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/surface_repaint.png")));
}

} // namespace
} // namespace pw::test
