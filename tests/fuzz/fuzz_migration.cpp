// links: pw_model
// The migration of older project versions from any bytes: it ends with one of its results (never
// a crash); a failed migration leaves the lines as they were, a successful one gives a file of the
// current version that has nothing left to migrate.
#include "FuzzSupport.h"
#include "diagram/TextMeasurer.h"
#include "model/files/ProjectFileFormat.h"
#include "model/files/ProjectMigration.h"
#include "model/settings/ProgramSettings.h"
#include "platform/TextFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace pw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ProgramSettings settings;
    static const auto context = [] { return std::shared_ptr<const DisplayContext>(fuzz::FixedMeasureContext()); }();
    const QStringList input = DecodeTextLines(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    MigrationInputs inputs;
    inputs.context = context;
    inputs.settings = &settings;
    QStringList lines = input;
    const int result = MigrateProjectLines(lines, inputs);
    if (result < -1 || result > 3) {
        std::fprintf(stderr, "migration: unknown result %d\n", result);
        std::abort();
    }
    if (result != kMigrationDone && lines != input) {
        std::fprintf(stderr, "migration: a failed migration changed the lines\n");
        std::abort();
    }
    if (result == kMigrationDone && ProjectFileVersion(input) < kProjectFileVersion) {
        if (ProjectFileVersion(lines) != kProjectFileVersion) {
            std::fprintf(stderr, "migration: the migrated file is not of the current version\n");
            std::abort();
        }
        QStringList again = lines;
        if (MigrateProjectLines(again, inputs) != kMigrationDone || again != lines) {
            std::fprintf(stderr, "migration: a migrated file was migrated again\n");
            std::abort();
        }
    }
    return 0;
}
