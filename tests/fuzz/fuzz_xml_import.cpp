// links: pw_model
// The conversion of pre-2.0 XML projects from any bytes: it either refuses with a FileError or
// gives a project text of the current version whose screen count names as many diagram texts as
// it holds.
#include "FuzzFolder.h"
#include "FuzzSupport.h"
#include "diagram/TextMeasurer.h"
#include "model/files/ProjectFileFormat.h"
#include "model/files/XmlProjectImport.h"
#include "platform/FakeDialogs.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace pw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScopedFakeDialogs dialogs;
    static const QTemporaryDir folder(fuzz::TemporaryFolderTemplate());
    static const auto context = [] { return std::shared_ptr<const DisplayContext>(fuzz::FixedMeasureContext()); }();
    dialogs.fake.clear();
    QStringList lines;
    try {
        lines = ConvertXmlProjectLines(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                       folder.filePath(QStringLiteral("fuzz.pnwrt")), context);
    } catch (const FileError&) {
        return 0;
    }
    if (ProjectFileVersion(lines) != kProjectFileVersion || lines.last() != QLatin1String("PROJECT_INFO_END")) {
        std::fprintf(stderr, "xml import: the text is not a current project\n");
        std::abort();
    }
    try {
        if (int(ReadDiagramTexts(lines, TextSizeLimit::Unlimited).size()) != ScreenCountOf(lines)) {
            std::fprintf(stderr, "xml import: the screen count differs from the diagram texts\n");
            std::abort();
        }
    } catch (const FileError& e) {
        std::fprintf(stderr, "xml import: a diagram text does not read back: %s\n", qPrintable(e.message()));
        std::abort();
    }
    return 0;
}
