#pragma once
// FreeType's own rendering of a line of text, the reference that the glyph arrays of the font
// importer are held against once the target's text routine has drawn them.
#include <QString>

#include <string>

namespace pw {

// The text in monochrome, as the desktop draws it: each glyph hinted for one-bit output, the pen
// advancing by each glyph's advance, the baseline at the face's Windows ascent, the first glyph's
// pen at x = 0. One line per pixel row, '#' for ink and '.' for none, each ended by '\n'. Ink
// outside width x height is a test failure.
std::string FreeTypeTextPicture(const QString& fontFile, const char* text, int pixelsPerEm, int width, int height);

} // namespace pw
