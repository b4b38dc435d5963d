#pragma once
// Pictures in the pixel layout of the display controller, as the resources file holds them in
// arrays and the binary resource file holds them as bytes.
//
//   KS0108 family and its SPI form (pages): one byte per column and 8-row page, pages from the
//     top, PictureWidth bytes per page; bit k (least significant on top) is row 8 x page + k and
//     is set when the pixel matrix holds 1 (lit) and the row is above the object's rounded Height.
//   T6963C family, its SPI form and S1D13700 (rows): ceil(PictureWidth / 8) bytes per row,
//     PictureHeight rows; bit 7 - j (most significant on the left) is column 8 x byte + j and is
//     set when the matrix holds 0 (unlit) and the column is left of the object's rounded Width.
//   Any other controller: no bytes.
// The object's Width and Height are taken in design units, rounded, halves to even.
//
// The pixel matrix covers the display only, so a picture may be larger than its matrix: a pixel
// outside the matrix is never read and its bit is 0 in either layout (nothing known, nothing
// drawn). A picture with an empty matrix packs to all zeros and is reported, as is a picture of
// no size, which is written as a one-byte array so that the source stays valid.
#include "model/objects/PixelMatrix.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace pw {

class TDgrImage;

enum class PictureLayout { None, Pages, Rows };

// The layout of a controller family (1 to 5; anything else: none).
PictureLayout PictureLayoutOf(int controllerFamily);

struct PackedPicture {
    int BytesPerLine = 0;
    int Lines = 0;
    std::vector<uint8_t> Bytes; // BytesPerLine x Lines
    // Why the bytes do not show the picture, for the user; empty when they do.
    QString Problem;
};

// The sizes are the picture's (PictureWidth, PictureHeight) and the object's rounded Width and
// Height.
PackedPicture PackPicture(const TPixelMatrix& matrix, int pictureWidth, int pictureHeight, int objectWidth,
                          int objectHeight, PictureLayout layout);
PackedPicture PackPicture(const TDgrImage& image, int controllerFamily);

// The picture array in the resources file: the declaration, one line of bytes per page or row
// (each byte in decimal padded to three characters, ", " after every byte but the array's last),
// the closing line. Language 1 C, 2 Pascal, 3 Basic; `far` for the dsPIC and AVR forms.
QStringList PictureArrayLines(const PackedPicture& picture, int language, const QString& identifier, bool far);
// The C declaration of the array, without initialiser: "const code char X[N]".
QString PictureArrayDeclarationC(const PackedPicture& picture, const QString& identifier, bool far);

} // namespace pw
