// The layer list in the main window, driven offscreen: layers added from its tool bar, hidden and
// locked by double clicks on their pictures; objects on a locked layer stay where they are, are
// not deleted, and nothing is pasted onto a locked layer (the status bar says why); a hidden
// layer's objects are deselected; the status bar counts the objects left after a layer is
// deleted; a project with hidden and locked layers is saved, opened again and generated. A
// screenshot of the panel is written beside the binary.
#include "DemoWindowTest.h"
#include "PixelChecks.h"
#include "WindowUnderTest.h"

#include "designer/DesignerPanel.h"
#include "designer/LayerSelector.h"
#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"
#include "shell/AppFonts.h"
#include "shell/CompileCommands.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;

namespace {

class LayerWindowTest : public test::DemoWindowTest {
protected:
    void SetUp() override
    {
        DemoWindowTest::SetUp();
        window->frame().Dock(QStringLiteral("LAYERS"))->show();
        window->frame().Dock(QStringLiteral("LAYERS"))->raise();
        QApplication::processEvents();
        ASSERT_NE(window->LayerPanel(), nullptr);
    }
    LayerSelector& layers() const { return *window->LayerPanel(); }
    QTableWidget& grid() const { return *layers().Grid(); }
    void Trigger(const char* name) const
    {
        QAction* action = layers().Action(QLatin1String(name));
        layers().UpdateActions();
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
        QApplication::processEvents();
    }
    void DoubleClickCell(int row, int column) const
    {
        const QRect cell = grid().visualItemRect(grid().item(row, column));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int r = 0; r < grid().rowCount(); ++r)
            texts << (column == 1 ? grid().item(r, column)->text()
                                  : grid().item(r, column)->data(Qt::UserRole).toString());
        return texts;
    }
    QImage Picture(int row, int column) const { return grid().item(row, column)->icon().pixmap(16, 16).toImage(); }
};

TEST_F(LayerWindowTest, GridAddsHidesAndLocksLayers)
{
    EXPECT_EQ(Column(1), QStringList{QStringLiteral("Layer0")});
    Trigger("actAddLayer");
    Trigger("actAddLayer");
    EXPECT_EQ(Column(1), (QStringList{"Layer0", "Layer1", "Layer2"}));
    EXPECT_EQ(window->project().CurrentScreen()->CurrentLayer, 2);

    DoubleClickCell(1, 0);
    EXPECT_EQ(Column(0), (QStringList{"1", "0", "1"}));
    EXPECT_FALSE(diagram().Layers[1].Visible);
    DoubleClickCell(2, 2);
    EXPECT_EQ(Column(2), (QStringList{"3", "3", "2"}));
    EXPECT_FALSE(diagram().Layers[2].Editable);
    DoubleClickCell(2, 2);
    EXPECT_TRUE(diagram().Layers[2].Editable);
    DoubleClickCell(2, 2);
    // Each state has its picture, the same on every row.
    EXPECT_NE(Picture(1, 0), Picture(0, 0));
    EXPECT_EQ(Picture(2, 0), Picture(0, 0));
    EXPECT_NE(Picture(2, 2), Picture(1, 2));
    EXPECT_EQ(Picture(0, 2), Picture(1, 2));

    // "Show All Layers" shows the hidden layer, and hides it again when unchecked.
    layers().ShowAllLayersBox()->click();
    EXPECT_TRUE(diagram().Layers[1].Visible);
    layers().ShowAllLayersBox()->click();
    EXPECT_FALSE(diagram().Layers[1].Visible);

    // The name is typed in place after a double click on it.
    DoubleClickCell(0, 1);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Background"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(diagram().Layers[0].LayerName, QStringLiteral("Background"));

    QDockWidget* dock = window->frame().Dock(QStringLiteral("LAYERS"));
    dock->raise();
    dock->resize(320, 240);
    QApplication::processEvents();
    const test::Shot shot(dock);
    EXPECT_TRUE(shot.Save(QStringLiteral("layers_panel.png")));
    // In the picture: every name is drawn, the current layer's row in the highlight colour and
    // no other; the pictures of Layer1 (hidden, unlocked) differ from those of Layer2 (shown,
    // locked).
    const auto cell = [&](int row, int column) {
        return shot.Region(grid().viewport(), grid().visualItemRect(grid().item(row, column)));
    };
    const auto pictureOf = [&](int row, int column) { return shot.image.copy(cell(row, column)); };
    const QColor highlight = grid().palette().color(QPalette::Active, QPalette::Highlight);
    ASSERT_EQ(grid().currentRow(), 0);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(test::IsPainted(shot.image, cell(row, 1)));
        if (row == grid().currentRow())
            EXPECT_TRUE(test::Shows(shot.image, cell(row, 1), highlight, 0.5));
        else
            EXPECT_TRUE(test::ShowsNo(shot.image, cell(row, 1), highlight));
    }
    for (int column : {0, 2}) {
        const QImage layer1 = pictureOf(1, column), layer2 = pictureOf(2, column);
        EXPECT_TRUE(test::IsPainted(layer2, layer2.rect())) << column;
        EXPECT_TRUE(test::Differs(layer1, layer2, layer2.rect(), 10)) << column;
    }
}

// Showing the screen again (as a screen switch does) changes no cell: the grid repaints nothing and
// does not measure its columns again. A layer hidden still changes its picture.
TEST_F(LayerWindowTest, ARefreshThatChangesNothingLeavesTheCellsAlone)
{
    Trigger("actAddLayer");
    int changes = 0;
    QObject::connect(grid().model(), &QAbstractItemModel::dataChanged, &grid(), [&changes] { ++changes; });
    layers().layers().Rebuild(window->project().CurrentScreen());
    QApplication::processEvents();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Column(0), (QStringList{"1", "1"}));
    DoubleClickCell(0, 0);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(Column(0), (QStringList{"0", "1"}));
    EXPECT_NE(Picture(0, 0), Picture(1, 0));
}

