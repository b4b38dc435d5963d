/*
 * Packs a display picture's pixel matrix into the byte layout of a controller family, then writes
 * those bytes as a constant array in C, Pascal or Basic source. PackPicture picks the layout from
 * the family, checks the picture's size, and fills a PackedPicture page by page or row by row.
 * PictureArrayLines then prints one source line per page or row. A Problem text travels with the
 * bytes rather than stopping the packing, so a reported picture still yields a writable array.
 */
#include "codegen/PicturePacking.h"

#include "diagram/DiagramTypes.h"
#include "model/Constants.h"
#include "model/objects/DisplayObjects.h"

namespace pw {

namespace {

// Guards every read of the matrix: the picture's size may exceed the matrix, and a pixel outside
// it leaves its bit 0.
bool Inside(const TPixelMatrix& matrix, int x, int y)
{
    return x >= 0 && y >= 0 && x < matrix.Columns() && y < matrix.Rows();
}

void PackPages(const TPixelMatrix& matrix, int width, int height, int objectHeight, PackedPicture& out)
{
    out.BytesPerLine = width;
    // Rounds the height up to whole 8-row pages. A height of 20 gives (20 + 7) / 8 = 3 pages, and
    // rows 20 to 23 of the last page stay 0.
    out.Lines = (height + 7) / 8;
    out.Bytes.assign(size_t(out.BytesPerLine) * size_t(out.Lines), 0);
    for (int page = 0; page < out.Lines; ++page) {
        for (int x = 0; x < width; ++x) {
            uint8_t byte = 0;
            for (int k = 0; k < 8; ++k) {
                const int y = page * 8 + k;
                // Rows at or past the object's rounded height are never read, even when the
                // picture and matrix are taller.
                if (y < objectHeight && Inside(matrix, x, y) && matrix.At(x, y) == _clDraw)
                    byte |= uint8_t(1u << k);
            }
            out.Bytes[size_t(page) * size_t(width) + size_t(x)] = byte;
        }
    }
}

void PackRows(const TPixelMatrix& matrix, int width, int height, int objectWidth, PackedPicture& out)
{
    // Rounds each row up to whole bytes. A width of 20 gives 3 bytes, and columns 20 to 23 of the
    // last byte stay 0.
    out.BytesPerLine = (width + 7) / 8;
    out.Lines = height;
    out.Bytes.assign(size_t(out.BytesPerLine) * size_t(out.Lines), 0);
    for (int y = 0; y < height; ++y) {
        for (int b = 0; b < out.BytesPerLine; ++b) {
            uint8_t byte = 0;
            for (int j = 0; j < 8; ++j) {
                const int x = b * 8 + j;
                // Bit 7 is the leftmost column, so column x = 8b + j sets 0x80 >> j. Column 10,
                // for example, is bit 5 (0x20) of byte 1.
                if (x < objectWidth && Inside(matrix, x, y) && matrix.At(x, y) == _clClear)
                    byte |= uint8_t(0x80u >> j);
            }
            out.Bytes[size_t(y) * size_t(out.BytesPerLine) + size_t(b)] = byte;
        }
    }
}

int ArraySize(const PackedPicture& picture)
{
    // A C or Pascal array of no elements is not valid source: an empty picture keeps one 0.
    return picture.Bytes.empty() ? 1 : int(picture.Bytes.size());
}

} // namespace

PictureLayout PictureLayoutOf(int controllerFamily)
{
    switch (controllerFamily) {
    case 1:
    case 4: return PictureLayout::Pages;
    case 2:
    case 3:
    case 5: return PictureLayout::Rows;
    default: return PictureLayout::None;
    }
}

PackedPicture PackPicture(const TPixelMatrix& matrix, int pictureWidth, int pictureHeight, int objectWidth,
                          int objectHeight, PictureLayout layout)
{
    PackedPicture out;
    if (layout == PictureLayout::None)
        return out;
    // These early returns leave Bytes empty, which ArraySize and PictureArrayLines still write as
    // a one-element array holding 0.
    if (pictureWidth <= 0 || pictureHeight <= 0) {
        out.Problem = QStringLiteral("The picture has no pixels.");
        return out;
    }
    // The size comes from the project file; beyond the largest matrix nothing could be drawn.
    if (pictureWidth > TPixelMatrix::kMaxSide || pictureHeight > TPixelMatrix::kMaxSide) {
        out.Problem = QStringLiteral("The picture is larger than %1 x %1 pixels.").arg(TPixelMatrix::kMaxSide);
        return out;
    }
    if (layout == PictureLayout::Pages)
        PackPages(matrix, pictureWidth, pictureHeight, objectHeight, out);
    else
        PackRows(matrix, pictureWidth, pictureHeight, objectWidth, out);
    // An empty matrix still packs, to all zeros, because Inside rejects every pixel; the fault is
    // only reported here.
    if (matrix.IsEmpty())
        out.Problem = QStringLiteral("Error. Image height is zero.");
    return out;
}

PackedPicture PackPicture(const TDgrImage& image, int controllerFamily)
{
    PackedPicture out =
        PackPicture(image.PixelMatrix, image.PictureWidth, image.PictureHeight, RoundHalfEven(image.Width()),
                    RoundHalfEven(image.Height()), PictureLayoutOf(controllerFamily));
    // This notice replaces any Problem set by the packing. It is skipped when the family has no
    // layout, since no bytes are written then.
    if (image.PictureUnreadable && PictureLayoutOf(controllerFamily) != PictureLayout::None)
        out.Problem = QStringLiteral("the picture of image object %1 could not be read, neither as stored nor from "
                                     "its file; its bytes are all 0.")
                          .arg(image.Name);
    return out;
}

QString PictureArrayDeclarationC(const PackedPicture& picture, const QString& identifier, bool far)
{
    return (far ? QStringLiteral("const code far char ") : QStringLiteral("const code char ")) + identifier + u'[' +
           QString::number(ArraySize(picture)) + u']';
}

QStringList PictureArrayLines(const PackedPicture& picture, int language, const QString& identifier, bool far)
{
    const QString size = QString::number(ArraySize(picture));
    QStringList lines;
    switch (language) {
    case LanguageC: lines << PictureArrayDeclarationC(picture, identifier, far) + QStringLiteral(" = {"); break;
    case LanguagePascal:
        lines << QStringLiteral("const ") + identifier + QStringLiteral(" : array[") + size +
                     QStringLiteral("] of byte =(");
        break;
    default:
        lines << QStringLiteral("const ") + identifier + QStringLiteral(" as byte[") + size + QStringLiteral("] = (");
        break;
    }

    // Right-aligns each byte in three characters, so 7 becomes "  7" and 255 stays "255".
    const auto number = [](uint8_t value) { return QStringLiteral("%1").arg(value, 3); };
    if (picture.Bytes.empty()) {
        lines << number(0);
    } else {
        const size_t total = picture.Bytes.size();
        const size_t perLine = size_t(picture.BytesPerLine);
        // Advances one page or row at a time. Since Bytes holds exactly BytesPerLine x Lines
        // entries, the inner loop never passes the end.
        for (size_t start = 0; start < total; start += perLine) {
            QString line;
            line.reserve(qsizetype(perLine) * 5);
            for (size_t i = start; i < start + perLine; ++i) {
                line += number(picture.Bytes[i]);
                if (i + 1 < total)
                    line += QStringLiteral(", ");
            }
            lines << line;
        }
    }

    // The closing line must match the opening written by the first switch, including the far form
    // for Pascal and Basic.
    switch (language) {
    case LanguageC: lines << QStringLiteral("};"); break;
    case LanguagePascal: lines << (far ? QStringLiteral("); code; far;") : QStringLiteral("); code;")); break;
    default: lines << (far ? QStringLiteral(") code far") : QStringLiteral(") code")); break;
    }
    return lines;
}

} // namespace pw
