// Picture loading of image objects: the header check, both row orders, the bit counts, and
// headers that lie.
#include "BmpBuilder.h"
#include "SettingsTestSupport.h"
#include "model/files/Bitmaps.h"
#include "model/objects/DisplayObjects.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace pw;
using pw::test::BmpSpec;
using pw::test::BuildBmp;

namespace {

// Writes the bytes under the build folder, creating the folder first. Opening with Truncate lets
// later cases reuse a name, as the four header-size cases all do with v.bmp.
QString WriteTemp(const QString& name, const QByteArray& bytes)
{
    const QString dir = QStringLiteral(PW_TEST_BINARY_DIR "/bitmaps");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

// A pattern that tells rows and columns apart.
bool Pattern(int x, int y)
{
    // Lit where x + 2y is a multiple of 3, e.g. (0,0), (1,1) and (3,0).
    return (x + 2 * y) % 3 == 0;
}

// Only the display size is set; the tests use it to cap the pixel matrix.
DisplayContext Display(int w, int h)
{
    DisplayContext c;
    c.DisplayWidth = w;
    c.DisplayHeight = h;
    return c;
}

} // namespace

TEST(GetImageFileSize, AcceptsOnlyWindowsBitmapsOfKnownLayout)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool ok;
        int w, h;
    };
    BmpSpec topDown;
    topDown.width = 64;
    topDown.height = 32;
    topDown.topDown = true;
    BmpSpec core;
    core.headerSize = 12;
    core.width = 20;
    core.height = 10;
    // BuildBmp with a default spec gives the 8 by 4 picture the plain case expects. Each bad
    // variant alters one field of that picture.
    QByteArray badSignature = BuildBmp({});
    badSignature[1] = 'A';
    QByteArray badBits = BuildBmp({});
    // In the BMP layout, offset 28 is the bit count and offset 14 the info header size. A bit
    // count of 2 and a header size of 240 are both outside the accepted sets.
    pw::test::PutU16(badBits, 28, 2);
    QByteArray header240 = BuildBmp({});
    pw::test::PutU32(header240, 14, 240);

    // Accepted files report their size. Refused ones must set both sizes to 0, since they start at
    // -1. The check takes the file name too: the same good bytes named logo.png are refused, while
    // upper.BMP is accepted.
    std::vector<Case> cases = {
        {"plain.bmp", BuildBmp({}), true, 8, 4},
        {"upper.BMP", BuildBmp({}), true, 8, 4},
        {"topdown.bmp", BuildBmp(topDown), true, 64, 32}, // negative height read as a size
        {"core.bmp", BuildBmp(core), true, 20, 10},       // 12-byte header with 16-bit sizes
        {"logo.png", BuildBmp({}), false, 0, 0},
        {"ba.bmp", badSignature, false, 0, 0},
        {"bits2.bmp", badBits, false, 0, 0},
        {"h240.bmp", header240, false, 0, 0},
        {"short.bmp", BuildBmp({}).left(30), false, 0, 0},
        {"empty.bmp", QByteArray(), false, 0, 0},
    };
    // The 52, 56, 108 and 124 byte info headers are accepted in addition to 12 and 40.
    for (int size : {52, 56, 108, 124}) {
        BmpSpec s;
        s.headerSize = size;
        cases.push_back({"v.bmp", BuildBmp(s), true, 8, 4});
    }
    for (const Case& c : cases) {
        const QString path = WriteTemp(QString::fromLatin1(c.name), c.bytes);
        int w = -1, h = -1;
        EXPECT_EQ(GetImageFileSize(path, w, h), c.ok) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
    }
    int w = -1, h = -1;
    // A file that cannot be read is refused and still resets the width to 0.
    EXPECT_FALSE(GetImageFileSize(QStringLiteral(PW_TEST_BINARY_DIR "/bitmaps/missing.bmp"), w, h));
    EXPECT_EQ(w, 0);
}

