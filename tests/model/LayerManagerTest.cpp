// The layer list: names, the 64-layer limit, deleting one or many layers, visibility and lock,
// "Show All Layers" per screen, in-place rename and selecting a layer's objects.
#include "ProjectTestSupport.h"

#include "model/commands/LayerManager.h"

using namespace pw;
using namespace pw::test;

namespace {

// The members are initialised in declaration order: the harness, then the session it creates, then
// the manager bound to that session's project. Reordering them would use a member before it
// exists.
struct LayerFixture {
    ProjectHarness h;
    std::unique_ptr<Session> session = h.NewSession();
    LayerManager layers{session->p()};

    // A screen is added and the manager is rebuilt from it, so every test starts with one row,
    // "Layer0", on the current screen.
    LayerFixture()
    {
        p().SetProjectFileName(h.Path(QStringLiteral("Layers.pnwrt")));
        p().AddScreen();
        layers.Rebuild(p().CurrentScreen());
    }
    Project& p() { return session->p(); }
    // This is only valid after the constructor has added a screen, and it follows whichever screen
    // is current at the moment.
    TatDiagram& d() { return *p().CurrentScreen()->Diagram; }
    FakeDialogs& dialogs() { return h.dialogs.fake; }
    QStringList Names()
    {
        QStringList names;
        for (const LayerRow& row : layers.Rows())
            names << row.Name;
        return names;
    }
    // A box on the given layer.
    TDgrBox* BoxOn(int layer, const QString& name)
    {
        // The box gets both the layer index and the name copied from the diagram's layer entry.
        // `layer` must be an existing index, because `Layers` is indexed without a check.
        auto* box = AddObject<TDgrBox>(p(), ObjectKind::Box, 10, 10);
        box->Name = name;
        box->Layer = layer;
        box->LayerName = d().Layers[size_t(layer)].LayerName;
        return box;
    }
};

} // namespace

// Layer names are "Layer" plus a number. Each added layer becomes both the current layer and the
// selected row. After Layer1 is deleted there are two rows, but "Layer2" still exists, so the next
// free name is Layer3. Name lookup ignores letter case.
TEST(LayerManager, NewLayersTakeTheFirstFreeNameFromTheLayerCount)
{
    LayerFixture f;
    EXPECT_EQ(f.Names(), QStringList{QStringLiteral("Layer0")});
    f.layers.AddLayer();
    f.layers.AddLayer();
    EXPECT_EQ(f.Names(), (QStringList{"Layer0", "Layer1", "Layer2"}));
    EXPECT_EQ(f.p().CurrentScreen()->CurrentLayer, 2);
    EXPECT_EQ(f.layers.SelectedRow(), 2);
    // In these tests, a visible layer's first field is "1" and a hidden one's is "0". The third
    // field reads "3" unlocked and "2" locked (compare the row checked after hiding and locking).
    EXPECT_TRUE(f.layers.Rows()[2] == (LayerRow{"1", "Layer2", "3"}));

    f.layers.SelectOnly(1);
    // Answers are queued for the confirmation the delete asks.
    f.dialogs().answers = {mrYes};
    f.layers.DeleteSelectedLayers();
    EXPECT_EQ(f.Names(), (QStringList{"Layer0", "Layer2"}));
    f.layers.AddLayer(); // "Layer" + 2 exists; 3 is free
    EXPECT_EQ(f.Names(), (QStringList{"Layer0", "Layer2", "Layer3"}));
    EXPECT_TRUE(f.layers.LayerNameExists(QStringLiteral("LAYER3")));
}

// The 63 adds on top of Layer0 make 64 rows without any dialog. The 65th add is refused with a
// single information message.
TEST(LayerManager, SixtyFifthLayerIsRefused)
{
    LayerFixture f;
    for (int i = 1; i < 64; ++i)
        f.layers.AddLayer();
    ASSERT_EQ(f.layers.RowCount(), 64);
    EXPECT_TRUE(f.dialogs().shown.isEmpty());
    f.layers.AddLayer();
    EXPECT_EQ(f.layers.RowCount(), 64);
    ASSERT_EQ(f.dialogs().shown.size(), 1);
    EXPECT_EQ(f.dialogs().shown[0].instruction, QStringLiteral("Maximum supported number of layers is 64"));
    EXPECT_EQ(f.dialogs().shown[0].icon, MsgIcon::Information);
}

