// links: pw_platform
// Settings files from any bytes (Settings.ini, docking.ini, colour schemes, the registry emulation):
// the reader takes every input; what it read writes, reads back to the same lines and writes the
// same bytes; every value can be asked for as text, number and Boolean; a value the program
// writes reads back as written, after a save and a load too.
#include "SanitizerDefaults.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace pw;

PW_FUZZ_SANITIZER_DEFAULTS

namespace {

[[noreturn]] void Mismatch(const char* what, const QStringList& lines)
{
    std::fprintf(stderr, "INI round trip: %s\n%s\n", what, JoinLines(lines).toLatin1().constData());
    std::abort();
}

IniFile Parse(const QStringList& lines)
{
    IniFile ini;
    ini.FromLines(lines);
    return ini;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const IniFile first = Parse(SplitLines(DecodeCp1252(bytes)));

    const QStringList written = first.ToLines();
    IniFile second = Parse(SplitLines(JoinLines(written)));
    if (second.ToLines() != written)
        Mismatch("second write differs", written);
    if (second.Sections() != first.Sections())
        Mismatch("sections differ", written);

    for (const QString& section : first.Sections()) {
        for (const QString& key : first.Keys(section)) {
            if (second.ReadString(section, key) != first.ReadString(section, key) || !first.ValueExists(section, key))
                Mismatch("value differs", written);
            first.ReadInteger(section, key, 0);
            first.ReadBool(section, key, false);
        }
    }

    // The input's first line as a value the program writes: it comes back as written (line breaks
    // cannot occur in it; blanks around it are not kept by the file).
    const QString value = written.value(0).trimmed();
    const QString section = second.Sections().value(0, QStringLiteral("Fuzz"));
    second.WriteString(section, QStringLiteral("FuzzValue"), value);
    second.WriteInteger(section, QStringLiteral("FuzzNumber"), int(size) - 1000);
    second.WriteBool(section, QStringLiteral("FuzzFlag"), size % 2 == 1);
    const IniFile third = Parse(SplitLines(JoinLines(second.ToLines())));
    if (third.ReadString(section, QStringLiteral("FuzzValue")) != value ||
        third.ReadInteger(section, QStringLiteral("FuzzNumber"), 0) != int(size) - 1000 ||
        third.ReadBool(section, QStringLiteral("FuzzFlag"), size % 2 == 0) != (size % 2 == 1))
        Mismatch("written value differs", second.ToLines());

    second.DeleteKey(section, QStringLiteral("FuzzValue"));
    if (second.ValueExists(section, QStringLiteral("FuzzValue")))
        Mismatch("deleted key remains", second.ToLines());
    second.EraseSection(section);
    if (second.SectionExists(section))
        Mismatch("erased section remains", second.ToLines());
    return 0;
}
