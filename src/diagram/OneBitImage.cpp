/*
 * Turns a diagram, or any image, into a one-bit picture and packs it into an uncompressed
 * bottom-up BMP. RenderOneBit paints through PaintDiagram onto a black canvas, and ToOneBit
 * thresholds that canvas into set or unset pixels. EncodeOneBitBmp lays out the header, the
 * two-entry palette and the padded rows, and WriteOneBitBmp saves those bytes to a file.
 */
#include "diagram/OneBitImage.h"
#include "diagram/Diagram.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"
#include <QDir>
#include <QPainter>
#include <QtEndian>
#include <cstring>

namespace pw {

namespace {

constexpr quint32 kPelsPerMeter = 3780; // 96 pixels per inch

// These helpers write little-endian values at a byte offset into an array that must already be
// long enough.
void PutU16(QByteArray& out, int at, quint16 v)
{
    qToLittleEndian(v, out.data() + at);
}

void PutU32(QByteArray& out, int at, quint32 v)
{
    qToLittleEndian(v, out.data() + at);
}

} // namespace

QImage RenderOneBit(const Diagram& diagram, QSize displaySize, const PaintOptions& options)
{
    if (displaySize.isEmpty())
        return QImage();
    // Only the fields listed below are overridden. The rest of the caller's options, such as the
    // colours, pass through unchanged.
    PaintOptions snapshot = options;
    snapshot.Scale = 1.0;
    snapshot.ShowGrid = false;
    snapshot.ShowSelection = false;
    snapshot.PaintBackground = true;
    snapshot.AntialiasShapes = false;
    snapshot.AntialiasText = false;
    QImage canvas(displaySize, QImage::Format_RGB32);
    // Pixels where nothing gets painted stay black, so they come out unset.
    canvas.fill(Qt::black);
    {
        // The painter is scoped so that painting has finished before the canvas is converted.
        QPainter painter(&canvas);
        PaintDiagram(diagram, painter, snapshot);
    }
    return ToOneBit(canvas);
}

QImage ToOneBit(const QImage& image)
{
    if (image.isNull())
        return QImage();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage mono(rgb.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Clears every bit, including the row padding past the image width.
    mono.fill(0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = mono.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            if ((in[x] & 0x00FFFFFFu) != 0)
                out[x >> 3] |= uchar(0x80u >> (x & 7));
    }
    return mono;
}

QByteArray EncodeOneBitBmp(const QImage& image)
{
    const QImage mono = ToOneBit(image);
    if (mono.isNull())
        return QByteArray();
    const int width = mono.width();
    const int height = mono.height();
    // Example: width 33 needs 5 data bytes, padded to 8 row bytes.
    const int rowBytes = ((width + 31) / 32) * 4;
    const int dataBytes = (width + 7) / 8;
    const quint32 imageSize = quint32(rowBytes) * quint32(height);

    // The array starts zero-filled, which supplies the reserved fields, the black palette entry at
    // 54 and all row padding.
    QByteArray out(kOneBitBmpHeaderSize + qsizetype(imageSize), '\0');
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out, 2, kOneBitBmpHeaderSize + imageSize);
    PutU32(out, 10, kOneBitBmpHeaderSize);
    PutU32(out, 14, 40);
    PutU32(out, 18, quint32(width));
    PutU32(out, 22, quint32(height));
    PutU16(out, 26, 1);
    PutU16(out, 28, 1);
    PutU32(out, 30, 0);
    PutU32(out, 34, imageSize);
    PutU32(out, 38, kPelsPerMeter);
    PutU32(out, 42, kPelsPerMeter);
    PutU32(out, 46, 2);
    PutU32(out, 50, 0);
    // Palette: index 0 black, index 1 white (blue, green, red, reserved).
    out[58] = char(0xFF);
    out[59] = char(0xFF);
    out[60] = char(0xFF);

    // Clears the bits past the width in the last data byte. Width 33 leaves 1 valid bit, so 0xFF00
    // >> 1 narrows to mask 0x80.
    const uchar tailMask = (width % 8) ? uchar(0xFF00u >> (width % 8)) : uchar(0xFF);
    char* rows = out.data() + kOneBitBmpHeaderSize;
    for (int y = 0; y < height; ++y) {
        // BMP rows run bottom-up, so image row 0 is stored last.
        char* row = rows + qsizetype(height - 1 - y) * rowBytes;
        std::memcpy(row, mono.constScanLine(y), size_t(dataBytes));
        row[dataBytes - 1] = char(uchar(row[dataBytes - 1]) & tailMask);
    }
    return out;
}

void WriteOneBitBmp(const QImage& image, const QString& path)
{
    const QByteArray bytes = EncodeOneBitBmp(image);
    // An empty image throws here, before WriteFileBytes is called, so no file is written.
    if (bytes.isEmpty())
        throw FileError(
            QStringLiteral("Cannot write file \"%1\": the image is empty").arg(QDir::toNativeSeparators(path)));
    WriteFileBytes(path, bytes);
}

} // namespace pw