TEST(DecodeLitPixels, BothRowOrdersGiveTheSamePicture)
{
    // The pattern must come out the same whether the rows are stored bottom-up or top-down.
    for (bool topDown : {false, true}) {
        BmpSpec s;
        s.width = 13;
        s.height = 7;
        s.topDown = topDown;
        s.lit = Pattern;
        const auto lit = DecodeLitPixels(BuildBmp(s), 100, 100);
        ASSERT_TRUE(lit) << topDown;
        EXPECT_EQ(lit->Columns, 13);
        EXPECT_EQ(lit->Rows, 7);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(lit->Lit(x, y), Pattern(x, y)) << "top-down " << topDown << " at " << x << "," << y;
    }
}

TEST(DecodeLitPixels, EveryBitCountAndPaletteOrder)
{
    struct Case {
        int bits;
        int header;
        bool blackFirst;
    };
    // Palette order is varied so that a pixel's lit state must come from its colour, not from
    // whether its palette index is 0 or 1.
    const Case cases[] = {{1, 40, true},  {1, 40, false}, {1, 12, true},  {4, 40, true}, {8, 40, false},
                          {8, 124, true}, {16, 40, true}, {24, 40, true}, {32, 40, true}};
    for (const Case& c : cases) {
        BmpSpec s;
        s.width = 11;
        s.height = 5;
        s.bitCount = c.bits;
        s.headerSize = c.header;
        s.blackFirst = c.blackFirst;
        s.lit = Pattern;
        const auto lit = DecodeLitPixels(BuildBmp(s), 100, 100);
        ASSERT_TRUE(lit) << c.bits;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_EQ(lit->Lit(x, y), Pattern(x, y)) << c.bits << " bits at " << x << "," << y;
    }
}

TEST(DecodeLitPixels, Rle8)
{
    // 4 x 2, bottom-up: bottom row "run of 4 index 1", top row absolute 1 0 1 (padded) and 0.
    BmpSpec s;
    s.width = 4;
    s.height = 2;
    s.bitCount = 8;
    QByteArray b = BuildBmp(s);
    // Pixel data starts after the 14-byte file header, the 40-byte info header and a 256-entry
    // palette of 4 bytes each. Truncating there drops the built pixels so that the codes below
    // replace them.
    const int offset = 14 + 40 + 256 * 4;
    b.truncate(offset);
    b.append(QByteArray::fromHex("0401"
                                 "0000"
                                 "0003"
                                 "010001"
                                 "00"
                                 "0100"
                                 "0001"));
    pw::test::PutU32(b, 30, 1); // RLE8
    const auto lit = DecodeLitPixels(b, 10, 10);
    ASSERT_TRUE(lit);
    // Row 0 is the top row, which is stored last in a bottom-up file.
    const bool expected[2][4] = {{true, false, true, false}, {true, true, true, true}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(lit->Lit(x, y), expected[y][x]) << x << "," << y;
}

TEST(DecodeLitPixels, HeadersThatLieAreRefusedWithoutLargeAllocations)
{
    BmpSpec s;
    s.width = 16;
    s.height = 16;
    const QByteArray good = BuildBmp(s);

    // Offset 22 holds the height and 18 the width. Each lie must be refused, by the test's name
    // without a large allocation.
    QByteArray tall = good; // claims 100000 rows, holds 16
    pw::test::PutU32(tall, 22, 100000);
    EXPECT_FALSE(DecodeLitPixels(tall, 128, 64));

    QByteArray wide = good; // claims 2^30 columns
    pw::test::PutU32(wide, 18, 1u << 30);
    EXPECT_FALSE(DecodeLitPixels(wide, 128, 64));

    QByteArray huge = good; // both, as large as they get
    pw::test::PutU32(huge, 18, 0x7FFFFFFF);
    pw::test::PutU32(huge, 22, 0x80000001); // -2147483647: top-down
    EXPECT_FALSE(DecodeLitPixels(huge, 128, 64));

    QByteArray minHeight = good; // -2^31 has no positive size
    pw::test::PutU32(minHeight, 22, 0x80000000);
    EXPECT_FALSE(ReadBitmapInfo(minHeight));

    QByteArray farOffset = good; // pixel data said to lie past the end
    pw::test::PutU32(farOffset, 10, 0x7FFFFFF0);
    EXPECT_FALSE(DecodeLitPixels(farOffset, 128, 64));

    QByteArray rle = good; // RLE codes that run past the end
    pw::test::PutU32(rle, 30, 1);
    pw::test::PutU16(rle, 28, 8);
    // Only the absence of a fatal failure is checked here, not the result.
    EXPECT_NO_FATAL_FAILURE(DecodeLitPixels(rle, 128, 64));
}

TEST(LoadImagePixels, FillsTheMatrixWithinTheDisplay)
{
    BmpSpec s;
    s.width = 64;
    s.height = 32;
    s.lit = Pattern;
    const DisplayContext ctx = Display(40, 20); // smaller than the picture
    TDgrImage image(ctx);
    image.Picture = BuildBmp(s);
    image.SetBounds(0, 0, 64, 32);
    // Sizing the matrix for 64 by 32 on a 40 by 20 display caps it at the display size.
    image.SizePixelMatrix(64, 32, ctx);
    EXPECT_EQ(image.PixelMatrix.Columns(), 40); // never beyond the display
    EXPECT_EQ(image.PixelMatrix.Rows(), 20);
    ASSERT_TRUE(LoadImagePixels(image, ctx, QString()));
    // The picture's own size is recorded even though only 40 by 20 of it fits the matrix.
    EXPECT_EQ(image.PictureWidth, 64);
    EXPECT_EQ(image.PictureHeight, 32);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 20; ++y)
            ASSERT_EQ(image.PixelMatrix.At(x, y), Pattern(x, y) ? _clDraw : _clClear) << x << "," << y;
    EXPECT_EQ(image.PixelMatrix.At(45, 5), _clClear); // outside reads as clear

    // A lying picture with no picture file to fall back on: nothing is drawn from it, and the
    // object says so.
    QByteArray tall = image.Picture;
    // The header now claims 5000 rows while holding 32. With no file at the path to fall back on,
    // loading fails, the matrix is left all clear, and the stored bytes stay untouched.
    pw::test::PutU32(tall, 22, 5000);
    image.Picture = tall;
    image.PicturePath = QStringLiteral(".\\missing.bmp");
    EXPECT_FALSE(LoadImagePixels(image, ctx, QString()));
    EXPECT_TRUE(image.PictureUnreadable);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 20; ++y)
            ASSERT_EQ(image.PixelMatrix.At(x, y), _clClear) << x << "," << y;
    EXPECT_EQ(image.Picture, tall); // kept as stored
}