TEST_F(LayerWindowTest, ObjectsOnALockedLayerStay)
{
    auto* box = static_cast<Block*>(diagram().FindControl(QStringLiteral("Box1")));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->Layer, 0);
    DoubleClickCell(0, 2);
    ASSERT_FALSE(diagram().Layers[0].Editable);

    // Dragged with the mouse: it stays.
    DiagramView* view = window->Designer()->view();
    const QPointF before(box->Left(), box->Top());
    const QPoint from = view->ToWindow(box->Bounds().center()).toPoint();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(view->viewport(), from + QPoint(8 * step, 4 * step));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, from + QPoint(40, 20));
    QApplication::processEvents();
    EXPECT_EQ(QPointF(box->Left(), box->Top()), before);

    // Deleted from the menu: it stays.
    diagram().UnselectAll();
    diagram().Select(box);
    dialogs.fake.answers = {mrYes, mrYes};
    window->windowActions().Action(QStringLiteral("actDeleteSelected"))->trigger();
    EXPECT_EQ(diagram().FindControl(QStringLiteral("Box1")), box);

    // Copied, then pasted onto the locked layer: nothing is added.
    window->project().clipboardCommands().CopySelection();
    ASSERT_TRUE(window->project().clipboardCommands().CanPasteClipboard());
    const int count = diagram().ControlCount();
    window->project().CurrentScreen()->CurrentLayer = 0;
    window->windowActions().UpdateActions(); // as the idle update does
    ASSERT_TRUE(window->windowActions().Action(QStringLiteral("actPaste"))->isEnabled());
    window->windowActions().Action(QStringLiteral("actPaste"))->trigger();
    EXPECT_EQ(diagram().ControlCount(), count);
    // The status bar says why, after the menu as after the keys.
    const QString why = QStringLiteral("Nothing pasted: layer Layer0 is locked. Unlock it first, then paste.");
    EXPECT_EQ(window->status().StatusText(0), why);
    ClickObject(QStringLiteral("Label1"));
    ASSERT_EQ(window->status().StatusText(0), QStringLiteral("Label1"));
    window->Designer()->view()->setFocus();
    QTest::keyClick(window->Designer()->view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(diagram().ControlCount(), count);
    EXPECT_EQ(window->status().StatusText(0), why);
}

// A hidden layer's objects are no longer selected: Delete then offers nothing unseen.
TEST_F(LayerWindowTest, HidingALayerDeselectsItsObjects)
{
    ClickObject(QStringLiteral("Box1"));
    ClickObject(QStringLiteral("Label1"), Qt::ShiftModifier);
    ASSERT_EQ(diagram().SelectedCount(), 2);
    DoubleClickCell(0, 0);
    ASSERT_FALSE(diagram().Layers[0].Visible);
    EXPECT_EQ(diagram().SelectedCount(), 0);
    EXPECT_EQ(window->status().StatusText(0), QStringLiteral("No object selected"));
    window->Designer()->view()->setFocus();
    QTest::keyClick(window->Designer()->view(), Qt::Key_Delete);
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    EXPECT_EQ(diagram().ControlCount(), 3);
}

// Deleting a layer takes its objects away, and the status bar counts what is left.
TEST_F(LayerWindowTest, StatusBarCountsTheObjectsLeftAfterALayerIsDeleted)
{
    Trigger("actAddLayer");
    PlaceFromPalette(QStringLiteral("Box"), QPointF(30, 30));
    PlaceFromPalette(QStringLiteral("Circle"), QPointF(60, 30));
    ASSERT_EQ(diagram().ControlCount(), 5);
    EXPECT_EQ(window->status().StatusText(3), QStringLiteral("Total objects on screen: 5"));
    const QRect row = grid().visualItemRect(grid().item(1, 1));
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, row.center());
    dialogs.fake.answers = {mrYes};
    Trigger("actDeleteLayer");
    ASSERT_EQ(diagram().Layers.size(), 1u);
    ASSERT_EQ(diagram().ControlCount(), 3);
    EXPECT_EQ(window->status().StatusText(3), QStringLiteral("Total objects on screen: 3"));
}

TEST_F(LayerWindowTest, HiddenAndLockedLayersAreSavedOpenedAndGenerated)
{
    Trigger("actAddLayer");
    Trigger("actAddLayer");
    auto* box = diagram().FindControl(QStringLiteral("Box1"));
    box->Layer = 1;
    box->LayerName = QStringLiteral("Layer1");
    DoubleClickCell(1, 0); // hidden
    DoubleClickCell(2, 2); // locked
    dialogs.fake.answers = {mrOk, mrNo};
    window->compile().GenerateCode();

    window.reset();
    window = std::make_unique<test::WindowUnderTest>();
    window->FirstShow({project});
    QApplication::processEvents();
    ASSERT_EQ(diagram().Layers.size(), 3u);
    EXPECT_EQ(Column(0), (QStringList{"1", "0", "1"}));
    EXPECT_EQ(Column(2), (QStringList{"3", "3", "2"}));
    EXPECT_EQ(diagram().FindControl(QStringLiteral("Box1"))->Layer, 1);

    // Objects of a hidden layer are generated like any other.
    dialogs.fake.answers = {mrOk, mrNo};
    window->compile().GenerateCode();
    const QString folder = window->project().OutputFolderOf(window->project().ProjectFileName());
    QString generated;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.c")}, QDir::Files))
        generated += ReadTextLines(folder + name).join(u'\n');
    EXPECT_TRUE(generated.contains(QStringLiteral("Box1"))) << generated.left(400).toStdString();
}

} // namespace
