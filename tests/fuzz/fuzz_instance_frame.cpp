// links: pw_shell
// Bytes arriving on the single-instance socket, in pieces of any size: the frame reader takes no
// more than the frame in hand needs, stops at a header that announces too much, gives back exactly
// the bytes it took as whole frames, and every whole frame is answered 0 or 1.
#include "shell/SingleInstance.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace pw;

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the size of the pieces the rest arrives in; 0 sends it all at once.
    const qsizetype piece = data[0] == 0 ? qsizetype(size) : qsizetype(data[0]);
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);

    FrameReader reader;
    QByteArray frameBytes; // what the reader took for the frame in hand
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        const QByteArrayView chunk = bytes.sliced(offset, std::min(piece, bytes.size() - offset));
        qsizetype used = 0;
        while (used < chunk.size()) {
            const qsizetype offered = chunk.size() - used;
            const qsizetype taken = reader.Append(chunk.sliced(used));
            if (taken > offered || (taken < offered && !reader.Whole() && !reader.TooLong()))
                Fail("the reader took other than what the frame needs");
            if (reader.Missing() != 0 && (reader.Whole() || reader.TooLong()))
                Fail("a whole or refused frame that asks for more");
            frameBytes += chunk.sliced(used, taken).toByteArray();
            used += taken;
            if (reader.TooLong())
                return 0; // the connection is closed here
            if (!reader.Whole())
                continue;
            const InstanceFrame frame = reader.Take();
            if (frame.data.size() > qsizetype(kMaxCopyDataLength))
                Fail("a frame larger than allowed");
            if (BuildFrame(frame.message, frame.dataNumber, frame.data) != frameBytes)
                Fail("the frame does not match the bytes taken for it");
            frameBytes.clear();
            const FrameReply reply = ReplyTo(frame);
            if (reply.answer > 1)
                Fail("an answer other than 0 or 1");
            if (!reply.projectPath.isEmpty() &&
                (reply.answer != 1 || !reply.projectPath.endsWith(QStringLiteral(".pnwrt"))))
                Fail("a project taken from a refused hand-over or of another kind");
        }
        offset += chunk.size();
    }
    return 0;
}