// Every stored form of a picture reads: the bitmap itself, and the bitmap after its class name
// and length; anything else falls back to the picture file, which then becomes the stored picture.
TEST(LoadImagePixels, StoredFormsAndThePictureFile)
{
    BmpSpec s;
    s.width = 6;
    s.height = 4;
    s.lit = [](int x, int y) { return x == y; };
    const QByteArray bmp = BuildBmp(s);
    // This is a length byte of 7, then the 7 letters of the class name, then a 4-byte length. The
    // length therefore starts at offset 1 + 7 = 8.
    QByteArray classed = QByteArray("\x07TBitmap") + QByteArray(4, '\0') + bmp;
    pw::test::PutU32(classed, 8, quint32(bmp.size()));
    QByteArray truncated = bmp.left(bmp.size() - 9); // two rows short
    QByteArray badClass = classed;
    badClass[3] = '!';

    // The file's picture lights column 0 while the stored picture lights the diagonal. Pixel (2,2)
    // and pixel (0,3) tell which one was loaded.
    s.lit = [](int x, int) { return x == 0; };
    const QByteArray fileBmp = BuildBmp(s);
    WriteTemp(QStringLiteral("fallback.bmp"), fileBmp);
    const QString folder = QStringLiteral(PW_TEST_BINARY_DIR "/bitmaps");
    const DisplayContext ctx = Display(128, 64);

    const struct {
        const char* name;
        QByteArray stored;
        bool fromFile;
    } cases[] = {
        {"raw bitmap", bmp, false},
        {"class name and length", classed, false},
        {"truncated bitmap", truncated, true},
        {"not an identifier", badClass, true},
        {"nothing stored", QByteArray(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is used exactly when no bitmap can be taken from the stored bytes or that
        // bitmap does not decode.
        EXPECT_EQ(StoredPictureBitmap(c.stored).isEmpty() || !DecodeStoredPicture(c.stored, 10, 10), c.fromFile);
        TDgrImage image(ctx);
        image.Picture = c.stored;
        image.PicturePath = QStringLiteral(".\\fallback.bmp");
        image.SizePixelMatrix(6, 4, ctx);
        ASSERT_TRUE(LoadImagePixels(image, ctx, folder));
        EXPECT_FALSE(image.PictureUnreadable);
        // The relative path is resolved against the folder argument but stored as it was given.
        EXPECT_EQ(image.PicturePath, QStringLiteral(".\\fallback.bmp")); // stays relative
        EXPECT_EQ(image.PixelMatrix.At(2, 2), c.fromFile ? _clClear : _clDraw);
        EXPECT_EQ(image.PixelMatrix.At(0, 3), c.fromFile ? _clDraw : _clClear);
        EXPECT_EQ(image.Picture, c.fromFile ? fileBmp : c.stored);
    }
}

TEST(LoadImagePixels, ProjectRelativePathAndPictureFile)
{
    BmpSpec s;
    s.width = 5;
    s.height = 3;
    s.lit = [](int x, int y) { return x == y; };
    const QString path = WriteTemp(QStringLiteral("rel.bmp"), BuildBmp(s));
    const DisplayContext ctx = Display(128, 64);
    TDgrImage image(ctx);
    // An empty stored picture makes the loader read the file, whose bytes then become the stored
    // picture.
    image.Picture.clear(); // no stored picture: the file at the path is read
    image.PicturePath = QStringLiteral(".\\rel.bmp");
    ASSERT_TRUE(LoadImagePixels(image, ctx, QStringLiteral(PW_TEST_BINARY_DIR "/bitmaps")));
    EXPECT_EQ(image.PicturePath, QStringLiteral(".\\rel.bmp"));
    EXPECT_EQ(image.Picture, test::ReadFile(path));
    EXPECT_EQ(image.PictureWidth, 5);
    EXPECT_EQ(image.PixelMatrix.At(2, 2), _clDraw);
    EXPECT_EQ(image.PixelMatrix.At(2, 1), _clClear);
}

TEST(LoadImagePixels, PlaceholderPictureIsOneBitAndFillsItsMatrix)
{
    const DisplayContext ctx = Display(128, 64);
    TDgrImage image(ctx);
    // A new image object already holds a one-bit placeholder picture of 37 by 31.
    const auto info = ReadBitmapInfo(image.Picture);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->BitCount, 1);
    EXPECT_EQ(info->Width, 37);
    EXPECT_EQ(info->Height, 31);
    EXPECT_TRUE(image.PicturePath.contains(QLatin1String("no_image")));
    image.SizePixelMatrix(37, 31, ctx);
    ASSERT_TRUE(LoadImagePixels(image, ctx, QString()));
    // A frame with a cross: corners and centre lit, a point between frame and cross unlit.
    EXPECT_EQ(image.PixelMatrix.At(0, 0), _clDraw);
    EXPECT_EQ(image.PixelMatrix.At(36, 30), _clDraw);
    EXPECT_EQ(image.PixelMatrix.At(18, 15), _clDraw);
    EXPECT_EQ(image.PixelMatrix.At(18, 3), _clClear);
}

TEST(PixelMatrix, ClearStaysInsideTheMatrix)
{
    const DisplayContext ctx = Display(10, 8);
    TDgrImage image(ctx);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 8; ++y)
            image.PixelMatrix.Set(x, y, _clDraw);
    // A width of 4.4 clears columns 0 to 3 and leaves column 4 drawn. A height of 300 is limited
    // to the matrix's 8 rows, so row 7 is the last one cleared.
    image.SetBounds(0, 0, 4.4, 300); // taller than the display
    image.ClearPixelMatrix();
    EXPECT_EQ(image.PixelMatrix.At(3, 7), _clClear);
    EXPECT_EQ(image.PixelMatrix.At(4, 0), _clDraw);
    TDgrImage empty(ctx);
    // An empty matrix has nothing to clear and must stay empty.
    empty.PixelMatrix.Resize(0, 0);
    empty.ClearPixelMatrix(); // nothing to clear, nothing happens
    EXPECT_TRUE(empty.PixelMatrix.IsEmpty());
}
