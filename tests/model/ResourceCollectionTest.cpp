/*
 * Tests the resource collection, which lists images and fonts in a dialog and turns them into
 * hidden objects on a screen of its own. A dialog pass runs in a fixed order: BeginDialog, then
 * row edits (AddImages, AddFont, Remove...), then ApplyOk, which creates or deletes objects, then
 * EndDialog, where true keeps the rows and false restores those saved at BeginDialog. The later
 * tests cover naming, progress reports, the ".ers" file and its round trip through a second
 * session, and failed writes.
 */
#include "BmpBuilder.h"
#include "ProjectTestSupport.h"

#include "model/objects/DisplayObjects.h"
#include "model/ResourceCollection.h"

#include <gtest/gtest.h>

namespace pw::test {
namespace {

// Members initialise in declaration order, so the harness (temporary folders, fake dialogs) exists
// before the session, and the session exists before the references into it; reordering these
// fields would bind c and dialogs to objects not yet built.
struct CollectionFixture {
    ProjectHarness h;
    std::unique_ptr<Session> session = h.NewSession();
    ResourceCollection& c = session->p().ownResourceCollection();
    FakeDialogs& dialogs = h.dialogs.fake;

    // The display limits for pictures come from the project's display context, so the size test
    // follows whatever board the session starts on.
    int displayWidth() const { return session->p().displayContext()->DisplayWidth; }
    int displayHeight() const { return session->p().displayContext()->DisplayHeight; }

