#pragma once
// The font importer: turns an installed font face, at a size, style and character range, into the
// source text of a constant glyph array for the target library, in C, Pascal or Basic.
//
// It renders with FreeType in monochrome (hinted for one-bit output) and finds faces through
// fontconfig, plus the font files of ExtraFontFiles() that fontconfig does not list (the
// default face "Tahoma" comes from such a file).
//
// Sizes are Windows point sizes at 96 dpi: the em square is round(size * 96 / 72) pixels, and the
// cell height is the font's Windows ascent plus descent at that em, as the desktop shows the
// font. A size of 7 therefore gives a 9-pixel em and, for Tahoma, an 11-pixel cell.
//
// The result text, taken as lines (joined by "\n", no line end after the last one):
//   lines 0 to 7  heading comments; line 5 is "<comment> Font name : <identifier>", where the
//                 identifier is the face name followed by <widest character>x<cell height>
//                 (Tahoma at 7 points, characters 32 to 127: "Tahoma10x11");
//   line 8        the declaration, holding the identifier:
//                   C      "const unsigned short <identifier>[<size>] = {"
//                   Pascal "const <identifier> : array[<size>] of byte =("
//                   Basic  "const <identifier> as byte[<size>] = ("
//   then          one line with the 8 header bytes, one line with the 4 table bytes of each
//                 character, and one line with the bitmap bytes of each character (a character
//                 of width 0 has a line holding only its comment); every number is 0..255,
//                 written "0x.." in C and in decimal in Pascal and Basic, separated by commas,
//                 the last number of the array followed by none; each line ends in a comment
//                 ("//" in C and Pascal, "'" in Basic) naming what it holds;
//   last line     "};" (C), ");" (Pascal) or ")" (Basic).
//
// The glyph data format (what the array holds, read by the target library):
//   bytes 0..7    header: 0, 0, first character (16 bits, little-endian), last character
//                 (16 bits, little-endian), cell height in pixels, 0;
//   then          for each character from first to last, 4 bytes: its width in pixels, then the
//                 offset of its bitmap from the start of the array (24 bits, little-endian);
//   then          each character's bitmap: `height` rows from top to bottom, each row
//                 ceil(width / 8) bytes, the least significant bit of a byte being the
//                 leftmost of its 8 pixels; a set bit is an ink pixel.
// The baseline lies at the font's ascent from the top of the cell, and a character is as wide as
// its advance on the desktop. Ink above or below the cell is cut off; ink left of the pen or past
// the advance widens the character instead (the target cannot draw into a neighbour's cell).
// Widths and the height fit in one byte each, which is why the size is bounded.
#include <QString>
#include <QStringList>

namespace pw {

// The style bits of a FontEngineImport2 call.
enum FontEngineStyle {
    FontEngineItalic = 1,
    FontEngineBold = 2,
    FontEngineUnderline = 4,
    FontEngineStrikeOut = 8,
};

// The language codes of a FontEngineImport2 call.
enum FontEngineLanguage {
    FontEngineBasic = 0,
    FontEnginePascal = 1,
    FontEngineC = 2,
};

// Results of an import: 0 is success, anything else a failure that produced no text.
enum FontImportResult {
    FontImportOk = 0,
    FontImportBadArguments = 1, // language, size, range or face name out of bounds
    FontImportFaceNotFound = 2, // no installed font of that face name
    FontImportLoadFailed = 3,   // the font file could not be read or rendered at that size
    FontImportTooLarge = 4,     // a character or the cell would not fit the glyph format
};

// Bounds of the arguments, so that bad input cannot force huge allocations.
constexpr int kFontImportMaxSize = 144;     // points; a 192-pixel em
constexpr int kFontImportMaxFaceName = 255; // characters

// Converts one font. `text` receives the result text (left empty on failure). `size` is in
// points, `style` a combination of FontEngineStyle bits, `firstChar`..`lastChar` are Windows-1252
// codes 0..255; `reserved` is ignored; a non-zero `onePixelSpace` adds one empty column at the
// right of every character. Returns a FontImportResult.
int FontEngineImport2(QString& text, int language, const QString& faceName, int size, int style, int firstChar,
                      int lastChar, int reserved, int onePixelSpace);

// The same conversion from a given font file (face 0 of it) instead of a face looked up by
// name; the identifier starts with the family name the file gives. Style bits that the file's
// face does not have are synthesised, as for a looked-up face.
int ImportFontFile(QString& text, int language, const QString& fontFile, int size, int style, int firstChar,
                   int lastChar, int onePixelSpace);

// Font files the importer searches besides those fontconfig lists: the Tahoma files of the
// Wine fonts package, when present.
QStringList ExtraFontFiles();

// A short English description of a FontImportResult, for the message shown to the user.
QString FontImportResultText(int result);

} // namespace pw
