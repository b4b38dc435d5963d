#pragma once
// The one-bit picture of a diagram, as the screen snapshot saves it, and its BMP file.
//
// Rendering: the diagram paints itself at scale 1 (one diagram unit per pixel) from the canvas
// origin onto an image of the display size: the background in the diagram's colour, the controls
// of the visible layers, no grid, no selection handles, no smoothing of shapes or text. A pixel is
// set where the painted colour is not black.
//
// File layout written by EncodeOneBitBmp (all numbers little-endian):
//   BITMAPFILEHEADER, 14 bytes
//     0  bfType       "BM"
//     2  bfSize       62 + biSizeImage (the whole file)
//     6  bfReserved1  0
//     8  bfReserved2  0
//    10  bfOffBits    62 (14 + 40 + 8: the pixel rows follow the palette)
//   BITMAPINFOHEADER, 40 bytes
//    14  biSize          40
//    18  biWidth         image width
//    22  biHeight        image height, positive: rows stored bottom-up
//    26  biPlanes        1
//    28  biBitCount      1
//    30  biCompression   0 (BI_RGB, uncompressed)
//    34  biSizeImage     row bytes x height, row bytes = ((width + 31) / 32) x 4
//    38  biXPelsPerMeter 3780 (96 pixels per inch)
//    42  biYPelsPerMeter 3780
//    46  biClrUsed       2
//    50  biClrImportant  0 (all)
//   Palette, 2 entries of blue, green, red, 0
//    54  index 0: 00 00 00 00 (black, pixel not set)
//    58  index 1: FF FF FF 00 (white, pixel set)
//   Pixel rows from the bottom row up; in each byte the leftmost pixel is the highest bit; each row
//   padded with zero bits and bytes to a multiple of 4 bytes.
// The same image always gives the same bytes.
#include "diagram/DiagramPainter.h"
#include <QByteArray>
#include <QImage>
#include <QSize>

namespace pw {

class Diagram;

// One-bit image (QImage::Format_Mono, colour table black then white): index 1 where set.
// options supplies the draw and clear colours; its scale, grid, handles and smoothing are replaced
// by the snapshot's own.
QImage RenderOneBit(const Diagram& diagram, QSize displaySize, const PaintOptions& options);

// Any image made one-bit: a pixel is set when its colour is not black (alpha ignored).
QImage ToOneBit(const QImage& image);

constexpr int kOneBitBmpHeaderSize = 62;
// The BMP file of an image, a pixel set when its colour is not black. An empty image gives an
// empty array.
QByteArray EncodeOneBitBmp(const QImage& image);
// Writes the file whole (temporary file, then rename). Throws FileError when it cannot be written.
void WriteOneBitBmp(const QImage& image, const QString& path);

} // namespace pw