// Answering No keeps all three rows, but the project is still marked modified. Answering Yes
// deletes layer 1 and its box. Top's index then drops from 2 to 1 while it keeps the name Layer2,
// and the current layer (2, the last one added) drops to 1 with it.
TEST(LayerManager, DeletingALayerFreesItsObjectsAndKeepsTheOthersOnTheirLayers)
{
    LayerFixture f;
    f.layers.AddLayer();
    f.layers.AddLayer();
    f.BoxOn(0, QStringLiteral("Bottom"));
    f.BoxOn(1, QStringLiteral("Middle"));
    TDgrBox* top = f.BoxOn(2, QStringLiteral("Top"));

    f.layers.SelectOnly(1);
    f.dialogs().answers = {mrNo};
    f.layers.DeleteSelectedLayers();
    EXPECT_EQ(f.layers.RowCount(), 3);
    EXPECT_TRUE(f.p().IsModified()); // set whatever was answered

    f.dialogs().answers = {mrYes};
    f.layers.DeleteSelectedLayers();
    EXPECT_EQ(
        f.dialogs().shown.last().instruction,
        QStringLiteral("Are you sure you want to delete selected layer? All controls placed on selected layer will "
                       "be deleted too."));
    EXPECT_EQ(f.Names(), (QStringList{"Layer0", "Layer2"}));
    EXPECT_EQ(f.d().FindControl(QStringLiteral("Middle")), nullptr);
    ASSERT_EQ(f.d().FindControl(QStringLiteral("Top")), top);
    EXPECT_EQ(top->Layer, 1);
    EXPECT_EQ(f.d().LayerAt(top->Layer)->LayerName, QStringLiteral("Layer2"));
    EXPECT_EQ(f.p().CurrentScreen()->CurrentLayer, 1);
}

// This runs once with the first layer current and once with the last. With all three rows
// selected, the first dialog asks about all 3 and the second refuses to delete the first layer.
// Layer0 survives together with box A, C is deleted, and both the current layer and the selected
// row go back to 0.
TEST(LayerManager, DeletingEveryRowAtOnceKeepsOneLayer)
{
    for (int current : {0, 2}) {
        SCOPED_TRACE(current);
        LayerFixture g;
        g.layers.AddLayer();
        g.layers.AddLayer();
        g.BoxOn(0, QStringLiteral("A"));
        g.BoxOn(2, QStringLiteral("C"));
        g.p().CurrentScreen()->CurrentLayer = current;
        for (int row : {0, 1, 2})
            g.layers.SelectRow(row);
        g.dialogs().answers = {mrYes};
        g.layers.DeleteSelectedLayers();
        // The test checks that both dialogs were shown before it reads `shown[1]`.
        ASSERT_GE(g.dialogs().shown.size(), 2);
        EXPECT_EQ(
            g.dialogs().shown[0].instruction,
            QStringLiteral("Are you sure you want to delete all 3 selected layers? All controls placed on selected "
                           "layers will be deleted too."));
        EXPECT_EQ(g.dialogs().shown[1].instruction,
                  QStringLiteral("You can not delete first layer. Screen must always have at least one layer."));
        EXPECT_EQ(g.Names(), QStringList{QStringLiteral("Layer0")});
        EXPECT_EQ(g.p().CurrentScreen()->CurrentLayer, 0);
        EXPECT_NE(g.d().FindControl(QStringLiteral("A")), nullptr);
        EXPECT_EQ(g.d().FindControl(QStringLiteral("C")), nullptr);
        EXPECT_EQ(g.layers.SelectedRow(), 0);
    }
}

// With layer 0 current, deleting rows 1 and 2 must leave the current index inside the single
// remaining layer.
TEST(LayerManager, DeletingTheTwoLastLayersKeepsTheCurrentLayerInRange)
{
    LayerFixture f;
    f.layers.AddLayer();
    f.layers.AddLayer();
    f.p().CurrentScreen()->CurrentLayer = 0;
    f.layers.SelectOnly(1);
    f.layers.SelectRow(2);
    f.dialogs().answers = {mrYes};
    f.layers.DeleteSelectedLayers();
    EXPECT_EQ(f.Names(), QStringList{QStringLiteral("Layer0")});
    EXPECT_EQ(f.p().CurrentScreen()->CurrentLayer, 0);

    // The log is cleared so the next count only covers the second delete. With just the first
    // layer left, that delete shows the refusal alone, with no question first.
    f.dialogs().clear();
    f.layers.DeleteSelectedLayers();
    ASSERT_EQ(f.dialogs().shown.size(), 1);
    EXPECT_EQ(f.dialogs().shown[0].instruction,
              QStringLiteral("You can not delete first layer. Screen must always have at least one layer."));
}

// The project is marked saved first, so `IsModified` proves that the toggles themselves mark it.
// Layer1 is current because `AddLayer` made it so, which is why the current layer then reads as
// locked and hidden.
TEST(LayerManager, VisibilityLockAndShowAllLayers)
{
    LayerFixture f;
    f.layers.AddLayer();
    f.p().MarkSaved();
    // Hide Layer1 by a double click on its picture, lock it by its lock picture.
    EXPECT_FALSE(f.layers.CellDoubleClicked(0, 1));
    EXPECT_FALSE(f.layers.CellDoubleClicked(2, 1));
    EXPECT_TRUE(f.layers.Rows()[1] == (LayerRow{"0", "Layer1", "2"}));
    EXPECT_FALSE(f.d().IsLayerActive(1));
    EXPECT_TRUE(f.p().IsModified());
    EXPECT_TRUE(f.layers.CurrentLayerLocked());
    EXPECT_FALSE(f.layers.CurrentLayerVisible());

    // Show All forces layer 1 visible, and the visibility toggle is ignored while it is on.
    // Turning Show All off brings back the hidden state it had before.
    f.layers.SetShowAllLayers(true);
    EXPECT_TRUE(f.d().Layers[1].Visible);
    f.layers.ToggleSelectedVisibility(); // nothing while all layers are shown
    EXPECT_TRUE(f.d().Layers[1].Visible);
    f.layers.SetShowAllLayers(false);
    EXPECT_FALSE(f.d().Layers[1].Visible);
    EXPECT_FALSE(f.d().IsLayerActive(1));

    // Unlocking makes layer 1 editable again. Once it is shown as well, it counts as active again.
    f.layers.ToggleSelectedLock();
    EXPECT_TRUE(f.d().Layers[1].Editable);
    f.layers.ToggleSelectedVisibility();
    EXPECT_TRUE(f.d().Layers[1].Visible);
    EXPECT_TRUE(f.d().IsLayerActive(1));
}

