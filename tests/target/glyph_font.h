/* Reader of the glyph font arrays that the font importer writes (plain C99, as on the target).
 *
 * Layout of an array:
 *   bytes 0..7  header: 0, 0, first character (16 bits, little-endian), last character
 *               (16 bits, little-endian), cell height in pixels, 0;
 *   then        4 bytes per character from first to last: width in pixels, then the offset of
 *               its bitmap from the start of the array (24 bits, little-endian);
 *   then        the bitmaps: `height` rows from top to bottom, each ceil(width / 8) bytes, the
 *               least significant bit of a byte being the leftmost of its 8 pixels.
 */
#ifndef GLYPH_FONT_H
#define GLYPH_FONT_H

#ifdef __cplusplus
extern "C" {
#endif

/* Called for every pixel of a character's cell; `ink` is 1 for a set pixel, 0 for background. */
typedef void (*GlyphFontPixel)(void* context, int x, int y, int ink);

/* Cell height of the font in pixels. */
int GlyphFont_Height(const unsigned char* font);

/* First and last character the font holds. */
int GlyphFont_First(const unsigned char* font);
int GlyphFont_Last(const unsigned char* font);

/* Width of a character in pixels; 0 when the font does not hold it. */
int GlyphFont_CharWidth(const unsigned char* font, unsigned int ch);

/* Draws a character with its cell's top-left corner at (x, y), calling `pixel` for each pixel of
 * the cell, row by row. Returns the character's width; a character the font does not hold
 * draws nothing and gives 0. */
int GlyphFont_DrawChar(const unsigned char* font, unsigned int ch, int x, int y, GlyphFontPixel pixel, void* context);

/* Draws a NUL-terminated text (bytes are character codes) from left to right, each character
 * right after the previous one. Returns the total width drawn. */
int GlyphFont_DrawText(const unsigned char* font, const char* text, int x, int y, GlyphFontPixel pixel, void* context);

#ifdef __cplusplus
}
#endif

#endif
