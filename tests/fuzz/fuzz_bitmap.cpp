// links: pw_model
// Bitmap bytes of any kind: the header check and the pixel decoding either refuse them or give
// a picture no larger than asked for, and never read outside the bytes.
#include "model/files/Bitmaps.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace pw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto info = ReadBitmapInfo(bytes);
    const auto lit = DecodeLitPixels(bytes, 240, 128);
    if (lit && !info) {
        std::fprintf(stderr, "decoded a picture whose header was refused\n");
        std::abort();
    }
    if (lit && (lit->Columns > 240 || lit->Rows > 128 || lit->Columns > lit->Info.Width ||
                lit->Rows > lit->Info.Height || lit->Cells.size() != size_t(lit->Columns) * size_t(lit->Rows))) {
        std::fprintf(stderr, "picture larger than asked for\n");
        std::abort();
    }
    return 0;
}