    // Writes a one-bit BMP into the work folder with the diagonal x == y lit; at 16 x 8 this makes
    // pixel (3,3) drawn and (3,4) clear, which the round-trip test checks.
    QString Picture(const QString& name, int width = 8, int height = 4)
    {
        BmpSpec spec;
        spec.width = width;
        spec.height = height;
        spec.lit = [](int x, int y) { return x == y; };
        const QString path = h.Path(name);
        WriteFile(path, BuildBmp(spec));
        return path;
    }
    // A whole dialog pass committed with OK; tests that inspect pending rows or cancel call the
    // steps one by one instead.
    void AddOnOk(const QStringList& files, const std::vector<FontChoice>& fonts = {})
    {
        c.BeginDialog();
        c.AddImages(files);
        for (const FontChoice& font : fonts)
            c.AddFont(font);
        c.ApplyOk();
        c.EndDialog(true);
    }
};

// Size 12 and characters 32 to 127; the font row shows these as "32..127" and the style bits
// (fsBold, fsItalic) as words.
FontChoice Tahoma(int style = 0)
{
    return {QStringLiteral("Tahoma"), QStringLiteral("12"), QStringLiteral("32"), QStringLiteral("127"), style};
}

// Paths that differ only in letter case count as one; the second is refused with a message naming
// the path as given, and the page caption counts only the row kept.
TEST(ResourceCollection, SamePathTwiceGivesOneRowAndTheMessage)
{
    CollectionFixture f;
    const QString path = f.Picture(QStringLiteral("logo.bmp"));
    const QString otherCase = f.Picture(QStringLiteral("LOGO.BMP"));
    f.c.BeginDialog();
    f.c.AddImages({path, otherCase});
    ASSERT_EQ(f.c.ImageRows().size(), 1u);
    EXPECT_EQ(f.c.ImageRows()[0].Name, QStringLiteral("logo"));
    EXPECT_EQ(f.c.ImageRows()[0].Type, QStringLiteral("BMP"));
    EXPECT_EQ(f.c.ImagePageCaption(), QStringLiteral("Image List (1)"));
    ASSERT_EQ(f.dialogs.shown.size(), 1);
    EXPECT_EQ(f.dialogs.shown[0].instruction,
              QStringLiteral("Image path: ") + otherCase + QStringLiteral(" is already in the list."));
}

// A picture exactly the display size passes, and one pixel too wide or too tall fails with its own
// error, while a file that is not a BMP is dropped without a word. Of wide, exact, tall and png,
// only exact becomes a row.
TEST(ResourceCollection, PicturesAsLargeAsTheDisplayAreAcceptedLargerOnesRefused)
{
    CollectionFixture f;
    const int w = f.displayWidth(), h = f.displayHeight();
    const QString exact = f.Picture(QStringLiteral("exact.bmp"), w, h);
    const QString wide = f.Picture(QStringLiteral("wide.bmp"), w + 1, h);
    const QString tall = f.Picture(QStringLiteral("tall.bmp"), w, h + 1);
    const QString notBmp = f.h.Path(QStringLiteral("photo.png"));
    WriteFile(notBmp, "not a bitmap");
    f.c.BeginDialog();
    f.c.AddImages({wide, exact, tall, notBmp});
    ASSERT_EQ(f.c.ImageRows().size(), 1u);
    EXPECT_EQ(f.c.ImageRows()[0].Path, exact);
    ASSERT_EQ(f.dialogs.shown.size(), 2); // the two oversized pictures; the .png silently
    const QString text = QStringLiteral("Image width and height can not be greater than display width and height.");
    for (const auto& shown : f.dialogs.shown) {
        EXPECT_EQ(shown.kind, FakeDialogs::Kind::Error);
        EXPECT_EQ(shown.instruction, QStringLiteral("Images size invalid."));
        EXPECT_EQ(shown.content, text);
        EXPECT_EQ(shown.detail, text);
    }
    f.c.ApplyOk();
    f.c.EndDialog(true);
    ASSERT_EQ(f.c.ObjectCount(), 1);
    // After OK the row is an invisible image numbered 001 whose pixel matrix has one column per
    // picture pixel.
    const auto* image = dynamic_cast<const TDgrImage*>(f.c.CollectionScreen().Diagram->Control(0));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Name, QStringLiteral("_Resource_Collection_Image001"));
    EXPECT_EQ(image->PicturePath, exact);
    EXPECT_FALSE(image->IsVisible());
    EXPECT_EQ(image->PixelMatrix.Columns(), w);
}

// Edits that cancel out within one dialog: RemoveAllImages leaves a single empty row while the
// caption says 0, ApplyOk returns false, no object is made and OnChanged never fires.
TEST(ResourceCollection, AddThenRemoveThenOkChangesNothing)
{
    CollectionFixture f;
    int changed = 0;
    f.c.OnChanged = [&] { ++changed; };
    f.c.BeginDialog();
    f.c.AddImages({f.Picture(QStringLiteral("a.bmp"))});
    f.c.AddFont(Tahoma());
    f.c.RemoveAllImages();
    f.c.RemoveFontRows({0});
    EXPECT_EQ(f.c.ImagePageCaption(), QStringLiteral("Image List (0)"));
    EXPECT_EQ(f.c.FontPageCaption(), QStringLiteral("Font List (0)"));
    ASSERT_EQ(f.c.ImageRows().size(), 1u);
    EXPECT_TRUE(f.c.ImageRows()[0].IsEmpty());
    EXPECT_FALSE(f.c.ApplyOk());
    f.c.EndDialog(true);
    EXPECT_EQ(f.c.ObjectCount(), 0);
    EXPECT_FALSE(f.c.NeedsSaving());
    EXPECT_EQ(changed, 0);
}

// a and b already have objects; c and d are pending. Removing rows 0 to 2 deletes two objects and
// drops c, and d, now at row 0 instead of 3, still gets linked to the object OK creates for it.
TEST(ResourceCollection, RemovingRowsAboveANewRowKeepsItsLink)
{
    CollectionFixture f;
    f.AddOnOk({f.Picture(QStringLiteral("a.bmp")), f.Picture(QStringLiteral("b.bmp"))});
    f.c.BeginDialog();
    f.c.AddImages({f.Picture(QStringLiteral("c.bmp")), f.Picture(QStringLiteral("d.bmp"))});
    f.c.RemoveImageRows({0, 1, 2}); // a and b (objects) and c (pending)
    ASSERT_EQ(f.c.ImageRows().size(), 1u);
    EXPECT_TRUE(f.c.ApplyOk());
    f.c.EndDialog(true);
    ASSERT_EQ(f.c.ObjectCount(), 1);
    const auto* image = dynamic_cast<const TDgrImage*>(f.c.CollectionScreen().Diagram->Control(0));
    EXPECT_EQ(image->PicturePath, f.h.Path(QStringLiteral("d.bmp")));
    EXPECT_EQ(f.c.ImageRows()[0].Object, image);
    EXPECT_TRUE(f.c.NeedsSaving());
}

// Cancel restores the rows of BeginDialog, object links included; ApplyOk was never called, so the
// two objects (image and font label) stay.
TEST(ResourceCollection, CancelRestoresTheListsAndLeavesTheObjects)
{
    CollectionFixture f;
    f.AddOnOk({f.Picture(QStringLiteral("a.bmp"))}, {Tahoma(fsBold)});
    const auto images = f.c.ImageRows();
    const auto fonts = f.c.FontRows();
    EXPECT_EQ(fonts[0].Style, QStringLiteral("Bold"));
    EXPECT_EQ(fonts[0].Range, QStringLiteral("32..127"));
    f.c.BeginDialog();
    f.c.AddImages({f.Picture(QStringLiteral("b.bmp"))});
    f.c.RemoveImageRows({0});
    f.c.RemoveAllFonts();
    f.c.AddFont(Tahoma());
    f.c.EndDialog(false);
    ASSERT_EQ(f.c.ImageRows().size(), images.size());
    EXPECT_EQ(f.c.ImageRows()[0].Path, images[0].Path);
    EXPECT_EQ(f.c.ImageRows()[0].Object, images[0].Object);
    ASSERT_EQ(f.c.FontRows().size(), 1u);
    EXPECT_EQ(f.c.FontRows()[0].Style, QStringLiteral("Bold"));
    EXPECT_EQ(f.c.ObjectCount(), 2);
}

// The counter is appended after the fixed "00": 1 gives Image001, 10 gives Image0010. Images come
// first in the diagram (controls 0 to 9), then the font label at 10, carrying the chosen size and
// last character.
TEST(ResourceCollection, NamesCountOnAfterTheFixedZeros)
{
    CollectionFixture f;
    QStringList files;
    for (int i = 1; i <= 10; ++i)
        files << f.Picture(QStringLiteral("p%1.bmp").arg(i));
    f.AddOnOk(files, {Tahoma()});
    const TatDiagram& d = *f.c.CollectionScreen().Diagram;
    ASSERT_EQ(d.ControlCount(), 11);
    EXPECT_EQ(d.Control(9)->Name, QStringLiteral("_Resource_Collection_Image0010"));
    EXPECT_EQ(d.Control(10)->Name, QStringLiteral("_Resource_Collection_Label001"));
    const auto* label = dynamic_cast<const TDgrLabel*>(d.Control(10));
    EXPECT_EQ(label->TextCells[0].Font.Size, 12);
    EXPECT_EQ(label->EndChar, 127);
}

// For 25 items creation reports 11 steps starting at 4 and deletion 11 steps starting at 0, both
// ending at 100; deleting nothing reports nothing. The collection's OnProgress receives these
// percentages with the phase text of each run.
TEST(ResourceCollection, ProgressForTwentyFiveItems)
{
    const std::vector<int> creation{4, 12, 20, 32, 40, 52, 60, 72, 80, 92, 100};
    const std::vector<int> deletion{0, 12, 20, 32, 40, 52, 60, 72, 80, 92, 100};
    EXPECT_EQ(CreationProgress(25), creation);
    EXPECT_EQ(DeletionProgress(25), deletion);
    EXPECT_TRUE(DeletionProgress(0).empty());

    CollectionFixture f;
    QStringList files;
    for (int i = 1; i <= 25; ++i)
        files << f.Picture(QStringLiteral("p%1.bmp").arg(i));
    std::vector<std::pair<QString, int>> reports;
    f.c.OnProgress = [&](const QString& text, int percent) { reports.emplace_back(text, percent); };
    f.AddOnOk(files);
    std::vector<std::pair<QString, int>> expected;
    for (int p : creation)
        expected.emplace_back(QStringLiteral("Importing images..."), p);
    EXPECT_EQ(reports, expected);

    reports.clear();
    f.c.BeginDialog();
    f.c.RemoveAllImages();
    f.c.ApplyOk();
    f.c.EndDialog(true);
    expected.clear();
    for (int p : deletion)
        expected.emplace_back(QStringLiteral("Removing images..."), p);
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(f.c.ObjectCount(), 0);
}

// Saving clears NeedsSaving. The placeholder text proves a second save with nothing changed leaves
// the file alone.
TEST(ResourceCollection, FileRoundTripsWithItsPicturesAndIsWrittenOnlyWhenChanged)
{
    CollectionFixture f;
    const QString ers = f.h.Path(QStringLiteral("Proj.ers"));
    f.AddOnOk({f.Picture(QStringLiteral("a.bmp"), 16, 8)}, {Tahoma(fsItalic)});
    ASSERT_TRUE(f.c.NeedsSaving());
    f.c.SaveResourceCollection(ers, false);
    EXPECT_FALSE(f.c.NeedsSaving());
    const QByteArray written = ReadFile(ers);

    // Unchanged: not rewritten.
    WriteFile(ers, "untouched");
    f.c.SaveResourceCollection(ers, false);
    EXPECT_EQ(ReadFile(ers), QByteArray("untouched"));
    WriteFile(ers, written);

    // Read back by another program instance: same objects, picture inside, pixels filled.
    auto other = f.h.NewSession();
    ResourceCollection& back = other->p().ownResourceCollection();
    // Only records the file: resources are known to exist, but no object is built until
    // GetResourceDiagram(true) reads it.
    back.SetResourceCollectionFile(ers, true);
    EXPECT_TRUE(back.HasResources());
    EXPECT_EQ(back.ObjectCount(), 0);
    const TMyScreen* screen = back.GetResourceDiagram(true);
    EXPECT_TRUE(back.FilePending); // the dialog still rebuilds its lists from the file
    ASSERT_EQ(screen->Diagram->ControlCount(), 2);
    const auto* image = dynamic_cast<const TDgrImage*>(screen->Diagram->Control(0));
    ASSERT_TRUE(image);
    // The picture bytes are stored inside the file, so the image comes back without its source
    // path, and its pixel matrix is refilled from them.
    EXPECT_EQ(image->Picture, ReadFile(f.h.Path(QStringLiteral("a.bmp"))));
    EXPECT_EQ(image->PixelMatrix.At(3, 3), _clDraw);
    EXPECT_EQ(image->PixelMatrix.At(3, 4), _clClear);
    back.BeginDialog();
    // FirstActivation is what rebuilds the rows from the file and clears FilePending; before it
    // the row lists are not read.
    back.FirstActivation();
    EXPECT_FALSE(back.FilePending);
    EXPECT_EQ(back.ImageRows()[0].Name, QStringLiteral("a"));
    EXPECT_EQ(back.FontRows()[0].Style, QStringLiteral("Italic"));
    // Rewriting after the round trip must give the same bytes as the first save.
    back.SaveResourceCollection(ers, true);
    EXPECT_EQ(ReadFile(ers), written);

    back.ResetResourceCollection();
    EXPECT_FALSE(back.HasResources());
    EXPECT_TRUE(back.CollectionFile.isEmpty());
}

// The screen and its diagram carry fixed names; the file opens with the diagram object line and
// CRLF line ends.
TEST(ResourceCollection, TheDiagramIsStoredUnderItsFullNameAndOldFilesStillRead)
{
    CollectionFixture f;
    EXPECT_EQ(f.c.CollectionScreen().Name, QStringLiteral("_Resource_Collection_Screen001"));
    const QString ers = f.h.Path(QStringLiteral("Proj.ers"));
    f.AddOnOk({}, {Tahoma()});
    f.c.SaveResourceCollection(ers, false);
    const QByteArray written = ReadFile(ers);
    EXPECT_TRUE(written.startsWith("object _Resource_Collection_Diagram001: TatDiagram\r\n"))
        << written.left(60).constData();

    // A file from an earlier version carries "_Resource_Collection_iagram001"; both spellings
    // read, and saving writes the full name.
    QByteArray old = written;
    // Both spellings must load under the full diagram name, and saving either one writes bytes
    // equal to the file with the full name.
    old.replace("_Resource_Collection_Diagram001", "_Resource_Collection_iagram001");
    for (const QByteArray& stored : {written, old}) {
        WriteFile(ers, stored);
        auto other = f.h.NewSession();
        ResourceCollection& back = other->p().ownResourceCollection();
        back.SetResourceCollectionFile(ers, false);
        const TMyScreen* screen = back.GetResourceDiagram(true);
        EXPECT_EQ(screen->Diagram->Name, QStringLiteral("_Resource_Collection_Diagram001"));
        ASSERT_EQ(screen->Diagram->ControlCount(), 1);
        EXPECT_EQ(screen->Diagram->Control(0)->Name, QStringLiteral("_Resource_Collection_Label001"));
        back.SaveResourceCollection(ers, true);
        EXPECT_EQ(ReadFile(ers), written);
    }
}

// A write into a folder that does not exist throws FileError, and NeedsSaving stays true so a
// later save still writes.
TEST(ResourceCollection, AFailedWriteIsReportedAndKeepsTheCollectionMarked)
{
    CollectionFixture f;
    f.AddOnOk({}, {Tahoma()});
    EXPECT_THROW(f.c.SaveResourceCollection(f.h.Path(QStringLiteral("missing/dir/Proj.ers")), false), FileError);
    EXPECT_TRUE(f.c.NeedsSaving());
}

// A stored relative path ".\a.bmp" is listed as the project file's folder followed by "\a.bmp":
// the leading dot is dropped and the backslash kept.
TEST(ResourceCollection, RelativePicturePathsListWithTheProjectFolder)
{
    CollectionFixture f;
    f.session->p().SetProjectFileName(f.h.Path(QStringLiteral("Proj.pnwrt")));
    f.AddOnOk({f.Picture(QStringLiteral("a.bmp"))});
    auto* image = dynamic_cast<TDgrImage*>(f.c.CollectionScreen().Diagram->Control(0));
    image->PicturePath = QStringLiteral(".\\a.bmp");
    f.c.RebuildLists();
    EXPECT_EQ(f.c.ImageRows()[0].Path,
              QFileInfo(f.h.Path(QStringLiteral("Proj.pnwrt"))).absolutePath() + QStringLiteral("\\a.bmp"));
}

} // namespace
} // namespace pw::test
