#pragma once
// Windows bitmaps as image objects and the resource collection take them: the header check, the
// decoding of their pixels to lit (not black) and unlit (black), and the filling of an image
// object's pixel matrix. Headless: nothing here needs a window. Decoding never allocates more than
// the part of the picture that is asked for, whatever the header claims.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>
#include <vector>

namespace pw {

class TDgrImage;
struct DisplayContext;

struct BitmapInfo {
    int HeaderSize = 0; // 12, 40, 52, 56, 108 or 124
    int Width = 0;      // pixels, > 0
    int Height = 0;     // pixels, > 0 (a top-down bitmap's negative height made positive)
    bool TopDown = false;
    int BitCount = 0;        // 1, 4, 8, 16, 24 or 32
    quint32 Compression = 0; // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    quint32 PixelOffset = 0; // from the start of the file
};

// Reads the file header and the information header of bitmap bytes: "BM", a known header size
// read with its own layout, a bit count of 1, 4, 8, 16, 24 or 32, a positive width and a non-zero
// height. Nothing when the bytes are not such a bitmap.
std::optional<BitmapInfo> ReadBitmapInfo(const QByteArray& bytes);

// True with the picture's width and height for a file whose extension is ".bmp" (any letter case)
// and whose headers pass ReadBitmapInfo; False with 0 x 0 otherwise, also when it cannot be read.
bool GetImageFileSize(const QString& fileName, int& width, int& height);

// The lit pixels of the top-left part of a picture, at most maxColumns x maxRows.
struct LitPixels {
    BitmapInfo Info;
    int Columns = 0;            // min(picture width, maxColumns)
    int Rows = 0;               // min(picture height, maxRows)
    std::vector<uint8_t> Cells; // row-major: y * Columns + x; 1 = not black
    bool Lit(int x, int y) const { return Cells[size_t(y) * Columns + x] != 0; }
};
// Nothing when the bytes are not a bitmap, use a compression other than none, RLE8, RLE4 or bit
// fields, or end before the pixel rows that the header announces.
std::optional<LitPixels> DecodeLitPixels(const QByteArray& bytes, int maxColumns, int maxRows);

// The Windows bitmap inside a stored picture: the bytes themselves when they are a bitmap ("BM"),
// or the bitmap that follows a length-prefixed class name and a 32-bit length (the form in which
// a picture property is streamed with its class). Empty when the bytes are neither.
QByteArray StoredPictureBitmap(const QByteArray& stored);
// DecodeLitPixels of the bitmap inside a stored picture. The designer's drawing and the code
// generator's pixels both come from here, so a picture either shows and generates alike or
// neither.
std::optional<LitPixels> DecodeStoredPicture(const QByteArray& stored, int maxColumns, int maxRows);
// The picture as the design surface draws it: lit pixels white, unlit black, at most
// TPixelMatrix::kMaxSide square; the no-picture image of the program data when the bytes cannot
// be decoded (a null image when even that is missing).
QImage DesignPictureImage(const QByteArray& stored);

// A stored picture path made usable: ".\" at its start is taken relative to the project folder;
// "\" separators become "/".
QString ExpandPicturePath(const QString& picturePath, const QString& projectFolder);

// Fills an image object's pixel matrix from its stored picture or, when that is missing or cannot
// be decoded, from the picture file at PicturePath (a path starting with ".\" is taken relative
// to the project folder and stays so in the object); a picture read from the file becomes the
// object's stored picture. The matrix is cleared below the object's size; then every cell [x][y]
// with x below the smaller of picture and display width and y likewise becomes _clDraw where the
// pixel is not black and _clClear where it is; PictureWidth and PictureHeight take the picture's
// size. Writes stay inside the matrix, which the caller sizes beforehand. Returns false when
// neither picture can be read; the matrix is then cleared and PictureUnreadable set (unless the
// object has no picture at all).
bool LoadImagePixels(TDgrImage& image, const DisplayContext& context, const QString& projectFolder);

// An image's matrix as a project being read gets it: sized to the picture (PictureWidth x
// PictureHeight) within the display, then filled by LoadImagePixels, whose result it returns.
bool SizeAndLoadImagePixels(TDgrImage& image, const DisplayContext& context, const QString& projectFolder);

// The same from given picture bytes, the path left alone (undo, redo and paste rebuild the matrix
// from the stored picture this way); PictureUnreadable tells whether they decoded.
bool FillPixelMatrix(TDgrImage& image, const DisplayContext& context, const QByteArray& picture);

} // namespace pw
