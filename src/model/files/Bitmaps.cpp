/*
 * Decodes Windows bitmap bytes into a grid of lit (not black) and unlit pixels, and feeds that
 * grid to the design surface and to image objects' pixel matrices. ReadBitmapInfo checks the
 * headers. DecodeLitPixels then builds a table of which palette entries are lit, sizes the output
 * to the requested window and passes it to the uncompressed or the run-length decoder. Both
 * decoders write through PixelSink, so nothing lands outside the window. Stored pictures may wrap
 * the bitmap behind a class name, so every caller first goes through StoredPictureBitmap;
 * LoadImagePixels tries the object's stored bytes before its picture file.
 */
#include "model/files/Bitmaps.h"
#include "model/objects/DisplayObjects.h"
#include "model/objects/PixelMatrix.h"
#include "platform/Folders.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cctype>

namespace pw {

namespace {

constexpr int kFileHeaderSize = 14;

// Little-endian 32-bit read with no bounds check: callers make sure at + 4 does not pass the end
// of the bytes.
quint32 U32(const QByteArray& b, qint64 at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Little-endian 16-bit read; as with U32, the caller keeps at + 2 inside the bytes.
quint16 U16(const QByteArray& b, qint64 at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint16(p[0] | p[1] << 8);
}

bool IsKnownHeaderSize(quint32 size)
{
    // The header size selects the layout ReadBitmapInfo reads: 12 has 16-bit fields, every other
    // listed size the 32-bit one.
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool IsKnownBitCount(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The colour masks of a 16- or 32-bit picture; a pixel is black when none of its bits is set.
quint32 ColorMask(const QByteArray& bytes, const BitmapInfo& info, bool* ok)
{
    *ok = true;
    if (info.Compression == 3 || info.Compression == 6) {
        // Masks follow a 40-byte header; the longer headers hold them themselves.
        const qint64 at = kFileHeaderSize + 40;
        if (bytes.size() < at + 12) {
            *ok = false;
            return 0;
        }
        // The three masks are ORed, so a set bit in any colour channel makes the pixel lit.
        return U32(bytes, at) | U32(bytes, at + 4) | U32(bytes, at + 8);
    }
    // Without bit fields, 16-bit pixels use the low 15 bits and 32-bit pixels the low three bytes;
    // the top byte is not a colour.
    return info.BitCount == 16 ? 0x7FFFu : 0xFFFFFFu;
}

class PixelSink {
public:
    PixelSink(LitPixels& out) : m_out(out) {}
    // Row r counted as stored in the file.
    int RowY(const BitmapInfo& info, qint64 fileRow) const
    {
        // Bottom-up files store the last picture row first: with Height 100, file row 0 is y 99
        // and file row 90 is y 9.
        return int(info.TopDown ? fileRow : info.Height - 1 - fileRow);
    }
    bool WantsRow(int y) const { return y >= 0 && y < m_out.Rows; }
    void Put(int x, int y, bool lit)
    {
        // Cells outside the requested window are dropped; this is how both decoders clip to
        // maxColumns x maxRows.
        if (x >= 0 && x < m_out.Columns && y >= 0 && y < m_out.Rows)
            m_out.Cells[size_t(y) * m_out.Columns + x] = lit ? 1 : 0;
    }
    // A run of pixels of one value, only its part inside the window visited.
    void PutRun(int x, int y, int count, bool litEven, bool litOdd)
    {
        if (!WantsRow(y))
            return;
        // Clipped to columns 0..Columns-1. Parity counts from the run's start, so in RLE4 the
        // first pixel takes the high nibble and the next one the low nibble.
        const int from = std::max(x, 0);
        const int to = std::min(x + count, m_out.Columns);
        for (int px = from; px < to; ++px)
            Put(px, y, ((px - x) & 1) ? litOdd : litEven);
    }

private:
    LitPixels& m_out;
};

bool DecodeUncompressed(const QByteArray& bytes, const BitmapInfo& info, const std::vector<bool>& paletteLit,
                        LitPixels& out)
{
    // Rows are padded to 4 bytes: width 10 at 1 bit gives rowBits 10, stride 4 and lastRowBytes 2,
    // since the last row need not be padded in the file.
    const qint64 rowBits = qint64(info.Width) * info.BitCount;
    const qint64 stride = ((rowBits + 31) / 32) * 4;
    const qint64 lastRowBytes = (rowBits + 7) / 8;
    // In that example, with height 5, the check below wants available >= 2 + 4 * 4 = 18 bytes from
    // PixelOffset on.
    const qint64 available = bytes.size() - qint64(info.PixelOffset);
    // The header must not promise more rows than the file holds.
    if (available < lastRowBytes || qint64(info.Height - 1) > (available - lastRowBytes) / stride)
        return false;
    bool maskOk = true;
    // Masks matter only at 16 and 32 bits; a bit-field file too short to hold its masks is
    // refused.
    const quint32 mask = info.BitCount >= 16 ? ColorMask(bytes, info, &maskOk) : 0;
    if (!maskOk)
        return false;
    PixelSink sink(out);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData()) + info.PixelOffset;
    // Only the window's rows and columns are visited, but fileRow indexes the whole picture, whose
    // full extent the check above guaranteed.
    for (int y = 0; y < out.Rows; ++y) {
        const qint64 fileRow = info.TopDown ? y : qint64(info.Height) - 1 - y;
        const uchar* row = data + fileRow * stride;
        for (int x = 0; x < out.Columns; ++x) {
            bool lit = false;
            switch (info.BitCount) {
            // 1-bit: the leftmost pixel is the high bit of each byte.
            case 1: lit = paletteLit[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 4: {
                // 4-bit: an even x takes the high nibble; an index past the palette's used entries
                // counts as black.
                const int index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
                lit = index < int(paletteLit.size()) && paletteLit[size_t(index)];
                break;
            }
            case 8: lit = row[x] < paletteLit.size() && paletteLit[row[x]]; break;
            case 16: lit = ((row[2 * x] | row[2 * x + 1] << 8) & mask) != 0; break;
            // 24-bit: any non-zero blue, green or red byte makes the pixel lit.
            case 24: lit = (row[3 * x] | row[3 * x + 1] | row[3 * x + 2]) != 0; break;
            case 32:
                lit = ((quint32(row[4 * x]) | quint32(row[4 * x + 1]) << 8 | quint32(row[4 * x + 2]) << 16 |
                        quint32(row[4 * x + 3]) << 24) &
                       mask) != 0;
                break;
            }
            sink.Put(x, y, lit);
        }
    }
    return true;
}

// Run-length encoded 8- and 4-bit pictures (always stored bottom-up).
bool DecodeRle(const QByteArray& bytes, const BitmapInfo& info, const std::vector<bool>& paletteLit, LitPixels& out)
{
    const bool four = info.Compression == 2;
    // Indexes beyond the palette read from the file are black.
    const auto litOf = [&](int index) { return index < int(paletteLit.size()) && paletteLit[size_t(index)]; };
    PixelSink sink(out);
    qint64 at = info.PixelOffset;
    const qint64 end = bytes.size();
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    qint64 row = 0;
    qint64 x = 0;
    // Each step reads a two-byte pair. Decoding stops at the end of the data, at the end-of-bitmap
    // code, or once the row passes the height; a truncated stream still returns true with what it
    // decoded.
    while (at + 1 < end && row < info.Height) {
        const int count = p[at];
        const int value = p[at + 1];
        at += 2;
        const int y = sink.RowY(info, row);
        if (count > 0) { // a run
            // In RLE4 the value holds two indexes that alternate along the run; in RLE8 both
            // parities use the same index.
            const bool even = litOf(four ? value >> 4 : value);
            const bool odd = litOf(four ? value & 0xF : value);
            // A run that starts past the right edge only advances x.
            if (x < out.Columns)
                sink.PutRun(int(x), y, count, even, odd);
            x += count;
            continue;
        }
        if (value == 0) { // end of line
            ++row;
            x = 0;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // delta
            if (at + 1 >= end)
                return false;
            x += p[at];
            row += p[at + 1];
            at += 2;
        } else { // absolute: value pixels follow, padded to a word
            const int n = value;
            // Absolute data is padded to an even byte count: 5 four-bit pixels take 3 bytes, and 4
            // are skipped.
            const qint64 dataBytes = four ? (n + 1) / 2 : n;
            if (at + dataBytes > end)
                return false;
            // Rows outside the window are not written, but their bytes are still consumed below.
            if (sink.WantsRow(y) && x < out.Columns) {
                for (int i = 0; i < n; ++i) {
                    const int index = four ? (p[at + i / 2] >> ((i & 1) ? 0 : 4)) & 0xF : p[at + i];
                    sink.Put(int(x) + i, y, litOf(index));
                }
            }
            x += n;
            at += dataBytes + (dataBytes & 1);
        }
    }
    return true;
}

} // namespace

std::optional<BitmapInfo> ReadBitmapInfo(const QByteArray& bytes)
{
    // At least 18 bytes: the file header plus the size field of the information header at offset
    // 14.
    if (bytes.size() < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    BitmapInfo info;
    const quint32 headerSize = U32(bytes, kFileHeaderSize);
    if (!IsKnownHeaderSize(headerSize) || bytes.size() < kFileHeaderSize + qint64(headerSize))
        return std::nullopt;
    info.HeaderSize = int(headerSize);
    // The offset of the pixel data, from byte 10 of the file header.
    info.PixelOffset = U32(bytes, 10);
    const qint64 h = kFileHeaderSize;
    qint64 height = 0;
    if (headerSize == 12) { // the old core header: 16-bit sizes, never top-down
        info.Width = U16(bytes, h + 4);
        height = U16(bytes, h + 6);
        info.BitCount = U16(bytes, h + 10);
    } else {
        // Information headers hold a signed 32-bit width and height; the compression field follows
        // the bit count.
        info.Width = qint32(U32(bytes, h + 4));
        height = qint32(U32(bytes, h + 8));
        info.BitCount = U16(bytes, h + 14);
        info.Compression = U32(bytes, h + 16);
    }
    if (!IsKnownBitCount(info.BitCount) || info.Width <= 0 || height == 0)
        return std::nullopt;
    info.TopDown = height < 0;
    info.Height = int(height < 0 ? -height : height); // int32 minimum is refused: it has no positive twin
    if (info.Height <= 0)
        return std::nullopt;
    return info;
}

bool GetImageFileSize(const QString& fileName, int& width, int& height)
{
    width = 0;
    height = 0;
    // Only the extension is checked here; the content check comes from the headers.
    if (QFileInfo(fileName).suffix().toUpper() != QLatin1String("BMP"))
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // 14 + 124 bytes cover the largest known header; a shorter file just fails ReadBitmapInfo's
    // size checks.
    const QByteArray head = file.read(kFileHeaderSize + 124);
    const auto info = ReadBitmapInfo(head);
    if (!info)
        return false;
    width = info->Width;
    height = info->Height;
    return true;
}

std::optional<LitPixels> DecodeLitPixels(const QByteArray& bytes, int maxColumns, int maxRows)
{
    const auto info = ReadBitmapInfo(bytes);
    if (!info)
        return std::nullopt;
    const bool rle = info->Compression == 1 || info->Compression == 2;
    const bool fields = info->Compression == 3 || info->Compression == 6;
    if (info->Compression != 0 && !rle && !fields)
        return std::nullopt;
    // Each compression pairs with particular bit counts: RLE8 with 8, RLE4 with 4, bit fields with
    // 16 or 32; run-length data must also be bottom-up.
    if ((info->Compression == 1 && info->BitCount != 8) || (info->Compression == 2 && info->BitCount != 4) ||
        (fields && info->BitCount != 16 && info->BitCount != 32) || (rle && info->TopDown))
        return std::nullopt;
    // The pixel offset must lie inside the bytes, because both decoders start reading there.
    if (qint64(info->PixelOffset) > bytes.size())
        return std::nullopt;

    // Palette: which indexes are not black.
    std::vector<bool> paletteLit;
    if (info->BitCount <= 8) {
        // Core headers use 3-byte palette entries and the others 4; only the three colour bytes
        // decide whether an entry is lit.
        const int entrySize = info->HeaderSize == 12 ? 3 : 4;
        const int maxEntries = 1 << info->BitCount;
        qint64 entries = maxEntries;
        // The used-colours count at header offset 32 shortens the palette: 8 bits with 16 used
        // gives 16 entries, so index 200 is black. Zero means all 256.
        if (info->HeaderSize >= 40) {
            const quint32 used = U32(bytes, kFileHeaderSize + 32);
            if (used != 0)
                entries = std::min<qint64>(used, maxEntries);
        }
        const qint64 at = kFileHeaderSize + info->HeaderSize;
        if (at + entries * entrySize > bytes.size())
            return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
        for (qint64 i = 0; i < entries; ++i)
            paletteLit.push_back((p[i * entrySize] | p[i * entrySize + 1] | p[i * entrySize + 2]) != 0);
    }

    LitPixels out;
    out.Info = *info;
    // Negative limits become 0, so an empty window still goes through the decoder's checks.
    out.Columns = std::clamp(maxColumns, 0, info->Width);
    out.Rows = std::clamp(maxRows, 0, info->Height);
    // Cells start unlit, so pixels that an RLE stream never reaches stay black.
    out.Cells.assign(size_t(out.Columns) * size_t(out.Rows), 0);
    const bool ok = rle ? DecodeRle(bytes, *info, paletteLit, out) : DecodeUncompressed(bytes, *info, paletteLit, out);
    if (!ok)
        return std::nullopt;
    return out;
}

QByteArray StoredPictureBitmap(const QByteArray& stored)
{
    if (stored.startsWith("BM"))
        return stored;
    // Class name: one length byte, then the name (an identifier); then the bitmap's 32-bit length.
    const int nameLength = stored.isEmpty() ? 0 : uchar(stored[0]);
    // Example: a 7-character name puts the 32-bit length at byte 8 and the bitmap at byte 12; at
    // least 12 bytes are needed before the length is read.
    if (nameLength == 0 || stored.size() < 1 + nameLength + 4)
        return {};
    for (int i = 1; i <= nameLength; ++i) {
        const char c = stored[i];
        if (!(std::isalnum(uchar(c)) || c == '_'))
            return {};
    }
    const qint64 at = 1 + nameLength;
    // The declared length is capped at the stored size, and mid stops at the end, so an overlong
    // length yields the remaining bytes.
    const QByteArray bitmap = stored.mid(at + 4, qsizetype(std::min<qint64>(U32(stored, at), stored.size())));
    return bitmap.startsWith("BM") ? bitmap : QByteArray();
}

std::optional<LitPixels> DecodeStoredPicture(const QByteArray& stored, int maxColumns, int maxRows)
{
    return DecodeLitPixels(StoredPictureBitmap(stored), maxColumns, maxRows);
}

namespace {

QImage LitImage(const LitPixels& lit)
{
    // A mono image with colour 0 black and colour 1 white, so lit pixels draw white.
    QImage image(lit.Columns, lit.Rows, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < lit.Rows; ++y)
        for (int x = 0; x < lit.Columns; ++x)
            image.setPixel(x, y, lit.Lit(x, y) ? 1 : 0);
    return image;
}

const QImage& NoPictureImage()
{
    // Decoded once on first use and then kept, including a null image when the data file is
    // missing or unreadable.
    static const QImage image = [] {
        QFile file(FindDataFile(QStringLiteral("Images/no_image_GLCD.bmp")));
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        const auto lit = DecodeStoredPicture(file.readAll(), TPixelMatrix::kMaxSide, TPixelMatrix::kMaxSide);
        return lit ? LitImage(*lit) : QImage();
    }();
    return image;
}

// Picture files are read whole; none that an image object can show comes near this.
constexpr qint64 kMaxPictureFileBytes = 256 * 1024 * 1024;

} // namespace

QImage DesignPictureImage(const QByteArray& stored)
{
    const auto lit = DecodeStoredPicture(stored, TPixelMatrix::kMaxSide, TPixelMatrix::kMaxSide);
    return lit ? LitImage(*lit) : NoPictureImage();
}

QString ExpandPicturePath(const QString& picturePath, const QString& projectFolder)
{
    const QString path = NormalizeStoredPath(picturePath);
    // Only a "./" prefix, after normalising, is resolved; cleanPath removes the "." and ".." parts
    // of the joined path.
    if (path.startsWith(QLatin1String("./")))
        return QDir::cleanPath(QDir(projectFolder).absoluteFilePath(path.mid(2)));
    return path;
}

bool FillPixelMatrix(TDgrImage& image, const DisplayContext& context, const QByteArray& picture)
{
    // The window is the display size, so at most DisplayWidth x DisplayHeight cells of the matrix
    // are written.
    const auto lit = DecodeStoredPicture(picture, context.DisplayWidth, context.DisplayHeight);
    // Set before the early return, so a failed decode marks the object but leaves its matrix
    // untouched.
    image.PictureUnreadable = !lit;
    if (!lit)
        return false;
    image.ClearPixelMatrix();
    for (int x = 0; x < lit->Columns; ++x)
        for (int y = 0; y < lit->Rows; ++y)
            image.PixelMatrix.Set(x, y, lit->Lit(x, y) ? _clDraw : _clClear);
    // The full picture size from the header, not the clipped Columns x Rows.
    image.PictureWidth = lit->Info.Width;
    image.PictureHeight = lit->Info.Height;
    return true;
}

bool LoadImagePixels(TDgrImage& image, const DisplayContext& context, const QString& projectFolder)
{
    // The stored bytes come first; the file is read only when they are empty or do not decode.
    if (!image.Picture.isEmpty() && FillPixelMatrix(image, context, image.Picture))
        return true;
    // The stored picture is missing or cannot be decoded: the picture file, when there is one.
    if (!image.PicturePath.isEmpty()) {
        // Only a plain file: a pipe would wait for a writer, a device such as /dev/zero never end.
        const QString path = ExpandPicturePath(image.PicturePath, projectFolder);
        QFile file(path);
        // isFile refuses directories and special files, and the size cap keeps readAll bounded.
        if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) && file.size() <= kMaxPictureFileBytes) {
            const QByteArray bytes = file.readAll();
            if (FillPixelMatrix(image, context, bytes)) {
                // From now on the object carries the file's bytes as its own picture.
                image.Picture = bytes;
                return true;
            }
        }
    }
    image.ClearPixelMatrix();
    // An object with neither a picture nor a path is only cleared, not marked unreadable.
    image.PictureUnreadable = !image.Picture.isEmpty() || !image.PicturePath.isEmpty();
    return false;
}

bool SizeAndLoadImagePixels(TDgrImage& image, const DisplayContext& context, const QString& projectFolder)
{
    // The matrix is sized from PictureWidth and PictureHeight as they stand before loading,
    // because it must exist before LoadImagePixels writes into it.
    image.SizePixelMatrix(image.PictureWidth, image.PictureHeight, context);
    return LoadImagePixels(image, context, projectFolder);
}

} // namespace pw
