// The load-image command on the design surface: a one-bit bitmap sizes the image object to the
// picture on the screen's grid and fills its pixel matrix; other files are refused with the
// command's messages; the command works on the first selected object when it is an image.
#include "DesignerTestSupport.h"
#include "model/BmpBuilder.h"

#include <QFile>

namespace pw {
namespace {

// The picture dialog answers with a prepared path.
struct ChosenPicture : PictureFileDialog {
    // Left unset, the path stands for a cancelled dialog.
    QString path;
    QString GetOpenFileName(const QString&) override { return path; }
};

// Writes the bytes to a file in the session folder and returns its path; the file is closed when
// it goes out of scope, before the command reads it.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Lit where x + y is a multiple of 3.
bool Pattern(int x, int y)
{
    // For example (1, 2) is lit and (1, 1) is clear, so a matrix filled from the wrong place shows
    // mismatches.
    return (x + y) % 3 == 0;
}

// Expected texts must match exactly, including the "\n\r" breaks.
const QString kNotMonochrome =
    QStringLiteral("Panelwright supports only monochrome bitmap images.\n\rPlease choose another image file.");
const QString kDepth = QStringLiteral("Bitmaps color depth not supported.\n\rPlease choose monochrome bitmap image.");

TEST(LoadImage, AOneBitPictureSizesTheObjectAndFillsItsMatrix)
{
    struct Case {
        int grid;
        int pictureWidth;
        int pictureHeight;
        int objectWidth;
        int objectHeight;
    };
    // With grid 2 the object is twice the picture, so 64 x 32 becomes 128 x 64.
    const Case cases[] = {
        {1, 64, 32, 64, 32},
        {2, 64, 32, 128, 64},
        {1, 200, 20, 200, 20}, // wider than the display: only x below 128 is read
    };
    for (const Case& c : cases) {
        // A fresh session per case keeps messages, hooks and the modified state apart.
        test::DesignerSession s;
        s.diagram().Grid.SizeX = c.grid;
        s.diagram().Grid.SizeY = c.grid;
        auto* image = static_cast<TDgrImage*>(s.Add(ObjectKind::Image, 10, 10));
        s.diagram().Select(image);
        test::BmpSpec spec;
        spec.width = c.pictureWidth;
        spec.height = c.pictureHeight;
        spec.lit = Pattern;
        ChosenPicture chosen;
        chosen.path = WriteFile(s.folder, QStringLiteral("logo.bmp"), test::BuildBmp(spec));
        s.project.MarkSaved();
        ASSERT_TRUE(s.panel->LoadImageFromDialog(chosen)) << c.pictureWidth;
        EXPECT_TRUE(s.dialogs.fake.shown.isEmpty());
        EXPECT_EQ(image->Width(), c.objectWidth);
        EXPECT_EQ(image->Height(), c.objectHeight);
        EXPECT_EQ(image->PictureWidth, c.pictureWidth);
        EXPECT_EQ(image->PictureHeight, c.pictureHeight);
        EXPECT_EQ(image->PicturePath, chosen.path);
        EXPECT_TRUE(image->PictureChosen());
        EXPECT_TRUE(s.project.IsModified());
        // The properties row for the picture is updated with the file's name only.
        EXPECT_TRUE(s.hooks.calls.contains(QStringLiteral("row Picture Name=logo.bmp")));
        // The object's size, within the 128 x 64 display.
        EXPECT_EQ(image->PixelMatrix.Columns(), std::min(c.objectWidth, 128));
        EXPECT_EQ(image->PixelMatrix.Rows(), std::min(c.objectHeight, 64));
        int wrong = 0;
        for (int x = 0; x < image->PixelMatrix.Columns(); ++x)
            for (int y = 0; y < image->PixelMatrix.Rows(); ++y) {
                // The matrix is not scaled by the grid: with grid 2 at x = 70 the point lies
                // outside the 64-wide picture and must be clear.
                const bool inside = x < std::min(c.pictureWidth, 128) && y < c.pictureHeight;
                const TGLCDColor expected = inside && Pattern(x, y) ? _clDraw : _clClear;
                // Mismatches are counted rather than checked one by one, so a failure reports one
                // line.
                wrong += image->PixelMatrix.At(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0) << c.grid << " " << c.pictureWidth;
    }
}

TEST(LoadImage, OtherFilesAreRefusedWithTheirMessage)
{
    test::BmpSpec deep;
    // A 24-bit picture gets the depth message rather than the monochrome one.
    deep.bitCount = 24;
    QByteArray ba = test::BuildBmp({});
    // Overwrites the second byte of the file's signature, so the header is no longer recognised.
    ba[1] = 'A';
    struct Case {
        const char* file;
        QByteArray bytes;
        QString message;
    };
    // A png name is refused even with bitmap contents, a file cut to 40 bytes is too short, and a
    // name starting with a digit is refused by its name.
    const Case cases[] = {
        {"logo.bmp", test::BuildBmp(deep), kDepth},
        {"logo.png", test::BuildBmp({}), kNotMonochrome},
        {"header.bmp", ba, kNotMonochrome},
        {"short.bmp", test::BuildBmp({}).left(40), kNotMonochrome},
        {"1logo.bmp", test::BuildBmp({}),
         QStringLiteral(
             "Image names can not start with spaces, numbers or punctuation marks\n\rImage names can not contain "
             "spaces or punctuation marks.\n\r'1logo.bmp'")},
    };
    for (const Case& c : cases) {
        test::DesignerSession s;
        auto* image = static_cast<TDgrImage*>(s.Add(ObjectKind::Image, 10, 10));
        s.diagram().Select(image);
        // Width and path are kept to show a refused file leaves the object untouched.
        const double width = image->Width();
        const QString path = image->PicturePath;
        s.project.MarkSaved();
        ChosenPicture chosen;
        chosen.path = WriteFile(s.folder, QLatin1String(c.file), c.bytes);
        EXPECT_FALSE(s.panel->LoadImageFromDialog(chosen)) << c.file;
        // Each refusal shows exactly one message.
        ASSERT_EQ(s.dialogs.fake.shown.size(), 1) << c.file;
        EXPECT_EQ(s.dialogs.fake.shown[0].instruction, c.message) << c.file;
        EXPECT_EQ(image->Width(), width) << c.file;
        EXPECT_EQ(image->PicturePath, path) << c.file;
        EXPECT_FALSE(s.project.IsModified()) << c.file;
    }
}

TEST(LoadImage, WorksOnTheFirstSelectedObjectWhenItIsAnImage)
{
    test::DesignerSession s;
    DiagramControl* box = s.Add(ObjectKind::Box, 60, 10);
    auto* image = static_cast<TDgrImage*>(s.Add(ObjectKind::Image, 10, 10));
    // Nothing is selected yet, so there is no target.
    EXPECT_FALSE(s.panel->CanLoadImage());
    s.diagram().Select(image);
    s.diagram().Select(box);
    EXPECT_TRUE(s.panel->CanLoadImage());
    // The image was selected first, so it is the target even with the box also selected.
    EXPECT_EQ(s.panel->LoadImageTarget(), image);

    ChosenPicture cancelled;
    // Cancelling fails without showing a message.
    EXPECT_FALSE(s.panel->LoadImageFromDialog(cancelled));
    EXPECT_TRUE(s.dialogs.fake.shown.isEmpty());

    s.diagram().UnselectAll();
    s.diagram().Select(box);
    s.diagram().Select(image);
    // With the box selected first, the command is unavailable even though an image is selected.
    EXPECT_FALSE(s.panel->CanLoadImage());
}

} // namespace
} // namespace pw