// Each screen hides a different layer. `Rebuild` follows every screen switch so the manager works
// on the current screen. Turning Show All off after switching must restore that screen's own
// hidden layer, not the other screen's.
TEST(LayerManager, ShowAllLayersRestoresOnlyTheCurrentScreensVisibility)
{
    LayerFixture f;
    TMyScreen* first = f.p().CurrentScreen();
    f.layers.AddLayer();
    f.layers.CellDoubleClicked(0, 0); // first screen: Layer0 hidden, Layer1 shown

    f.p().AddScreen();
    TMyScreen* second = f.p().CurrentScreen();
    f.layers.Rebuild(second);
    f.layers.AddLayer();
    f.layers.CellDoubleClicked(0, 1); // second screen: Layer0 shown, Layer1 hidden

    f.layers.SetShowAllLayers(true);
    f.p().SelectScreen(first);
    f.layers.Rebuild(first);
    f.layers.SetShowAllLayers(false);
    EXPECT_FALSE(first->Diagram->Layers[0].Visible);
    EXPECT_TRUE(first->Diagram->Layers[1].Visible);

    f.layers.SetShowAllLayers(true);
    f.p().SelectScreen(second);
    f.layers.Rebuild(second);
    f.layers.SetShowAllLayers(false);
    EXPECT_TRUE(second->Diagram->Layers[0].Visible);
    EXPECT_FALSE(second->Diagram->Layers[1].Visible);
}

// The project is marked saved again after the double click, so the modified flag checked at the
// end can only come from `NameEdited`. The box's stored layer name follows the rename.
TEST(LayerManager, InPlaceRenameNamesTheEditedRowAndMarksTheProjectModified)
{
    LayerFixture f;
    f.layers.AddLayer();
    TDgrBox* box = f.BoxOn(0, QStringLiteral("Box"));
    f.p().CurrentScreen()->CurrentLayer = 1;
    f.p().MarkSaved();
    EXPECT_TRUE(f.layers.CellDoubleClicked(1, 0));
    f.p().MarkSaved();
    f.layers.NameEdited(0, QStringLiteral("Background"));
    EXPECT_EQ(f.Names(), (QStringList{"Background", "Layer1"}));
    EXPECT_EQ(box->LayerName, QStringLiteral("Background"));
    EXPECT_TRUE(f.p().IsModified());
}

// The current layer (Layer1) is empty, so selecting its objects clears the earlier selection of
// One and shows an information message. After clicking row 0, two objects are selected: the
// selection text goes to `ShowSelectionText` and the inspector is built once. Once Two is moved to
// layer 1, only One is selected, and its name goes to `FillObjectInspector`.
TEST(LayerManager, SelectAllLayerObjects)
{
    LayerFixture f;
    f.layers.AddLayer(); // Layer1 is current and empty
    TDgrBox* one = f.BoxOn(0, QStringLiteral("One"));
    TDgrBox* two = f.BoxOn(0, QStringLiteral("Two"));
    f.d().Select(one);
    QStringList shown;
    int inspected = 0;
    // The host callbacks are replaced with recorders, so the test can see which path a selection
    // took.
    f.layers.Host.FillObjectInspector = [&](DiagramControl& c) { shown << c.Name; };
    f.layers.Host.ShowSelectionText = [&](const QString& text) { shown << text; };
    f.layers.Host.BuildSelectionInspector = [&] { ++inspected; };

    f.layers.SelectCurrentLayerObjects();
    EXPECT_EQ(f.d().SelectedCount(), 0);
    ASSERT_EQ(f.dialogs().shown.size(), 1);
    EXPECT_EQ(f.dialogs().shown[0].instruction, QStringLiteral("There is no objects placed on this layer"));

    f.layers.CellClicked(1, 0);
    EXPECT_EQ(f.p().CurrentScreen()->CurrentLayer, 0);
    f.layers.SelectCurrentLayerObjects();
    EXPECT_EQ(f.d().SelectedCount(), 2);
    EXPECT_EQ(shown, QStringList{QStringLiteral("2 objects selected")});
    EXPECT_EQ(inspected, 1);

    two->Layer = 1;
    f.layers.SelectCurrentLayerObjects();
    EXPECT_EQ(f.d().Selection(), std::vector<DiagramControl*>{one});
    EXPECT_EQ(shown.last(), QStringLiteral("One"));
}
