// The design surface driven by synthesized mouse and key events: the palette, creation by click and
// by drop, moving and resizing with snapping and minimum sizes, locked layers, keys, the events in
// their order, selection follow-up and hints.
#include "DesignerTestSupport.h"

#include <QScrollBar>

namespace pw::test {
namespace {

const QStringList kCommon = {QStringLiteral("Label"),          QStringLiteral("Button"),
                             QStringLiteral("Rounded Button"), QStringLiteral("Circle Button"),
                             QStringLiteral("Image"),          QStringLiteral("CheckBox"),
                             QStringLiteral("Radio Button"),   QStringLiteral("ProgressBar")};
const QStringList kBasic = {QStringLiteral("Box"), QStringLiteral("Rounded Box"), QStringLiteral("Circle"),
                            QStringLiteral("Line")};

TEST(Palette, ShowsTheTwoCategoriesInRegistryOrder)
{
    DesignerSession s;
    EXPECT_EQ(s.palette->Categories(), (QStringList{QStringLiteral("Common"), QStringLiteral("Basic")}));
    EXPECT_EQ(s.palette->Buttons(QStringLiteral("Common")), kCommon);
    EXPECT_EQ(s.palette->Buttons(QStringLiteral("Basic")), kBasic);
    for (const QString& caption : kCommon + kBasic)
        EXPECT_FALSE(s.palette->PictureFor(caption).isNull()) << caption.toStdString();
}

TEST(Creation, ClickOnPaletteThenOnSurfaceCreatesEveryKindSnappedOnTheCurrentLayer)
{
    DesignerSession s;
    s.diagram().AddLayer(QStringLiteral("Layer1"));
    s.screen().CurrentLayer = 1;
    s.SelectLayerRow(1);
    const QStringList captions = kCommon + kBasic;
    const QStringList classes = {"TDgrLabel", "TDgrButton",   "TDgrButtonRound", "TDgrCircleButton",
                                 "TDgrImage", "TDgrCheckBox", "TDgrRadioButton", "TDgrProgressBar",
                                 "TDgrBox",   "TDgrBoxRound", "TDgrCircle",      "TDgrLine"};
    ASSERT_EQ(s.panel->Zoom(), 400);
    for (int i = 0; i < captions.size(); ++i) {
        s.ClickPalette(captions[i]);
        ASSERT_TRUE(s.panel->view()->IsInserting()) << captions[i].toStdString();
        // 4 window pixels per unit: (4i + 10.3, 7.6) lies nearest to (4i + 10, 8).
        const int x = (4 * i + 10) * 4 + 1, y = 7 * 4 + 2;
        const int before = s.diagram().ControlCount();
        s.ClickSurface(QPoint(x, y));
        ASSERT_EQ(s.diagram().ControlCount(), before + 1) << captions[i].toStdString();
        DiagramControl* c = s.diagram().Control(before);
        EXPECT_EQ(c->ClassName(), classes[i]);
        const QPointF topLeft = c->IsLine() ? static_cast<DiagramLine*>(c)->FirstPoint() : c->Bounds().topLeft();
        EXPECT_EQ(topLeft, QPointF(4 * i + 10, 8)) << captions[i].toStdString();
        EXPECT_EQ(c->Layer, 1);
        EXPECT_EQ(c->LayerName, QStringLiteral("Layer1"));
        EXPECT_TRUE(s.diagram().IsSelected(c));
        EXPECT_EQ(s.diagram().SelectedCount(), 1);
        EXPECT_EQ(s.panel->ComponentsText(), c->Name);
        EXPECT_EQ(s.diagram().UndoActionName(), QStringLiteral("addComponent"));
        EXPECT_FALSE(s.panel->view()->IsInserting());
    }
    // Names are unique per kind.
    EXPECT_EQ(s.diagram().Control(1)->Name, QStringLiteral("Button1"));
    EXPECT_EQ(s.panel->ComponentNames().size(), 12);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Creation, DropGoesThroughZoomAndScrolling)
{
    DesignerSession s(QStringLiteral("320x240"));
    ASSERT_EQ(s.panel->Zoom(), 200);
    s.DropFromPalette(QStringLiteral("Button"), QPoint(300, 100));
    ASSERT_EQ(s.diagram().ControlCount(), 1);
    auto* button = static_cast<Block*>(s.diagram().Control(0));
    EXPECT_EQ(button->Bounds().topLeft(), QPointF(150, 50));
    EXPECT_TRUE(s.diagram().IsSelected(button));
    EXPECT_EQ(s.diagram().UndoActionName(), QStringLiteral("addComponent"));
    EXPECT_EQ(s.palette->DraggedItem(), QString());
    EXPECT_FALSE(s.panel->view()->IsInserting()); // the click on the palette armed click mode; the drop ends it

    // Beyond the display's right edge nothing is created.
    s.DropFromPalette(QStringLiteral("Button"), QPoint(641, 100));
    EXPECT_EQ(s.diagram().ControlCount(), 1);

    // Scrolled by 100 window pixels, the same window point lies 50 units further right.
    s.window.resize(600, 400);
    QApplication::processEvents();
    s.panel->view()->horizontalScrollBar()->setValue(100);
    ASSERT_EQ(s.panel->view()->ScrollOffset().x(), 100);
    s.DropFromPalette(QStringLiteral("Line"), QPoint(300, 100));
    ASSERT_EQ(s.diagram().ControlCount(), 2);
    auto* line = static_cast<DiagramLine*>(s.diagram().Control(1));
    EXPECT_EQ(line->FirstPoint(), QPointF(200, 50));
    EXPECT_EQ(line->SecondPoint(), QPointF(220, 70));
    EXPECT_EQ(s.panel->ComponentsText(), line->Name);

    // One undo takes the dropped object away again.
    ASSERT_TRUE(s.panel->UndoCurrentScreen());
    EXPECT_EQ(s.diagram().ControlCount(), 1);
}

TEST(Creation, NewObjectsNeverLandOnAMissingLayer)
{
    DesignerSession s;
    s.screen().CurrentLayer = -1;
    s.SelectLayerRow(-1); // no row selected in the layer list
    s.ClickPalette(QStringLiteral("Box"));
    s.ClickSurface(s.At(10, 10));
    ASSERT_EQ(s.diagram().ControlCount(), 1);
    EXPECT_EQ(s.diagram().Control(0)->Layer, 0);
    EXPECT_EQ(s.screen().CurrentLayer, 0);

    // The list's row names a layer the diagram no longer has.
    for (int i = 1; i <= 7; ++i)
        s.diagram().AddLayer(QStringLiteral("Layer%1").arg(i));
    s.layers.SelectOnly(7);
    ASSERT_EQ(s.layers.SelectedRow(), 7);
    for (int i = 7; i >= 1; --i)
        s.diagram().DeleteLayer(i);
    s.ClickPalette(QStringLiteral("Circle"));
    s.ClickSurface(s.At(40, 10));
    ASSERT_EQ(s.diagram().ControlCount(), 2);
    EXPECT_EQ(s.diagram().Control(1)->Layer, 0);
}

TEST(Creation, ObjectsBeyondTheDisplayAreCentred)
{
    DesignerSession s; // 128 x 64
    s.Add(ObjectKind::Box, 130, 10);
    s.Add(ObjectKind::Box, 127, 64);
    s.Add(ObjectKind::Line, 200, 5);
    auto* first = static_cast<Block*>(s.diagram().Control(0));
    auto* second = static_cast<Block*>(s.diagram().Control(1));
    auto* line = static_cast<DiagramLine*>(s.diagram().Control(2));
    EXPECT_EQ(first->Bounds().topLeft(), QPointF((128 - 30) / 2.0, 10));
    // Left of the edge, the box is then moved in until it ends at the display's right edge.
    EXPECT_EQ(second->Bounds().topLeft(), QPointF(128 - 30, (64 - 15) / 2.0));
    EXPECT_EQ(line->X0, (128 - 20) / 2.0);
    EXPECT_EQ(line->X1, line->X0 + 20);
}

TEST(Creation, PressOnPaletteRefusesLockedAndHiddenLayers)
{
    struct Case {
        bool editable, visible;
        QString message;
    };
    const Case cases[] = {
        {false, false,
         QStringLiteral("You can not add objects to locked layer. Unlock layer first, then add the object.")},
        {true, false,
         QStringLiteral("You can not add objects to invisible layer. Make layer visible first, then add the object.")},
    };
    for (const Case& c : cases) {
        DesignerSession s;
        s.diagram().Layers[0].Editable = c.editable;
        s.diagram().Layers[0].Visible = c.visible;
        const QRect r = s.palette->ButtonRect(QStringLiteral("Box"));
        QTest::mousePress(s.palette->tree()->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(s.dialogs.fake.shown.size(), 1);
        EXPECT_EQ(s.dialogs.fake.shown[0].instruction, c.message);
        EXPECT_EQ(s.dialogs.fake.shown[0].icon, MsgIcon::Warning);
        EXPECT_EQ(s.palette->DraggedItem(), QString());
        QTest::mouseRelease(s.palette->tree()->viewport(), Qt::LeftButton, {}, r.center());
    }
}

TEST(Editing, DragMovesWithSnappingAndRaisesTheEventsInOrder)
{
    DesignerSession s;
    DiagramControl* box = s.Add(ObjectKind::Box, 10, 10);
    QStringList events;
    DiagramViewEvents& e = s.panel->view()->Events;
    const auto wrap = [&](std::function<void(DiagramControl*)>& f, const char* name) {
        f = [&events, name, inner = f](DiagramControl* c) {
            events << QString::fromLatin1(name);
            inner(c);
        };
    };
    wrap(e.DControlMouseDown, "down");
    wrap(e.DControlMouseUp, "up");
    wrap(e.DControlClick, "click");
    e.AfterMove = [&events, inner = e.AfterMove] {
        events << QStringLiteral("after move");
        inner();
    };
    bool heldDuringMove = false;
    e.MouseMove = [&](QMouseEvent*) { heldDuringMove = heldDuringMove || s.panel->ObjectMouseDown(); };

    // 400 %: 13 x 7 window pixels are 3.25 x 1.75 units, snapped to 3 x 2.
    const QPoint from = s.At(15, 15);
    s.Drag(from, from + QPoint(13, 7));
    EXPECT_EQ(box->Bounds().topLeft(), QPointF(13, 12));
    EXPECT_EQ(events, (QStringList{"down", "up", "after move"}));
    EXPECT_TRUE(heldDuringMove);
    EXPECT_FALSE(s.panel->ObjectMouseDown());
    EXPECT_EQ(s.diagram().UndoActionName(), QStringLiteral("Move"));
    EXPECT_TRUE(s.hooks.calls.contains(QStringLiteral("row Left=13")));
    EXPECT_TRUE(s.hooks.calls.contains(QStringLiteral("row Top=12")));

    // A press and release without movement is a click; it makes the object's layer current.
    s.diagram().AddLayer(QStringLiteral("Layer1"));
    box->Layer = 1;
    s.screen().CurrentLayer = 0;
    events.clear();
    s.ClickSurface(s.At(15, 15));
    EXPECT_EQ(events, (QStringList{"down", "up", "click"}));
    EXPECT_EQ(s.screen().CurrentLayer, 1);
    EXPECT_EQ(box->Bounds().topLeft(), QPointF(13, 12));
}

TEST(Editing, ObjectsOnALockedLayerDoNotMoveOrResize)
{
    DesignerSession s;
    DiagramControl* box = s.Add(ObjectKind::Box, 10, 10);
    s.diagram().Layers[0].Editable = false;
    s.Drag(s.At(15, 15), s.At(30, 30));
    EXPECT_EQ(box->Bounds(), QRectF(10, 10, 30, 15));
    EXPECT_TRUE(s.diagram().IsSelected(box)); // still selectable, for the inspector
    s.Drag(s.At(40, 25), s.At(60, 40));       // the bottom-right handle
    s.Key(Qt::Key_Right);
    EXPECT_EQ(box->Bounds(), QRectF(10, 10, 30, 15));
}

TEST(Editing, ResizeSnapsAndKeepsMinimumSizes)
{
    DesignerSession s;
    // A button cannot become narrower than its caption: "Text" measures 14 x 9 here, so the
    // button takes 14 + 4.
    DiagramControl* button = s.Add(ObjectKind::Button, 10, 10);
    s.ClickSurface(s.At(12, 12));
    s.Drag(s.At(40, 25), s.At(12, 12));
    // The view stops the corner at the minimum width; the rule then adds its margin, and a height
    // at the minimum gets 2 more.
    EXPECT_EQ(button->Bounds(), QRectF(10, 10, 18, 11));
    EXPECT_EQ(static_cast<Block*>(button)->MinWidth, 14);
    EXPECT_EQ(s.diagram().UndoActionName(), QStringLiteral("Resize"));
    EXPECT_TRUE(s.hooks.calls.contains(QStringLiteral("row Width=18")));

    // A circle keeps its ratio and an odd diameter: dragged to 10 across it becomes 11.
    DiagramControl* circle = s.Add(ObjectKind::Circle, 60, 10); // 21 x 21
    s.ClickSurface(s.At(70, 20));
    s.Drag(s.At(81, 31), s.At(70.2, 20.2));
    EXPECT_EQ(circle->Bounds(), QRectF(60, 10, 11, 11));
    EXPECT_TRUE(s.hooks.calls.contains(QStringLiteral("row Radius=5")));

    // A box snaps its new corner to whole grid steps.
    DiagramControl* box = s.Add(ObjectKind::Box, 10, 40); // 30 x 15
    s.ClickSurface(s.At(12, 42));
    s.Drag(s.At(40, 55), s.At(45.3, 57.6));
    EXPECT_EQ(box->Bounds(), QRectF(10, 40, 35, 18));
}

TEST(Editing, KeysActOnlyOnAnEditableCurrentLayer)
{
    DesignerSession s;
    DiagramControl* box = s.Add(ObjectKind::Box, 10, 10);
    s.ClickSurface(s.At(12, 12));
    ASSERT_TRUE(s.diagram().IsSelected(box));

    s.diagram().Layers[0].Editable = false;
    s.Key(Qt::Key_Delete);
    s.Key(Qt::Key_A, Qt::ControlModifier);
    s.Key(Qt::Key_Escape);
    EXPECT_TRUE(s.dialogs.fake.shown.isEmpty());
    EXPECT_TRUE(s.diagram().IsSelected(box));
    s.Key(Qt::Key_F12);
    EXPECT_TRUE(s.hooks.calls.contains(QStringLiteral("user code")));
    s.hooks.calls.clear();
    s.Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_TRUE(s.hooks.calls.contains(QStringLiteral("inspect Box1")));

    s.diagram().Layers[0].Editable = true;
    s.Key(Qt::Key_Right);
    EXPECT_EQ(box->Bounds().left(), 11);
    s.Key(Qt::Key_Escape);
    EXPECT_EQ(s.diagram().SelectedCount(), 0);
    s.Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(s.diagram().IsSelected(box));
    s.dialogs.fake.answers = {mrYes};
    s.Key(Qt::Key_Delete);
    EXPECT_EQ(s.diagram().ControlCount(), 0);
    EXPECT_TRUE(s.panel->ComponentNames().isEmpty());
    s.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.diagram().ControlCount(), 1);
}

TEST(Editing, UndoRestoresObjectsAsTheyWere)
{
    DesignerSession s;
    s.diagram().AddLayer(QStringLiteral("Layer1"));
    DiagramControl* box = s.Add(ObjectKind::Box, 130, 10); // centred on creation: left 49
    box->Layer = 1;
    box->LayerName = QStringLiteral("Layer1");
    s.diagram().PushUndoStack(QStringLiteral("addComponent"));
    s.ClickSurface(s.At(50, 12));
    s.screen().CurrentLayer = 0;
    s.Key(Qt::Key_Down);
    ASSERT_EQ(s.diagram().UndoActionName(), QStringLiteral("Move"));

    // Reading the snapshot back neither moves the object to the current layer nor centres it.
    s.Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(s.diagram().ControlCount(), 1);
    const DiagramControl* restored = s.diagram().Control(0);
    EXPECT_EQ(restored->Bounds().topLeft(), QPointF(49, 10));
    EXPECT_EQ(restored->Layer, 1);
    EXPECT_EQ(s.panel->ComponentNames(), QStringList{QStringLiteral("Box1")});
    s.Key(Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(s.diagram().Control(0)->Bounds().topLeft(), QPointF(49, 11));
    EXPECT_EQ(s.diagram().Control(0)->Layer, 1);
}

TEST(Editing, RightButtonOpensThePopupMenu)
{
    DesignerSession s;
    QTest::mouseClick(s.surface(), Qt::RightButton, {}, s.At(5, 5));
    EXPECT_TRUE(s.hooks.calls.contains(QStringLiteral("popup")));
}

TEST(Editing, EscapeCancelsAPendingInsertion)
{
    DesignerSession s;
    s.ClickPalette(QStringLiteral("Box"));
    ASSERT_TRUE(s.panel->view()->IsInserting());
    s.Key(Qt::Key_Escape);
    EXPECT_FALSE(s.panel->view()->IsInserting());
    s.ClickSurface(s.At(10, 10));
    EXPECT_EQ(s.diagram().ControlCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Selection, RubberBandSelectsGroupsWholeAndReportsTheCount)
{
    DesignerSession s;
    DiagramControl* a = s.Add(ObjectKind::Box, 5, 5);
    DiagramControl* b = s.Add(ObjectKind::Circle, 40, 5);
    DiagramControl* c = s.Add(ObjectKind::Box, 5, 40);
    s.diagram().Select(a);
    s.diagram().Select(b);
    GroupBlock* group = s.diagram().GroupSelection();
    ASSERT_NE(group, nullptr);
    s.panel->FillComponentsCB();
    s.statusViews.status.clear();

    s.Drag(s.At(1, 1), s.At(100, 60));
    EXPECT_TRUE(s.diagram().IsSelected(group));
    EXPECT_TRUE(s.diagram().IsSelected(c));
    EXPECT_FALSE(s.diagram().IsSelected(a));
    EXPECT_EQ(s.diagram().SelectedCount(), 2);
    EXPECT_EQ(s.panel->ComponentsText(), QStringLiteral("2 objects selected"));
    // The group holds a circle, so it keeps its ratio and loses its side handles.
    EXPECT_TRUE(group->HasRestriction(crKeepRatio));
    EXPECT_FALSE(group->IsStretchHandleVisible(2));
    EXPECT_TRUE(s.hooks.calls.contains(QStringLiteral("inspect selection")));

    // A double click on a member selects it by itself.
    QTest::mouseDClick(s.surface(), Qt::LeftButton, {}, s.At(10, 10));
    EXPECT_FALSE(s.diagram().IsSelected(group));
    EXPECT_TRUE(s.diagram().IsSelected(a));

    // A click on empty space selects nothing.
    s.ClickSurface(s.At(100, 60));
    EXPECT_EQ(s.diagram().SelectedCount(), 0);
    EXPECT_EQ(s.statusViews.status.last(), QStringLiteral("No object selected|Screen1"));
}

TEST(Selection, HintsNameTheObjectOrItsGroup)
{
    DesignerSession s;
    DiagramControl* button = s.Add(ObjectKind::Button, 10, 12);
    DiagramControl* a = s.Add(ObjectKind::Box, 60, 5);
    DiagramControl* b = s.Add(ObjectKind::Box, 60, 30);
    QTest::mouseMove(s.surface(), s.At(15, 15));
    EXPECT_EQ(button->Hint, QStringLiteral("Button1\r\n\r\nLeft   : 10\r\nTop    : 12\r\nWidth  : 30\r\nHeight : 15"));
    EXPECT_TRUE(s.diagram().ShowHint);

    s.diagram().Select(a);
    s.diagram().Select(b);
    GroupBlock* group = s.diagram().GroupSelection();
    group->Name = QStringLiteral("GroupObj1");
    QTest::mouseMove(s.surface(), s.At(65, 35));
    EXPECT_EQ(group->Hint, QStringLiteral("GroupObj1\r\n\r\nLeft : 60\r\nTop  : 5"));

    s.diagram().Select(button);
    QTest::mouseMove(s.surface(), s.At(15, 15));
    EXPECT_FALSE(s.diagram().ShowHint);
}

// The settings reach the screens through the surface: a display size chosen in the settings
// becomes the current screen's page with the zoom for its size and a grid of one pixel, and the
// object-hints switch reaches every screen.
TEST(Settings, DisplaySizeAndObjectHintsReachTheScreens)
{
    DesignerSession s;
    TMyScreen* second = s.project.AddScreen(nullptr);
    ASSERT_EQ(s.project.CurrentScreen(), second);
    s.diagram().Grid.SizeX = 5;
    s.controller_.ApplyDisplaySize(QStringLiteral("240x128"));
    EXPECT_EQ(s.diagram().Page.PaperName, QStringLiteral("240x128"));
    EXPECT_EQ(s.diagram().Zoom, 400);
    EXPECT_EQ(s.diagram().Grid.SizeX, 1);
    s.controller_.ApplyDisplaySize(QStringLiteral("320x240"));
    EXPECT_EQ(s.diagram().Zoom, 200);

    s.controller_.SetChecked(SettingsField::ShowObjectHints, false);
    for (const auto& screen : s.project.Screens())
        EXPECT_FALSE(screen->Diagram->ShowHint) << screen->Name.toStdString();
}

} // namespace
} // namespace pw::test
