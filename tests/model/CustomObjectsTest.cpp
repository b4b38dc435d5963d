// Custom objects: library files written from an object and from a group and read back, the
// library folder loaded into the block registry, Import Object and Delete Custom Object with
// their questions, malformed and hostile files, and objects built from an item's text.
#include "ProjectTestSupport.h"

#include "diagram/DiagramText.h"
#include "diagram/Registry.h"
#include "model/objects/CustomObjects.h"
#include "platform/FakeDialogs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// The palette as the library commands see it: a selected button and its category.
class FakePalette : public LibraryPalette {
public:
    // button and category are what the commands read as the selection, and rebuilds counts
    // RebuildPalette calls.
    QString button, category;
    int rebuilds = 0;
    QString SelectedButton() const override { return button; }
    QString SelectedCategory() const override { return category; }
    void ClearSelectedButton() override { button.clear(), category.clear(); }
    void RebuildPalette() override { ++rebuilds; }
};

class CustomObjectsTest : public ::testing::Test {
protected:
    // The project needs a file name and one screen so that CurrentScreen has a diagram. The
    // library folder lies in the temporary folder and is not created yet;
    // CancelledOrMissingImportChangesNothing relies on that.
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        session = harness.NewSession();
        p().SetProjectFileName(harness.Path(QStringLiteral("Demo.pnwrt")));
        p().AddScreen();
        library = std::make_unique<CustomObjectLibrary>(work.filePath(QStringLiteral("Libs/dlib_Default")));
    }
    void TearDown() override
    {
        // The registry is program-wide: leave no library entries to the next test.
        QDir(library->Folder()).removeRecursively();
        // Load runs after the folder is removed, so it finds no files and the registry loses the
        // entries the test added.
        library->Load();
    }
    Project& p() { return session->p(); }
    TatDiagram& diagram() { return *p().CurrentScreen()->Diagram; }
    FakeDialogs& dialogs() { return harness.dialogs.fake; }

    // Creates the object in the project's display context, places it through its Block base and
    // hands ownership to the diagram, returning the diagram's pointer.
    DiagramControl* Add(ObjectKind kind, double left, double top)
    {
        auto object = CreateDisplayObject(kind, *p().displayContext());
        static_cast<Block*>(object.get())->SetLeft(left);
        static_cast<Block*>(object.get())->SetTop(top);
        return diagram().AddControl(std::move(object));
    }
    // A group of a button and a label, and a box outside it.
    GroupBlock* AddGroup()
    {
        DiagramControl* button = Add(ObjectKind::Button, 10, 10);
        DiagramControl* label = Add(ObjectKind::Label, 10, 40);
        Add(ObjectKind::Box, 80, 10);
        // Clearing the selection first makes the group take exactly the button and the label.
        diagram().UnselectAll();
        diagram().Select(button);
        diagram().Select(label);
        return diagram().GroupSelection();
    }
    // Exports the control (with what it holds) to a file outside the library; returns the path.
    QString Export(const DiagramControl& root, const QString& name)
    {
        // The file is written outside the library folder, so Import has a real copy to make.
        const QString path = work.filePath(name + QStringLiteral(".vto"));
        WriteLibraryItemFile(
            path, MakeLibraryItem(diagram(), root, name, QStringLiteral("Custom"), p().displayContext()->Colors()));
        return path;
    }
    bool Import(const QString& path)
    {
        // The fake file dialog answers with this path; the palette is passed so the import can
        // rebuild it.
        session->files.answers = {path};
        return library->ImportCustomObject(session->files, &palette);
    }
    const BlockRegistryItem* Registered(const QString& name) const
    {
        // The registry keys library items as "LIB_" plus the item name, the same Id
        // CreateObjectFromLibraryText gives.
        return BlockRegistry::Instance().Find(QStringLiteral("LIB_") + name);
    }

    test::ProjectHarness harness;
    QTemporaryDir work;
    std::unique_ptr<test::Session> session;
    std::unique_ptr<CustomObjectLibrary> library;
    FakePalette palette;
};

