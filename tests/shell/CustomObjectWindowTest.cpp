// Custom objects through the main window, offscreen: Import Object and Delete Custom Object in the
// palette's pop-up menu, Cancel in their dialogs changing nothing, the imported group on the
// palette (with a screenshot) and placed from it, and the item gone again after Delete.
#include "PixelChecks.h"
#include "ShellTestSupport.h"
#include "WindowUnderTest.h"

#include "designer/DesignerPanel.h"
#include "designer/ObjectPalette.h"
#include "model/objects/CustomObjects.h"
#include "dialogs/DialogTestSupport.h"
#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"
#include "shell/AppFonts.h"
#include "shell/ProjectCommands.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// The fixture opens the ShellTestFolder project in a WindowUnderTest. Its ScopedFakeDialogs
// records each message box in shown and answers them from the queued answers.
class CustomObjectWindowTest : public ::testing::Test, protected test::ShellTestFolder {
protected:
    void SetUp() override
    {
        RegisterBundledFonts(); // the objects' face, Tahoma
        window = std::make_unique<test::WindowUnderTest>();
        window->resize(1180, 780);
        // Activating the window and processing events lets showing and layout settle before the
        // tests measure button rects or click.
        window->FirstShow({project});
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        ASSERT_TRUE(window->project().IsProjectOpen());
        // The TOOLS dock is shown explicitly before the tests click palette buttons and take
        // screenshots of the palette.
        window->frame().Dock(QStringLiteral("TOOLS"))->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Removing the library folder that an import created and then reloading the library keeps
        // one test's custom objects out of the next.
        QDir(window->projectCommands().library().Folder()).removeRecursively();
        window->projectCommands().library().Load();
        window.reset();
    }
    ObjectPalette& Palette() const { return *window->Designer()->palette(); }
    TatDiagram& Diagram() const { return *window->project().CurrentScreen()->Diagram; }
    QAction* Action(const char* name) const { return window->windowActions().Action(QLatin1String(name)); }
    // Select clicks the centre of a palette button. An empty rect means no button has that
    // caption, and the test stops there. UpdateActions then refreshes the enabled states the tests
    // read.
    void Select(const QString& caption) const
    {
        const QRect r = Palette().ButtonRect(caption);
        ASSERT_FALSE(r.isEmpty()) << caption.toStdString();
        QTest::mouseClick(Palette().tree()->viewport(), Qt::LeftButton, {}, r.center());
        window->windowActions().UpdateActions();
    }
    // The demo's button and label grouped and written to a custom object file outside the library.
    QString ExportPair() const
    {
        TatDiagram& d = Diagram();
        d.UnselectAll();
        d.Select(d.FindControl(QStringLiteral("Button1")));
        d.Select(d.FindControl(QStringLiteral("Label1")));
        // GroupSelection groups Button1 and Label1, the two controls selected just above, and
        // returns the group that is written out.
        GroupBlock* group = d.GroupSelection();
        group->Name = QStringLiteral("GroupObj1"); // as Group Selected names it
        // The file goes into the test's work folder, not the library, so only Import Object can
        // bring it onto the palette.
        const QString path = work.filePath(QStringLiteral("Pair.vto"));
        WriteLibraryItemFile(path, MakeLibraryItem(d, *group, QStringLiteral("Pair"), QStringLiteral("Custom"),
                                                   window->project().displayContext()->Colors()));
        // Unselecting afterwards keeps the demo's group from being the selection when later steps
        // select and place.
        d.UnselectAll();
        return path;
    }
    // Import Object with the file dialog answered: a path is chosen, an empty one cancels.
    void ImportThroughDialog(const QString& path) const
    {
        // The handler is registered before trigger because the action blocks in the file dialog's
        // modal loop until the handler accepts or rejects it.
        test::whenModal<QFileDialog>([path](QFileDialog* dialog) {
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides its accept()
        });
        Action("actImportObject")->trigger();
    }

    ScopedFakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

// Separators are actions too and would appear as empty texts, so the exact two-entry list also
// shows the menu holds no separator.
QStringList MenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

TEST_F(CustomObjectWindowTest, ImportShowsTheItemOnThePaletteAndDeleteRemovesIt)
{
    ASSERT_NE(window->projectCommands().PalettePopupMenu(), nullptr);
    EXPECT_EQ(MenuTexts(window->projectCommands().PalettePopupMenu()),
              (QStringList{"Import Object", "Delete Custom Object"}));
    EXPECT_TRUE(Action("actImportObject")->isEnabled());
    // Built-in kinds such as Button and Line are not custom objects, so selecting them leaves
    // Delete Custom Object disabled.
    for (const char* builtIn : {"Button", "Line"}) {
        Select(QLatin1String(builtIn));
        EXPECT_FALSE(Action("actDeleteObject")->isEnabled()) << builtIn;
    }

    const QString file = ExportPair();
    const QStringList categories = Palette().Categories();
    const test::Shot beforeImport(&Palette());
    // Cancelling leaves the categories as they were, creates no library folder and shows no
    // message.
    ImportThroughDialog(QString());
    EXPECT_EQ(Palette().Categories(), categories);
    EXPECT_FALSE(QDir(window->projectCommands().library().Folder()).exists());
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());

