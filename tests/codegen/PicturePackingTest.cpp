// Pictures in the two pixel layouts of the display controllers, and their arrays in the three
// languages.
#include "codegen/PicturePacking.h"
#include "model/Constants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pw {
namespace {

// A display-sized matrix with the art ('#' lit) at its top left.
TPixelMatrix Matrix(const std::vector<std::string>& art, int columns = 240, int rows = 128)
{
    TPixelMatrix matrix;
    matrix.Resize(columns, rows);
    for (int y = 0; y < int(art.size()); ++y)
        for (int x = 0; x < int(art[size_t(y)].size()); ++x)
            matrix.Set(x, y, art[size_t(y)][size_t(x)] == '#' ? _clDraw : _clClear);
    return matrix;
}

struct PackingCase {
    const char* name;
    std::vector<std::string> art; // matrix contents
    int columns, rows;            // matrix size
    int pictureWidth, pictureHeight, objectWidth, objectHeight;
    PictureLayout layout;
    int bytesPerLine, lines;
    std::vector<uint8_t> bytes;
    const char* problem;
};

TEST(PicturePackingTest, LayoutsByteForByte)
{
    const std::vector<PackingCase> cases = {
        // KS0108, 10 rows high: two pages; rows 10..15 of the second page stay 0 although the
        // matrix holds lit cells there (the object is as high as the picture).
        {"pages, 10 high",
         {"#..", "##.", "..#", "...", "#.#", "...", "...", "###", ".#.", "#.#", "###", "###", "###", "###", "###",
          "###"},
         128,
         64,
         3,
         10,
         3,
         10,
         PictureLayout::Pages,
         3,
         2,
         {147, 130, 148, 2, 1, 2},
         ""},
        // T6963C, 10 columns wide: two bytes per row, unlit pixels set; the last six bits of each
        // row stay 0 although the matrix is unlit there (the object is as wide as the picture).
        {"rows, 10 wide",
         {"#.#.#.#.#.", "##########"},
         240,
         128,
         10,
         2,
         10,
         2,
         PictureLayout::Rows,
         2,
         2,
         {0x55, 0x40, 0x00, 0x00},
         ""},
        // A smaller object cuts rows (pages) or columns (rows) off.
        {"pages, object 3 high", {"#", "#", "#", "#"}, 128, 64, 1, 4, 1, 3, PictureLayout::Pages, 1, 1, {0x07}, ""},
        {"rows, object 3 wide", {"........"}, 240, 128, 8, 1, 3, 1, PictureLayout::Rows, 1, 1, {0xE0}, ""},
        // A picture larger than its matrix: the cells outside are never read and give 0 bits.
        {"rows beyond the matrix",
         {"....", "...."},
         4,
         2,
         12,
         3,
         12,
         3,
         PictureLayout::Rows,
         2,
         3,
         {0xF0, 0x00, 0xF0, 0x00, 0x00, 0x00},
         ""},
        {"pages beyond the matrix",
         {"##", "##"},
         2,
         2,
         4,
         9,
         4,
         9,
         PictureLayout::Pages,
         4,
         2,
         {0x03, 0x03, 0, 0, 0, 0, 0, 0},
         ""},
        // Nothing to show: reported, the bytes all 0 (or none).
        {"rows, empty matrix",
         {},
         0,
         0,
         9,
         2,
         9,
         2,
         PictureLayout::Rows,
         2,
         2,
         {0, 0, 0, 0},
         "Error. Image height is zero."},
        {"pages, empty matrix",
         {},
         0,
         0,
         2,
         3,
         2,
         3,
         PictureLayout::Pages,
         2,
         1,
         {0, 0},
         "Error. Image height is zero."},
        {"no pixels", {"#"}, 128, 64, 0, 5, 0, 5, PictureLayout::Pages, 0, 0, {}, "The picture has no pixels."},
        {"no layout", {"#"}, 128, 64, 1, 1, 1, 1, PictureLayout::None, 0, 0, {}, ""},
        {"beyond any matrix",
         {},
         0,
         0,
         TPixelMatrix::kMaxSide + 1,
         1,
         1,
         1,
         PictureLayout::Rows,
         0,
         0,
         {},
         "The picture is larger than 8192 x 8192 pixels."},
    };
    for (const PackingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PackedPicture packed = PackPicture(Matrix(c.art, c.columns, c.rows), c.pictureWidth, c.pictureHeight,
                                                 c.objectWidth, c.objectHeight, c.layout);
        EXPECT_EQ(packed.BytesPerLine, c.bytesPerLine);
        EXPECT_EQ(packed.Lines, c.lines);
        EXPECT_EQ(packed.Bytes, c.bytes);
        EXPECT_EQ(packed.Problem.toStdString(), c.problem);
    }
}

TEST(PicturePackingTest, LayoutOfEachControllerFamily)
{
    EXPECT_EQ(PictureLayoutOf(1), PictureLayout::Pages);
    EXPECT_EQ(PictureLayoutOf(4), PictureLayout::Pages);
    EXPECT_EQ(PictureLayoutOf(2), PictureLayout::Rows);
    EXPECT_EQ(PictureLayoutOf(3), PictureLayout::Rows);
    EXPECT_EQ(PictureLayoutOf(5), PictureLayout::Rows);
    EXPECT_EQ(PictureLayoutOf(0), PictureLayout::None);
}

TEST(PicturePackingTest, ArrayTextInEachLanguage)
{
    PackedPicture picture;
    picture.BytesPerLine = 3;
    picture.Lines = 2;
    picture.Bytes = {147, 130, 8, 2, 1, 255};

    EXPECT_EQ(PictureArrayLines(picture, LanguageC, QStringLiteral("logo_bmp"), false),
              (QStringList{"const code char logo_bmp[6] = {", "147, 130,   8, ", "  2,   1, 255", "};"}));
    EXPECT_EQ(PictureArrayLines(picture, LanguageC, QStringLiteral("logo_bmp"), true).first(),
              QStringLiteral("const code far char logo_bmp[6] = {"));
    EXPECT_EQ(PictureArrayDeclarationC(picture, QStringLiteral("logo_bmp"), true),
              QStringLiteral("const code far char logo_bmp[6]"));

    EXPECT_EQ(PictureArrayLines(picture, LanguagePascal, QStringLiteral("logo_bmp"), false),
              (QStringList{"const logo_bmp : array[6] of byte =(", "147, 130,   8, ", "  2,   1, 255", "); code;"}));
    EXPECT_EQ(PictureArrayLines(picture, LanguagePascal, QStringLiteral("logo_bmp"), true).last(),
              QStringLiteral("); code; far;"));

    EXPECT_EQ(PictureArrayLines(picture, LanguageBasic, QStringLiteral("logo_bmp"), false),
              (QStringList{"const logo_bmp as byte[6] = (", "147, 130,   8, ", "  2,   1, 255", ") code"}));
    EXPECT_EQ(PictureArrayLines(picture, LanguageBasic, QStringLiteral("logo_bmp"), true).last(),
              QStringLiteral(") code far"));

    // A picture without bytes stays valid source: one 0.
    EXPECT_EQ(PictureArrayLines(PackedPicture(), LanguagePascal, QStringLiteral("empty_bmp"), false),
              (QStringList{"const empty_bmp : array[1] of byte =(", "  0", "); code;"}));
}

} // namespace
} // namespace pw