TEST_F(CustomObjectsTest, ObjectAndGroupExportedToTheLibraryReadBackWhole)
{
    DiagramControl* box = Add(ObjectKind::Box, 20, 20);
    box->Name = QStringLiteral("Frame");
    GroupBlock* group = AddGroup();

    // Exporting one object keeps the item name as caption and category, draws a preview and stores
    // one control under its own name.
    const LibraryItem single =
        ReadLibraryItemFile(Export(*box, QStringLiteral("Frame Box")), p().displayContext().get());
    EXPECT_EQ(single.Name, QStringLiteral("Frame Box"));
    EXPECT_EQ(single.Caption, QStringLiteral("Frame Box"));
    EXPECT_EQ(single.Category, QStringLiteral("Custom"));
    EXPECT_FALSE(single.PreviewImage().isNull());
    Diagram read;
    ReadDiagramText(single.Text, read, p().displayContext().get());
    ASSERT_EQ(read.ControlCount(), 1);
    EXPECT_EQ(read.Control(0)->Name, QStringLiteral("Frame"));

    const LibraryItem pair = ReadLibraryItemFile(Export(*group, QStringLiteral("Pair")), p().displayContext().get());
    Diagram readPair;
    ReadDiagramText(pair.Text, readPair, p().displayContext().get());
    // The group and its two members; the box beside them stays out.
    ASSERT_EQ(readPair.ControlCount(), 3);
    // The group is stored after its members, so it comes last at index 2.
    ASSERT_TRUE(readPair.Control(2)->IsGroup());
    EXPECT_EQ(static_cast<GroupBlock*>(readPair.Control(2))->Members().size(), 2u);
    // Written again, the file is the same bytes.
    EXPECT_EQ(WriteLibraryItemText(pair),
              WriteLibraryItemText(ReadLibraryItemText(WriteLibraryItemText(pair), p().displayContext().get())));
}