    // Accepting copies the file into the user library's dlib_Default folder, adds a Custom
    // category and reports once with "Import object".
    ImportThroughDialog(file);
    EXPECT_EQ(Palette().Categories(), (QStringList{"Common", "Basic", "Custom"}));
    EXPECT_EQ(Palette().Buttons(QStringLiteral("Custom")), QStringList{"Pair"});
    EXPECT_TRUE(QFile::exists(user + QStringLiteral("/Libs/dlib_Default/Pair.vto")));
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown[0].instruction, QStringLiteral("Import object"));
    const test::Shot after(&Palette());
    EXPECT_TRUE(after.Save(QStringLiteral("palette_custom_object.png")));
    // The item's button is drawn, with its picture, where the palette showed nothing before.
    const QRect button = after.Region(Palette().tree()->viewport(), Palette().ButtonRect(QStringLiteral("Pair")));
    EXPECT_TRUE(test::IsPainted(after.image, button));
    // The threshold is a tenth of the button's area. For an 80 x 20 rect that is 160 pixels.
    EXPECT_TRUE(test::Differs(beforeImport.image, after.image, button, button.width() * button.height() / 10));

    // Placed from the palette: the group and its two members, under names of their own.
    const int before = Diagram().ControlCount();
    Select(QStringLiteral("Pair"));
    QTest::mouseClick(window->Designer()->view()->viewport(), Qt::LeftButton, {},
                      window->Designer()->view()->ToWindow(QPointF(60, 30)).toPoint());
    // Placing adds three controls: the two members and then the group, at index before + 2. The
    // demo's Button1 still belongs to GroupObj1, so the placed group must take another name.
    ASSERT_EQ(Diagram().ControlCount(), before + 3);
    EXPECT_EQ(Diagram().FindControl(QStringLiteral("Button1"))->group()->Name, QStringLiteral("GroupObj1"));
    EXPECT_TRUE(Diagram().Control(before + 2)->IsGroup());
    EXPECT_NE(Diagram().Control(before + 2)->Name, QStringLiteral("GroupObj1"));

    // Delete Custom Object: No keeps the item, Yes removes file and button.
    Select(QStringLiteral("Pair"));
    EXPECT_TRUE(Action("actDeleteObject")->isEnabled());
    // The answers are No first, then Yes. The file and the Custom button survive only the No
    // round.
    for (int answer : {mrNo, mrYes}) {
        dialogs.fake.clear();
        dialogs.fake.answers = {answer};
        Action("actDeleteObject")->trigger();
        ASSERT_EQ(dialogs.fake.shown.size(), 1);
        EXPECT_EQ(dialogs.fake.shown[0].instruction, QStringLiteral("Delete custom object"));
        EXPECT_EQ(QFile::exists(user + QStringLiteral("/Libs/dlib_Default/Pair.vto")), answer == mrNo);
        EXPECT_EQ(Palette().Buttons(QStringLiteral("Custom")).isEmpty(), answer == mrYes);
    }
    // Once the last custom object is deleted, the Custom category goes and nothing is left
    // selected for Delete.
    EXPECT_EQ(Palette().Categories(), categories);
    EXPECT_FALSE(Action("actDeleteObject")->isEnabled());
}

TEST_F(CustomObjectWindowTest, MalformedLibraryFileIsNamedAtStartAndLeftOff)
{
    // The window is destroyed first so that the broken file is already in the library when the new
    // window loads it during construction.
    window.reset();
    QDir().mkpath(user + QStringLiteral("/Libs/dlib_Default"));
    WriteFileBytes(user + QStringLiteral("/Libs/dlib_Default/Broken.vto"), QByteArray("object X: TNothing\r\n"));
    dialogs.fake.clear();
    window = std::make_unique<test::WindowUnderTest>();
    // Exactly one error is shown, and its detail names the file. The palette then has no Custom
    // category.
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown[0].kind, FakeDialogs::Kind::Error);
    EXPECT_TRUE(dialogs.fake.shown[0].detail.contains(QStringLiteral("Broken.vto")));
    EXPECT_EQ(window->Designer()->palette()->Categories(), (QStringList{"Common", "Basic"}));
}

} // namespace
