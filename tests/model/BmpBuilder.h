/*
 * Writes a whole Windows bitmap into one zero-filled QByteArray. It starts with the 14-byte file
 * header. Next comes either a 12-byte core header with 16-bit fields, or a longer info header with
 * 32-bit fields and a negative height for top-down rows. For bit counts up to 8 a palette follows,
 * then the pixel rows, each padded to four bytes. BuildBmp asks BmpSpec::lit for each pixel in
 * picture order and maps picture row y to the matching stored row.
 */
#pragma once
// Builds Windows bitmap bytes for the picture tests: any bit count, either row order, any header
// size, with the pixel of each position given by a function (true = lit).
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <functional>

namespace pw::test {

struct BmpSpec {
    int width = 8;
    int height = 4;
    int bitCount = 1;
    bool topDown = false;
    int headerSize = 40;
    bool blackFirst = true; // palette: index 0 black, 1 white (else the reverse)
    std::function<bool(int x, int y)> lit = [](int, int) { return false; };
};

inline void PutU16(QByteArray& b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}
inline void PutU32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

inline QByteArray BuildBmp(const BmpSpec& s)
{
    // A 12-byte header is the core format: it has 16-bit width and height, three-byte palette
    // entries and no sign for row order.
    const bool core = s.headerSize == 12;
    const int paletteEntries = s.bitCount <= 8 ? (1 << s.bitCount) : 0;
    const int entrySize = core ? 3 : 4;
    const int paletteBytes = paletteEntries * entrySize;
    // Rows are padded to whole 32-bit words. Width 8 at 1 bit gives (8+31)/32*4 = 4 bytes, and
    // width 10 at 24 bits gives (240+31)/32*4 = 32 bytes.
    const int stride = ((s.width * s.bitCount + 31) / 32) * 4;
    // For the default spec: 14 + 40 + 2 palette entries * 4 bytes = 62.
    const int offset = 14 + s.headerSize + paletteBytes;
    // The zero fill leaves unlit pixels and row padding as zero bytes, because the pixel cases
    // below only OR bits in or write lit pixels.
    QByteArray b(offset + stride * s.height, '\0');
    b[0] = 'B';
    b[1] = 'M';
    PutU32(b, 2, quint32(b.size()));
    PutU32(b, 10, quint32(offset));
    PutU32(b, 14, quint32(s.headerSize));
    if (core) {
        PutU16(b, 18, quint16(s.width));
        PutU16(b, 20, quint16(s.height));
        PutU16(b, 22, 1);
        PutU16(b, 24, quint16(s.bitCount));
    } else {
        PutU32(b, 18, quint32(s.width));
        // A negative height marks the rows as stored top-down.
        PutU32(b, 22, quint32(s.topDown ? -s.height : s.height));
        PutU16(b, 26, 1);
        PutU16(b, 28, quint16(s.bitCount));
    }
    // Palette: index 0 and 1 are black and white in the chosen order; the rest grey.
    for (int i = 0; i < paletteEntries; ++i) {
        // With blackFirst, entry 1 is white and entry 0 black; otherwise entry 0 is white.
        const bool white = s.blackFirst ? i == 1 : i == 0;
        const uchar v = i > 1 ? 0x80 : (white ? 0xFF : 0x00);
        for (int c = 0; c < 3; ++c)
            b[14 + s.headerSize + i * entrySize + c] = char(v);
    }
    const int litIndex = s.blackFirst ? 1 : 0;
    for (int y = 0; y < s.height; ++y) {
        // Picture row 0 is the top. In a bottom-up file of height 4 it is stored as file row 3.
        const int fileRow = s.topDown ? y : s.height - 1 - y;
        char* row = b.data() + offset + fileRow * stride;
        for (int x = 0; x < s.width; ++x) {
            const bool on = s.lit(x, y);
            switch (s.bitCount) {
            case 1:
                // Only index 1 needs a bit, since the row is already zero. The leftmost pixel is
                // the high bit, so x = 9 ORs 0x40 into byte 1.
                if ((on ? litIndex : 1 - litIndex) == 1)
                    row[x >> 3] = char(uchar(row[x >> 3]) | (0x80 >> (x & 7)));
                break;
            case 4:
                // An even x goes in the high nibble of its byte and an odd x in the low nibble.
                row[x >> 1] = char(uchar(row[x >> 1]) | ((on ? litIndex : 1 - litIndex) << ((x & 1) ? 0 : 4)));
                break;
            case 8: row[x] = char(on ? litIndex : 1 - litIndex); break;
            case 16:
                if (on) {
                    row[2 * x] = char(0x1F);
                }
                break; // blue 5 bits
            case 24:
                if (on) {
                    row[3 * x + 1] = char(0x40);
                }
                break; // some green
            case 32:
                if (on) {
                    row[4 * x + 2] = char(0x01);
                }
                break; // faint red
            }
        }
    }
    return b;
}

} // namespace pw::test