TEST_F(CustomObjectsTest, ImportCopiesIntoTheLibraryAndRegistersThePaletteItem)
{
    const QString file = Export(*AddGroup(), QStringLiteral("Pair"));
    // A successful import copies the file into the library under the item name, registers it,
    // rebuilds the palette once and shows one information message.
    ASSERT_TRUE(Import(file));
    EXPECT_TRUE(QFile::exists(library->Folder() + QStringLiteral("/Pair.vto")));
    const BlockRegistryItem* entry = Registered(QStringLiteral("Pair"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Caption, QStringLiteral("Pair"));
    EXPECT_EQ(entry->Category, QStringLiteral("Custom"));
    EXPECT_FALSE(entry->LibraryText.isEmpty());
    EXPECT_EQ(palette.rebuilds, 1);
    ASSERT_EQ(dialogs().shown.size(), 1);
    EXPECT_EQ(dialogs().shown[0].kind, FakeDialogs::Kind::Info);
    EXPECT_EQ(dialogs().shown[0].instruction, QStringLiteral("Import object"));

    // A second library over the same folder finds it (the next start of the program).
    CustomObjectLibrary again(library->Folder());
    EXPECT_TRUE(again.Load().isEmpty());
    ASSERT_EQ(again.Items().size(), 1u);
    EXPECT_EQ(again.Items()[0].Name, QStringLiteral("Pair"));
}

TEST_F(CustomObjectsTest, ImportOfAnItemAlreadyThereAsksAndNoKeepsTheOldOne)
{
    DiagramControl* box = Add(ObjectKind::Box, 20, 20);
    const QString first = Export(*box, QStringLiteral("Thing"));
    ASSERT_TRUE(Import(first));
    const QByteArray before = ReadFileBytes(library->Folder() + QStringLiteral("/Thing.vto"));
    // Another object under the same name, from another folder.
    QDir().mkpath(work.filePath(QStringLiteral("other")));
    const QString second = work.filePath(QStringLiteral("other/Thing.vto"));
    // A circle under the same item name, so the second file differs in content from the first.
    WriteLibraryItemFile(second, MakeLibraryItem(diagram(), *Add(ObjectKind::Circle, 5, 5), QStringLiteral("Thing"),
                                                 QStringLiteral("Custom"), p().displayContext()->Colors()));
    // No runs first: after Yes the file is replaced, and before would no longer match the first
    // import.
    for (int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        dialogs().clear();
        dialogs().answers = {answer};
        // No returns false and leaves the old bytes; Yes returns true and overwrites the file. The
        // library still holds one item.
        EXPECT_EQ(Import(second), answer == mrYes);
        ASSERT_FALSE(dialogs().shown.isEmpty());
        EXPECT_EQ(dialogs().shown[0].instruction,
                  QStringLiteral("There is already object with this name. Would you like to override it?"));
        EXPECT_EQ(dialogs().shown[0].buttons, MsgButtons::YesNo);
        const QByteArray now = ReadFileBytes(library->Folder() + QStringLiteral("/Thing.vto"));
        EXPECT_EQ(now == before, answer == mrNo);
    }
    EXPECT_EQ(library->Items().size(), 1u);
}

TEST_F(CustomObjectsTest, CancelledOrMissingImportChangesNothing)
{
    // An empty answer stands for a cancelled file dialog, the second for a file that does not
    // exist. Neither creates the folder, shows a message or rebuilds the palette.
    for (const QString& answer : {QString(), work.filePath(QStringLiteral("missing.vto"))}) {
        session->files.answers = {answer};
        EXPECT_FALSE(library->ImportCustomObject(session->files, &palette));
    }
    EXPECT_FALSE(QDir(library->Folder()).exists());
    EXPECT_TRUE(dialogs().shown.isEmpty());
    EXPECT_EQ(palette.rebuilds, 0);
}

TEST_F(CustomObjectsTest, DeleteIsOnlyForLibraryCategoriesAndAsksFirst)
{
    struct Case {
        const char* button;
        const char* category;
        bool enabled;
    } cases[] = {
        {"Button", "Common", false},
        {"Line", "Basic", false},
        {"Frame", "Custom", true},
        {"", "", false},
    };
    // Only the Custom category enables deletion, judged by the selection alone: Frame is enabled
    // here before any such file exists. With no palette the command is off.
    for (const Case& c : cases) {
        palette.button = QLatin1String(c.button);
        palette.category = QLatin1String(c.category);
        EXPECT_EQ(CustomObjectLibrary::CanDeleteCustomObject(&palette), c.enabled) << c.button;
    }
    EXPECT_FALSE(CustomObjectLibrary::CanDeleteCustomObject(nullptr));

    ASSERT_TRUE(Import(Export(*Add(ObjectKind::Box, 20, 20), QStringLiteral("Frame"))));
    const QString file = library->Folder() + QStringLiteral("/Frame.vto");
    // Each answer shows one warning. No keeps the file and the registry entry; Yes removes both,
    // clears the palette's selection and empties Items.
    for (int answer : {mrNo, mrYes}) {
        palette.button = QStringLiteral("Frame");
        palette.category = QStringLiteral("Custom");
        dialogs().clear();
        dialogs().answers = {answer};
        EXPECT_EQ(library->DeleteCustomObject(&palette), answer == mrYes);
        ASSERT_EQ(dialogs().shown.size(), 1);
        EXPECT_EQ(dialogs().shown[0].kind, FakeDialogs::Kind::Warning);
        EXPECT_EQ(dialogs().shown[0].instruction, QStringLiteral("Delete custom object"));
        EXPECT_EQ(dialogs().shown[0].content,
                  QStringLiteral("Are you sure you want to delete selected object from tool palette?"));
        EXPECT_EQ(dialogs().shown[0].detail, QStringLiteral("NOTE: OBJECT WILL BE DELETED PERMANENTLY."));
        EXPECT_EQ(QFile::exists(file), answer == mrNo);
        EXPECT_EQ(Registered(QStringLiteral("Frame")) != nullptr, answer == mrNo);
    }
    EXPECT_TRUE(palette.button.isEmpty());
    EXPECT_TRUE(library->Items().empty());
}

TEST_F(CustomObjectsTest, MalformedLibraryFilesAreSkippedWithAMessage)
{
    ASSERT_TRUE(Import(Export(*Add(ObjectKind::Box, 20, 20), QStringLiteral("Good"))));
    const QString good = ReadTextFile(library->Folder() + QStringLiteral("/Good.vto"));
    // Each bad file is the good text with one piece replaced.
    auto with = [&](const QString& from, const QString& to) {
        QString text = good;
        text.replace(from, to);
        return text;
    };
    const struct {
        const char* file;
        QString text;
    } bad[] = {
        {"empty.vto", QString()},
        {"binary.vto", QStringLiteral("\x01\x02 object")},
        {"cut.vto", good.left(good.size() / 2)},
        {"class.vto", with(QStringLiteral("TPanelwrightLibraryItem"), QStringLiteral("TForm"))},
        {"noname.vto", with(QStringLiteral("ItemName = 'Good'"), QString())},
        {"slash.vto", with(QStringLiteral("ItemName = 'Good'"), QStringLiteral("ItemName = 'a/b'"))},
        {"up.vto", with(QStringLiteral("ItemName = 'Good'"), QStringLiteral("ItemName = '..'"))},
        {"back.vto", with(QStringLiteral("ItemName = 'Good'"), QStringLiteral("ItemName = '..\\\\evil'"))},
        {"number.vto", with(QStringLiteral("ItemName = 'Good'"), QStringLiteral("ItemName = 5"))},
        {"preview.vto",
         with(QStringLiteral("Category = 'Custom'"), QStringLiteral("Category = 'Custom'\r\n  Preview = 'x'"))},
        {"kind.vto", with(QStringLiteral("TDgrBox"), QStringLiteral("TDgrNothing"))},
        {"nodiagram.vto", with(QStringLiteral("TatDiagram"), QStringLiteral("TSomething"))},
        {"twin.vto", good}, // a second item of the same name
    };
    // Written as Latin-1 bytes, so the file holds exactly the characters of the text.
    for (const auto& b : bad)
        WriteFileBytes(library->Folder() + u'/' + QLatin1String(b.file), b.text.toLatin1());
    dialogs().clear();
    // Loading with the display context reads every file. Each bad one is named in the returned
    // list, and twin.vto is counted too because its name is already taken by Good.
    const QStringList skipped = library->Load(p().displayContext().get());
    EXPECT_EQ(skipped.size(), qsizetype(std::size(bad)));
    for (const auto& b : bad)
        EXPECT_TRUE(skipped.join(u'\n').contains(QLatin1String(b.file))) << b.file;
    ASSERT_EQ(library->Items().size(), 1u);
    EXPECT_EQ(library->Items()[0].Name, QStringLiteral("Good"));
    // One error message covers all the skipped files, not one message per file.
    ASSERT_EQ(dialogs().shown.size(), 1);
    EXPECT_EQ(dialogs().shown[0].kind, FakeDialogs::Kind::Error);

    // A file whose item name climbs out of the library is refused at import: nothing is written.
    const QString hostile = work.filePath(QStringLiteral("hostile.vto"));
    WriteTextFile(hostile, with(QStringLiteral("ItemName = 'Good'"), QStringLiteral("ItemName = '../../escaped'")));
    dialogs().clear();
    // The name ../../escaped would place the copy outside the library, so the import fails with
    // one error and neither possible target is written.
    EXPECT_FALSE(Import(hostile));
    EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("escaped.vto"))));
    EXPECT_FALSE(QFile::exists(library->Folder() + QStringLiteral("/../../escaped.vto")));
    ASSERT_EQ(dialogs().shown.size(), 1);
    EXPECT_EQ(dialogs().shown[0].kind, FakeDialogs::Kind::Error);
}

