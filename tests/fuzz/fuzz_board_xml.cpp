// links: pw_model
// Board definitions, the controllers file and boards imported from project files, from any
// bytes: reading gives a board or a FileError (never a crash), and an import either refuses with
// a FileError or writes a board file that reads back.
#include "FuzzFolder.h"
#include "SanitizerDefaults.h"
#include "model/settings/Boards.h"
#include "platform/TextFile.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace pw;

PW_FUZZ_SANITIZER_DEFAULTS

namespace {

// Imported boards are written into the user folder: a temporary one for the whole run.
const QTemporaryDir& UserFolder()
{
    static const QTemporaryDir dir = [] {
        QTemporaryDir d(fuzz::TemporaryFolderTemplate());
        qputenv("PANELWRIGHT_USER_DIR", d.path().toLocal8Bit());
        return d;
    }();
    return dir;
}

} // namespace

// Board files are a few kilobytes; larger inputs only slow every run (the nesting limit is reached
// within a few hundred bytes).
constexpr size_t kMaxInputBytes = 8 * 1024;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInputBytes)
        return 0;
    (void)UserFolder();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const QDomDocument doc = ParseXmlDocument(bytes, QStringLiteral("input"));
        try {
            const auto board = ReadBoardDocument(doc, QStringLiteral("Fuzz"), QStringLiteral("input"));
            if (board->SelectedExtMem < -1 || board->SelectedExtMem >= static_cast<int>(board->ExtMems.size()))
                std::abort();
        } catch (const FileError&) {
        }
        ReadControllersDocument(doc);
    } catch (const FileError&) {
    }

    // The same bytes as a project file whose board is imported.
    try {
        const QString path = WriteImportedBoardDefinition(SplitLines(DecodeCp1252(bytes)), QStringLiteral("Fuzz"));
        try {
            ReadBoardFile(path);
        } catch (const FileError& error) {
            std::fprintf(stderr, "imported board does not read back: %s\n", error.message().toLocal8Bit().constData());
            std::abort();
        }
    } catch (const FileError&) {
    }
    return 0;
}
