// links: pw_model
// Diagram text of any kind, read with the twelve object kinds registered: either a FileError or a
// diagram that writes, reads back and writes the same bytes.
#include "diagram/DiagramText.h"
#include "model/DisplayObjects.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace pw;

namespace {

[[noreturn]] void Mismatch(const char* what, const QString& text)
{
    std::fprintf(stderr, "diagram text round trip: %s\n%s\n", what, text.toLatin1().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto context = [] {
        RegisterObjectKinds();
        auto c = std::make_shared<DisplayContext>();
        c->Measurer = std::make_shared<FixedTextMeasurer>();   // the replay has no GUI application
        return c;
    }();
    const QString input = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    Diagram diagram;
    try {
        ReadDiagramText(input, diagram, context.get());
    } catch (const FileError&) {
        return 0;
    }
    const QString written = WriteDiagramText(diagram);
    Diagram again;
    try {
        ReadDiagramText(written, again, context.get());
    } catch (const FileError& e) {
        Mismatch(e.what(), written);
    }
    if (WriteDiagramText(again) != written)
        Mismatch("second write differs", written);
    return 0;
}
