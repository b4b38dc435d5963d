// Library objects on the palette: the library's items under their category with their pictures,
// and a group item placed by click and by drop, whole, with new names, on the current layer.
#include "DesignerTestSupport.h"

#include "model/objects/CustomObjects.h"

#include <QDir>
#include <QSet>

using namespace pw;

namespace {

// Fixture whose set-up stores a button and a label, grouped, as library item "Pair" in category
// "Custom", then leaves the diagram unselected, at its undo baseline and saved, so each test
// starts from three controls and an unmodified project.
class LibraryObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        library = std::make_unique<CustomObjectLibrary>(s.folder.filePath(QStringLiteral("Libs")));
        // The folder has to exist before the item file is written into it.
        QDir().mkpath(library->Folder());
        // A button and a label grouped, kept in the library as "Pair".
        DiagramControl* button = s.Add(ObjectKind::Button, 10, 10);
        DiagramControl* label = s.Add(ObjectKind::Label, 10, 40);
        s.diagram().UnselectAll();
        s.diagram().Select(button);
        s.diagram().Select(label);
        // Grouping the selection adds the group as a third control after the button and the label.
        GroupBlock* group = s.diagram().GroupSelection();
        WriteLibraryItemFile(library->Folder() + QStringLiteral("/Pair.vto"),
                             MakeLibraryItem(s.diagram(), *group, QStringLiteral("Pair"), QStringLiteral("Custom"),
                                             s.project.displayContext()->Colors()));
        s.diagram().UnselectAll();
        // The baseline and the saved mark make a later undo stop at these three controls, and make
        // any later modification come from the test itself.
        s.diagram().SetUndoBaseline();
        s.project.MarkSaved();
        // Set-up stops here unless loading the folder returns an empty result.
        ASSERT_TRUE(library->Load(s.project.displayContext().get()).isEmpty());
        // The palette is given the library only after it has loaded, so "Pair" is there to show.
        s.palette->SetLibrary(library.get());
    }
    void TearDown() override
    {
        QDir(library->Folder()).removeRecursively();
        // Loading again after the folder is gone leaves the library empty before the palette lets
        // go of it.
        library->Load();
        s.palette->SetLibrary(nullptr);
    }
    // The controls added since the set-up's three, and the group among them.
    std::vector<DiagramControl*> Added(int from) const
    {
        std::vector<DiagramControl*> added;
        // Relies on new controls being appended, so every control from index from onward is one
        // the test added.
        for (int i = from; i < s.diagram().ControlCount(); ++i)
            added.push_back(s.diagram().Control(i));
        return added;
    }
    void ExpectPlacedPair(int from, QPointF at) const
    {
        const std::vector<DiagramControl*> added = Added(from);
        // The two copied members and their group, with the group added last.
        ASSERT_EQ(added.size(), 3u);
        GroupBlock* group = static_cast<GroupBlock*>(added.back());
        ASSERT_TRUE(group->IsGroup());
        EXPECT_EQ(group->Members().size(), 2u);
        EXPECT_EQ(group->Bounds().topLeft(), at);
        EXPECT_EQ(s.diagram().Selection(), std::vector<DiagramControl*>{group});
        QSet<QString> names;
        for (int i = 0; i < s.diagram().ControlCount(); ++i)
            names.insert(s.diagram().Control(i)->Name.toLower());
        // The set holds lower-cased names, so its size equals the count only when no two controls
        // share a name, ignoring case; the copies therefore cannot reuse the stored members'
        // names.
        EXPECT_EQ(names.size(), s.diagram().ControlCount());
        for (DiagramControl* c : added)
            EXPECT_EQ(c->Layer, s.screen().CurrentLayer) << c->Name.toStdString();
        EXPECT_TRUE(s.project.IsModified());
    }

    test::DesignerSession s;
    std::unique_ptr<CustomObjectLibrary> library;
};

TEST_F(LibraryObjectsTest, PaletteShowsLibraryItemsUnderTheirCategory)
{
    // The item's category appears after the palette's built-in ones.
    EXPECT_EQ(s.palette->Categories(), (QStringList{"Common", "Basic", "Custom"}));
    EXPECT_EQ(s.palette->Buttons(QStringLiteral("Custom")), QStringList{"Pair"});
    EXPECT_FALSE(s.palette->PictureFor(QStringLiteral("Pair")).isNull());
    s.ClickPalette(QStringLiteral("Pair"));
    EXPECT_EQ(s.palette->SelectedButton(), QStringLiteral("Pair"));
    EXPECT_EQ(s.palette->SelectedCategory(), QStringLiteral("Custom"));
}

TEST_F(LibraryObjectsTest, ClickThenClickPlacesTheWholeGroupWithNewNames)
{
    const int before = s.diagram().ControlCount();
    s.ClickPalette(QStringLiteral("Pair"));
    // A library item is pending under its name prefixed with "LIB_".
    EXPECT_EQ(s.panel->view()->PendingInsertion(), QStringLiteral("LIB_Pair"));
    s.ClickSurface(s.At(60, 20));
    ExpectPlacedPair(before, QPointF(60, 20));
    EXPECT_EQ(s.diagram().UndoActionName(), QStringLiteral("addComponent"));
    // One undo removes the group and both members together.
    s.diagram().Undo();
    EXPECT_EQ(s.diagram().ControlCount(), before);
}

TEST_F(LibraryObjectsTest, DropPlacesTheWholeGroupWithNewNames)
{
    const int before = s.diagram().ControlCount();
    s.DropFromPalette(QStringLiteral("Pair"), s.At(70, 20));
    ExpectPlacedPair(before, QPointF(70, 20));
    // A finished drop leaves no dragged item behind.
    EXPECT_TRUE(s.palette->DraggedItem().isEmpty());
}

} // namespace
