// links: pw_platform
// Component text from any bytes: the reader either gives a tree or a ComponentTextError (never
// a crash), and a tree that was read writes, reads back to the same tree and writes the same bytes.
#include "platform/ComponentText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace pw;

namespace {

[[noreturn]] void Mismatch(const char* what, const QString& text)
{
    std::fprintf(stderr, "component text round trip: %s\n%s\n", what, text.toLatin1().constData());
    std::abort();
}

QString WriteAll(const std::vector<ComponentObject>& objects)
{
    QString text;
    for (const ComponentObject& o : objects)
        text += WriteComponentText(o);
    return text;
}

// Bytes 0x80..0x9F in quotes are C1 control characters when the input is taken as Latin-1; most
// of them have no 8-bit code, so their value comes back as the code page's character.
bool HasC1Characters(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        if (data[i] >= 0x80 && data[i] < 0xA0)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<ComponentObject> first;
    try {
        first = ReadComponentTexts(input);
    } catch (const ComponentTextError&) {
        return 0;
    }
    // The single-object reader agrees with the multi-object one.
    try {
        const ComponentObject one = ReadComponentText(input);
        if (first.size() != 1 || !(one == first[0]))
            Mismatch("single-object reader differs", input);
    } catch (const ComponentTextError&) {
        if (first.size() == 1)
            Mismatch("single-object reader fails", input);
    }

    const QString written = WriteAll(first);
    std::vector<ComponentObject> second;
    try {
        second = ReadComponentTexts(written);
    } catch (const ComponentTextError& e) {
        Mismatch(e.what(), written);
    }
    if (!HasC1Characters(data, size) && second != first)
        Mismatch("tree changed", written);
    if (WriteAll(second) != written)
        Mismatch("second write differs", written);
    return 0;
}
