// links: pw_model
// Diagram text of any kind, read with the twelve object kinds registered: either a FileError or a
// diagram that writes, reads back and writes the same bytes.
#include "FuzzSupport.h"
#include "diagram/DiagramText.h"
#include "model/objects/DisplayObjects.h"

#include <cstdint>

using namespace pw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto context = [] {
        RegisterObjectKinds();
        return fuzz::FixedMeasureContext();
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
        fuzz::Fail("diagram text round trip", e.what(), written);
    }
    if (WriteDiagramText(again) != written)
        fuzz::Fail("diagram text round trip", "second write differs", written);
    return 0;
}
