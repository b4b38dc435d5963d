// links: pw_model
// The project reader from any bytes: the file is opened as a project (every version read as the
// current one, so that the readers see all of it) and is either refused cleanly or read whole;
// a project that was read has as many screens as its file names and writes its file again.
#include "FuzzFolder.h"
#include "SanitizerDefaults.h"
#include "../model/AcceptingMigration.h"
#include "diagram/TextMeasurer.h"
#include "model/Project.h"
#include "model/files/ProjectFileFormat.h"
#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace pw;

PW_FUZZ_SANITIZER_DEFAULTS

namespace {

struct Reader {
    ScopedFakeDialogs dialogs;
    QTemporaryDir folder{fuzz::TemporaryFolderTemplate()};
    ProgramSettings settings;
    SettingsController controller{settings};
    test::AcceptingMigration migration;
    std::unique_ptr<Project> project;

    Reader()
    {
        controller.Initialize();
        project = std::make_unique<Project>(controller.settings());
        controller.SetProject(project.get());
        project->files().SetMigration(&migration);
        project->SetTextMeasurer(std::make_shared<FixedTextMeasurer>());
    }
};

Reader& TheReader()
{
    static Reader reader;
    return reader;
}

} // namespace

// Larger inputs explore nothing that a small one does not, and slow every run: what a project
// holds is seeded one feature a file, each a few kilobytes.
constexpr size_t kMaxInputBytes = 8 * 1024;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInputBytes)
        return 0;
    Reader& r = TheReader();
    r.dialogs.fake.clear();
    const QString path = r.folder.filePath(QStringLiteral("fuzz.pnwrt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    Project& p = *r.project;
    if (!p.files().OpenProject(path)) {
        if (p.IsProjectOpen() || !p.Screens().empty()) {
            std::fprintf(stderr, "project reader: a refused file left a project open\n");
            std::abort();
        }
        return 0;
    }
    const QStringList stored =
        SplitLines(DecodeCp1252(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    if (ScreenCountOf(stored) != int(p.Screens().size()) || !p.CurrentScreen()) {
        std::fprintf(stderr, "project reader: the screens read differ from the file's screen count\n");
        std::abort();
    }
    const QStringList written =
        ProjectFileLines(p.ScreenList(), p.CurrentScreen()->Name, p.target(), p.ExternalResources());
    if (ScreenCountOf(written) != int(p.Screens().size())) {
        std::fprintf(stderr, "project reader: the written file names another screen count\n");
        std::abort();
    }
    p.CloseProject();
    return 0;
}
