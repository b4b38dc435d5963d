// links: pw_codegen
// Hostile events code in each language through the one reader of events code and the check of the
// generated program: the routine index, the designer's lookups and its new routine, and the facts
// of the text read as a program file with the check over them. None of them may crash, hang or
// give a line outside the text; the time each takes grows with the text alone (see
// tests/codegen/EventsCodeGrowthTest.cpp).
//
// The first byte chooses the language ("c", "p" or "b", either case; any other byte by its value),
// the rest is the file's text. A text that holds the byte 0x1E (which no source holds) is a
// pattern that reaches depth: the pieces it divides are taken in turn as they stand and repeated a
// million times, so that "#if \x1E(\x1E1\x1E)\x1E" is an "#if" of a million nested parentheses.
#include "EventsCodeReading.h"
#include "SanitizerDefaults.h"

#include <algorithm>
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

// The text a pattern stands for: its odd pieces repeated a million times, at most 32 MB in all.
QByteArray Expanded(const QByteArray& pattern)
{
    const QList<QByteArray> pieces = pattern.split('\x1e');
    qsizetype repeated = 0;
    for (qsizetype i = 1; i < pieces.size(); i += 2)
        repeated += pieces[i].size();
    const qsizetype times = std::min<qsizetype>(1000000, (qsizetype(32) << 20) / std::max<qsizetype>(1, repeated));
    QByteArray text;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        text += i % 2 ? pieces[i].repeated(times) : pieces[i];
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    QByteArray text(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    if (text.contains('\x1e'))
        text = Expanded(text);
    pw::fuzz::ReadEventsCodeEveryWay(text, LanguageOf(data[0]));
    return 0;
}
