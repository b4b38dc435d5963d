// The window shows the current state after every change, driven offscreen as a user would: the
// status bar after a shift-click deselect and a screen rename, the inspector's rows after an
// arrow-key nudge and a caption that grows its object, the Font Name row after the missing-font
// message, a new radio button's caption and a selected label's frame on the surface, Redo on both
// of its keys, and a label's font colour painted as set, before and after reopening.
#include "DemoWindowTest.h"
#include "WindowUnderTest.h"

#include "designer/InspectorPanel.h"
#include "model/objects/DisplayObjects.h"

#include <QDockWidget>
#include <QImage>
#include <QTreeWidgetItem>

using namespace pw;

namespace {

class WindowStateTest : public test::DemoWindowTest {
protected:
    PropertyGrid* grid() const { return window->Inspector()->ObjInspector(); }
    QString Row(const QString& caption) const
    {
        const QTreeWidgetItem* item = grid()->ItemOf(caption);
        return item ? item->text(1) : QStringLiteral("<no row>");
    }
    DiagramView* view() const { return window->Designer()->view(); }
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) const
    {
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    Block& Object(const QString& name) const { return *static_cast<Block*>(diagram().FindControl(name)); }
    // What the surface shows of an object: its canvas rectangle in the view's picture, with a
    // margin around it.
    QImage Surface(const Block& block, int margin = 0) const
    {
        QApplication::processEvents();
        const QRect r =
            QRectF(view()->ToWindow(block.Bounds().topLeft()), view()->ToWindow(block.Bounds().bottomRight()))
                .toAlignedRect()
                .adjusted(-margin, -margin, margin, margin);
        return view()->viewport()->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
    }
    static int Count(const QImage& image, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    }
    QRgb DrawColour() const { return PaintColor(window->project().displayContext()->Colors().Draw).rgb(); }
};

TEST_F(WindowStateTest, StatusBarFollowsShiftClicksAndAScreenRename)
{
    ClickObject(QStringLiteral("Button1"));
    ClickObject(QStringLiteral("Box1"), Qt::ShiftModifier);
    ClickObject(QStringLiteral("Label1"), Qt::ShiftModifier);
    ASSERT_EQ(diagram().SelectedCount(), 3);
    EXPECT_EQ(window->status().StatusText(0), QStringLiteral("3 objects selected"));
    ClickObject(QStringLiteral("Label1"), Qt::ShiftModifier);
    ASSERT_EQ(diagram().SelectedCount(), 2);
    EXPECT_EQ(window->status().StatusText(0), QStringLiteral("2 objects selected"));
    ClickObject(QStringLiteral("Box1"), Qt::ShiftModifier);
    ASSERT_EQ(diagram().SelectedCount(), 1);
    EXPECT_EQ(window->status().StatusText(0), QStringLiteral("Button1"));
    EXPECT_EQ(Row(QStringLiteral("Name")), QStringLiteral("Button1"));
    ClickObject(QStringLiteral("Button1"), Qt::ShiftModifier);
    ASSERT_EQ(diagram().SelectedCount(), 0);
    EXPECT_EQ(window->status().StatusText(0), QStringLiteral("No object selected"));
    EXPECT_EQ(window->status().StatusText(3), QStringLiteral("Total objects on screen: 3"));

    TypeInto(window->Inspector()->ScreenInspector(), QStringLiteral("Name"), QStringLiteral("MainMenu"));
    ASSERT_EQ(window->project().CurrentScreen()->Name, QStringLiteral("MainMenu"));
    EXPECT_EQ(window->status().StatusText(1), QStringLiteral("MainMenu"));
}

TEST_F(WindowStateTest, InspectorFollowsNudgesAndACaptionThatGrowsItsObject)
{
    ClickObject(QStringLiteral("Button1"));
    ASSERT_EQ(Row(QStringLiteral("Left")), QStringLiteral("4"));
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(Object(QStringLiteral("Button1")).Left(), 6);
    EXPECT_EQ(Row(QStringLiteral("Left")), QStringLiteral("6"));
    EXPECT_EQ(Row(QStringLiteral("Top")), QStringLiteral("5"));

    const QString width = Row(QStringLiteral("Width"));
    TypeInto(grid(), QStringLiteral("Caption"), QStringLiteral("A much longer caption"));
    Block& button = Object(QStringLiteral("Button1"));
    ASSERT_GT(button.Width(), width.toDouble());
    EXPECT_EQ(Row(QStringLiteral("Width")), QString::number(qRound(button.Width())));
}

// A button whose face is not installed: the message once, then "Tahoma" in the row at once.
TEST_F(WindowStateTest, FontNameRowShowsTheFallbackAfterTheMissingFontMessage)
{
    Block& button = Object(QStringLiteral("Button1"));
    button.TextCells[0].Font.Name = QStringLiteral("NoSuchFace");
    button.Font.Name = QStringLiteral("NoSuchFace");
    ClickObject(QStringLiteral("Button1"));
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_TRUE(dialogs.fake.shown[0].instruction.startsWith(QStringLiteral("NoSuchFace Font does not exist")));
    EXPECT_EQ(Row(QStringLiteral("Font Name")), QStringLiteral("Tahoma"));
    EXPECT_EQ(button.TextCells[0].Font.Name, QStringLiteral("Tahoma"));
}

TEST_F(WindowStateTest, NewRadioButtonShowsItsCaptionAndASelectedLabelItsFrame)
{
    PlaceFromPalette(QStringLiteral("Radio Button"), QPointF(40, 30));
    ASSERT_EQ(diagram().ControlCount(), 4);
    Block& radio = *static_cast<Block*>(diagram().Control(3));
    ASSERT_EQ(radio.ClassName(), QStringLiteral("TDgrRadioButton"));
    // The caption lies right of the circle: some of its pixels are lit at once.
    QImage shown = Surface(radio);
    const QImage caption = shown.copy(shown.height() + 2, 0, shown.width() - shown.height() - 2, shown.height());
    EXPECT_GT(Count(caption, DrawColour()), 10);
    shown.save(QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/new_radio_button.png"));

    // A label has no handles; selected, it shows a frame around it.
    Block& label = Object(QStringLiteral("Label1"));
    const QImage before = Surface(label, 4);
    ClickObject(QStringLiteral("Label1"));
    ASSERT_TRUE(diagram().IsSelected(&label));
    const QImage after = Surface(label, 4);
    after.save(QStringLiteral(PW_TEST_BINARY_DIR) + QStringLiteral("/selected_label.png"));
    int changedOnEdge = 0;
    for (int x = 0; x < after.width(); ++x)
        for (int y : {0, 1, 2, 3, 4, after.height() - 5, after.height() - 4, after.height() - 3, after.height() - 2,
                      after.height() - 1})
            changedOnEdge += after.pixel(x, y) != before.pixel(x, y);
    EXPECT_GT(changedOnEdge, after.width());
}

TEST_F(WindowStateTest, RedoOnCtrlYAndShiftCtrlZ)
{
    Block& box = Object(QStringLiteral("Box1"));
    ClickObject(QStringLiteral("Box1"));
    const double left = box.Left();
    Key(Qt::Key_Right);
    ASSERT_EQ(box.Left(), left + 1);
    for (const auto& redo : {std::pair{Qt::Key_Y, Qt::KeyboardModifiers(Qt::ControlModifier)},
                             std::pair{Qt::Key_Z, Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}}) {
        Key(Qt::Key_Z, Qt::ControlModifier);
        Block& undone = Object(QStringLiteral("Box1"));
        ASSERT_EQ(undone.Left(), left);
        Key(redo.first, redo.second);
        EXPECT_EQ(Object(QStringLiteral("Box1")).Left(), left + 1) << redo.first;
    }
    EXPECT_EQ(window->windowActions().Action(QStringLiteral("actRedo"))->text().remove(u'&'),
              QStringLiteral("Redo (Ctrl + Y)"));
}

// Each font colour of a label painted as set on the surface, and again after saving and opening
// the project: drawn text lights pixels over the cleared background, cleared text none.
TEST_F(WindowStateTest, LabelFontColourIsPaintedAsSet)
{
    ClickObject(QStringLiteral("Label1"));
    for (const char* colour : {"Clear", "Invert", "Draw"}) {
        SCOPED_TRACE(colour);
        TypeInto(grid(), QStringLiteral("Font Color"), QLatin1String(colour));
        window->Designer()->view()->setFocus();
        diagram().UnselectAll();
        const int lit = Count(Surface(Object(QStringLiteral("Label1"))), DrawColour());
        EXPECT_EQ(lit > 0, qstrcmp(colour, "Clear") != 0) << lit;
        if (qstrcmp(colour, "Clear") == 0) {
            window->windowActions().UpdateActions();
            window->windowActions().Action(QStringLiteral("actSaveProject"))->trigger();
            ASSERT_FALSE(window->project().IsModified());
            window.reset();
            window = std::make_unique<test::WindowUnderTest>();
            window->resize(1180, 780);
            window->FirstShow({project});
            window->ActivateDisplayPanel();
            EXPECT_EQ(Count(Surface(Object(QStringLiteral("Label1"))), DrawColour()), 0) << "reopened";
        }
        ClickObject(QStringLiteral("Label1"));
    }
}

} // namespace