TEST_F(CustomObjectsTest, ObjectFromLibraryTextIsTheOutermostGroupWithItsMembers)
{
    GroupBlock* inner = AddGroup();
    DiagramControl* circle = Add(ObjectKind::Circle, 60, 40);
    diagram().UnselectAll();
    diagram().Select(inner);
    diagram().Select(circle);
    GroupBlock* outer = diagram().GroupSelection();
    const LibraryItem item = MakeLibraryItem(diagram(), *outer, QStringLiteral("Nest"), QStringLiteral("Custom"),
                                             p().displayContext()->Colors());

    // The item is nested: a group of the first group and a circle. The text gives back all five
    // controls, and Result is the outermost group, which has no group of its own.
    LibraryObject object = CreateObjectFromLibraryText(item.Text, item.RegistryId(), diagram());
    // button, label, inner group, circle, outer group
    ASSERT_EQ(object.Controls.size(), 5u);
    ASSERT_NE(object.Result, nullptr);
    EXPECT_TRUE(object.Result->IsGroup());
    EXPECT_EQ(object.Result->group(), nullptr);
    EXPECT_EQ(object.Id, QStringLiteral("LIB_Nest"));
    for (const auto& c : object.Controls)
        EXPECT_TRUE(c.get() == object.Result || static_cast<GroupBlock*>(object.Result)->Contains(c.get()));

    // Placed beside the originals, every name is new in the project.
    std::vector<DiagramControl*> controls;
    for (const auto& c : object.Controls)
        controls.push_back(c.get());
    // The new controls are not in the diagram yet; renaming them must avoid every name the project
    // already uses, so none of the new names is found there.
    p().MakePastedNamesUnique(controls);
    for (DiagramControl* c : controls)
        EXPECT_EQ(diagram().FindControl(c->Name), nullptr) << c->Name.toStdString();

    // A diagram text holding no control has no object to build, so it throws FileError.
    EXPECT_THROW(CreateObjectFromLibraryText(QStringLiteral("object D: TatDiagram\r\nend\r\n"), QString(), diagram()),
                 FileError);
}

} // namespace
