/* Reader of the importer's glyph font arrays; the layout is described in glyph_font.h. */
#include "glyph_font.h"

static unsigned int ReadU16(const unsigned char* p)
{
    /* Little-endian: the bytes {65, 0} give 65, and {0, 1} give 256. */
    return (unsigned int)p[0] | ((unsigned int)p[1] << 8);
}

static unsigned long ReadU24(const unsigned char* p)
{
    return (unsigned long)p[0] | ((unsigned long)p[1] << 8) | ((unsigned long)p[2] << 16);
}

int GlyphFont_Height(const unsigned char* font)
{
    return font[6];
}

int GlyphFont_First(const unsigned char* font)
{
    return (int)ReadU16(font + 2);
}

int GlyphFont_Last(const unsigned char* font)
{
    return (int)ReadU16(font + 4);
}

/* The 4-byte table entry of a character, or 0 when the font does not hold it. */
static const unsigned char* Entry(const unsigned char* font, unsigned int ch)
{
    unsigned int first = ReadU16(font + 2);
    unsigned int last = ReadU16(font + 4);
    /* When last is below first, this test is true for every ch, so the font holds no character. */
    if (ch < first || ch > last)
        return 0;
    /* An 8-byte header, then 4 bytes per character: with first 65, character 66 has its entry at
       font + 12. */
    return font + 8 + 4 * (ch - first);
}

int GlyphFont_CharWidth(const unsigned char* font, unsigned int ch)
{
    const unsigned char* entry = Entry(font, ch);
    return entry ? entry[0] : 0;
}

int GlyphFont_DrawChar(const unsigned char* font, unsigned int ch, int x, int y, GlyphFontPixel pixel, void* context)
{
    const unsigned char* entry = Entry(font, ch);
    const unsigned char* bitmap;
    int width, height, rowBytes, row, col;
    if (!entry)
        return 0;
    width = entry[0];
    height = GlyphFont_Height(font);
    /* Rows are padded to whole bytes: width 9 takes 2 bytes a row. */
    rowBytes = (width + 7) / 8;
    /* The offset counts from the array's start, not from the table. */
    bitmap = font + ReadU24(entry + 1);
    for (row = 0; row < height; ++row) {
        const unsigned char* bits = bitmap + row * rowBytes;
        for (col = 0; col < width; ++col)
            pixel(context, x + col, y + row, (bits[col / 8] >> (col % 8)) & 1);
    }
    return width;
}

int GlyphFont_DrawText(const unsigned char* font, const char* text, int x, int y, GlyphFontPixel pixel, void* context)
{
    int start = x;
    /* The cast keeps bytes above 127 from becoming negative codes; a character the font does not
       hold advances by 0. */
    for (; *text; ++text)
        x += GlyphFont_DrawChar(font, (unsigned char)*text, x, y, pixel, context);
    return x - start;
}
