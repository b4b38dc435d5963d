// links: pw_codegen
// Hostile events code in each language through the one reader of events code and the check of the
// generated program: the routine index, the designer's lookups and its new routine, and the facts
// of the text read as a program file with the check over them. None of them may crash, hang or
// give a line outside the text; the time each takes grows with the text alone (see
// tests/codegen/EventsCodeGrowthTest.cpp).
//
// The first byte chooses the language ("c", "p" or "b", either case; any other byte by its value),
// the rest is the file's text.
#include "EventsCodeReading.h"
#include "SanitizerDefaults.h"

#include <cstdint>

PW_FUZZ_SANITIZER_DEFAULTS

namespace {

int LanguageOf(std::uint8_t first)
{
    switch (first | 0x20) {
    case 'c': return pw::LanguageC;
    case 'p': return pw::LanguagePascal;
    case 'b': return pw::LanguageBasic;
    default: return 1 + first % 3;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray text(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    pw::fuzz::ReadEventsCodeEveryWay(text, LanguageOf(data[0]));
    return 0;
}
