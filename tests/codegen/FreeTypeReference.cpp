/*
 * Draws a string with FreeType into a width-by-height grid of '.' cells, setting a cell to '#' for
 * each lit pixel of each glyph's one-bit bitmap, then joins the rows into one newline-ended
 * string. Failures during setup and per glyph are gtest expectations, so the picture is still
 * returned.
 */
#include "FreeTypeReference.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <vector>

namespace pw {

std::string FreeTypeTextPicture(const QString& fontFile, const char* text, int pixelsPerEm, int width, int height)
{
    std::vector<char> ink(size_t(width) * size_t(height), '.');
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    EXPECT_EQ(FT_New_Face(library, fontFile.toUtf8().constData(), 0, &face), 0);
    if (face) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelsPerEm));
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        // usWinAscent in font units times y_scale gives a 26.6 fixed-point value; adding 32 before
        // the shift rounds it to whole pixels, so 800 (12.5 px) gives 13.
        const int ascent = int((FT_MulFix(os2->usWinAscent, face->size->metrics.y_scale) + 32) >> 6);
        int pen = 0;
        for (const char* p = text; *p; ++p) {
            EXPECT_EQ(
                FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(*p)), FT_LOAD_TARGET_MONO | FT_LOAD_RENDER), 0);
            const FT_GlyphSlot slot = face->glyph;
            for (unsigned y = 0; y < slot->bitmap.rows; ++y) {
                for (unsigned x = 0; x < slot->bitmap.width; ++x) {
                    // Mono bitmaps pack eight pixels per byte, with the leftmost pixel in the high
                    // bit: x = 10 reads byte 1 at shift 5.
                    if (!((slot->bitmap.buffer[y * unsigned(slot->bitmap.pitch) + x / 8] >> (7 - x % 8)) & 1))
                        continue;
                    const int px = pen + slot->bitmap_left + int(x);
                    const int py = ascent - slot->bitmap_top + int(y);
                    EXPECT_TRUE(px >= 0 && py >= 0 && px < width && py < height) << px << "," << py;
                    if (px >= 0 && py >= 0 && px < width && py < height)
                        ink[size_t(py) * size_t(width) + size_t(px)] = '#';
                }
            }
            // The advance is 26.6 too, and the shift drops its fraction.
            pen += int(slot->advance.x >> 6);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);

    std::string picture;
    picture.reserve(ink.size() + size_t(height));
    for (int y = 0; y < height; ++y) {
        picture.append(ink.data() + size_t(y) * size_t(width), size_t(width));
        picture += '\n';
    }
    return picture;
}

} // namespace pw
