// links: pw_model
// Opening and saving a large project: 64 screens of 100 objects each, the twelve kinds in turn.
// Budgets: opening under 0.3 s, peak memory of the process under 300 MB (reported as the
// counter peak_MB).
#include "diagram/TextMeasurer.h"
#include "model/DisplayObjects.h"
#include "model/Project.h"
#include "model/ProjectFileFormat.h"
#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

using namespace pw;

namespace {

constexpr int kScreens = 64;
constexpr int kObjectsPerScreen = 100;

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Every dialog the project code shows is recorded: an open or save that warns or asks measured
// something other than the plain road.
FakeDialogs& Dialogs()
{
    static ScopedFakeDialogs scoped;
    return scoped.fake;
}

void FailOnDialogs(benchmark::State& state)
{
    if (!Dialogs().shown.isEmpty())
        state.SkipWithError(
            qPrintable(QStringLiteral("the run showed \"%1\"").arg(Dialogs().shown.first().instruction)));
    Dialogs().clear();
}

// One program instance: its settings and a project.
struct Instance {
    ProjectSettings settings;
    SettingsController controller{settings};
    std::unique_ptr<Project> project;

    explicit Instance(std::shared_ptr<const TextMeasurer> measurer = std::make_shared<FixedTextMeasurer>())
    {
        Dialogs();
        controller.Initialize();
        project = std::make_unique<Project>(controller);
        project->SetTextMeasurer(std::move(measurer));
        settings.GenerateCodeOnSave = false;
    }
};

struct LargeProject {
    QTemporaryDir folder;
    QString path;
    std::unique_ptr<Instance> writer;

    LargeProject()
    {
        qputenv("PANELWRIGHT_DATA_DIR", PW_DATA_DIR);
        qputenv("PANELWRIGHT_USER_DIR", folder.filePath(QStringLiteral("user")).toLocal8Bit());
        path = folder.filePath(QStringLiteral("Large.pnwrt"));
        writer = std::make_unique<Instance>();
        Project& p = *writer->project;
        p.SetProjectFileName(path);
        for (int s = 0; s < kScreens; ++s) {
            p.AddScreen();
            // Names given here: finding free ones object by object is the designer's cost, not
            // what is measured.
            DisplayContext context = *p.displayContext();
            context.UniqueName = nullptr;
            for (int i = 0; i < kObjectsPerScreen; ++i) {
                auto control = CreateDisplayObject(ObjectKind(i % kObjectKindCount), context);
                control->Name = QStringLiteral("Object%1_%2").arg(s).arg(i);
                if (auto* block = dynamic_cast<Block*>(control.get()))
                    block->SetBounds((i % 10) * 12, (i / 10) * 6, block->Width(), block->Height());
                if (auto* object = AsDisplayObject(control.get()); object && i % 7 == 0)
                    object->OnUp = QStringLiteral("Handler%1").arg(i);
                p.CurrentScreen->Diagram->AddControl(std::move(control));
            }
        }
        p.SaveProject(path, false, false);
    }
};

LargeProject& Large()
{
    static LargeProject large;
    return large;
}

void BM_OpenLargeProject(benchmark::State& state)
{
    LargeProject& large = Large();
    Instance reader;
    for (auto _ : state) {
        if (!reader.project->OpenProject(large.path))
            state.SkipWithError("the large project did not open");
    }
    // A quick reader is only worth measuring when it reads everything: a project opened and saved
    // (which fills in the picture sizes) opens and saves again to the same bytes.
    const QString first = large.folder.filePath(QStringLiteral("Resaved.pnwrt"));
    const QString second = large.folder.filePath(QStringLiteral("Resaved2.pnwrt"));
    reader.project->SaveProject(first, false, false);
    if (!reader.project->OpenProject(first))
        state.SkipWithError("the saved project did not open");
    reader.project->SaveProject(second, false, false);
    if (ReadTextFile(second) != ReadTextFile(first))
        state.SkipWithError("the project opened does not save to the bytes it was read from");
    FailOnDialogs(state);
    state.counters["screens"] = double(reader.project->Screens.size());
    state.counters["file_KB"] = double(QFileInfo(large.path).size()) / 1024.0;
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["budget_ms"] = 300;
}
BENCHMARK(BM_OpenLargeProject)->Unit(benchmark::kMillisecond);

// The same with the desktop program's measurer: the object kinds that size themselves by their
// caption measure it with the font when they are made.
void BM_OpenLargeProjectMeasuringFonts(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_project";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Left to the end of the process: taken down by the exit handlers, it crashes.
        new QGuiApplication(argc, argv);
    }
    LargeProject& large = Large();
    Instance reader(std::make_shared<FontMetricsMeasurer>());
    for (auto _ : state) {
        if (!reader.project->OpenProject(large.path))
            state.SkipWithError("the large project did not open");
    }
    FailOnDialogs(state);
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["budget_ms"] = 300;
}
BENCHMARK(BM_OpenLargeProjectMeasuringFonts)->Unit(benchmark::kMillisecond);

// The part of the opening that the component text reader takes: the diagram texts alone.
void BM_ReadLargeProjectDiagramTexts(benchmark::State& state)
{
    const QStringList lines = ReadTextLines(Large().path);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadDiagramTexts(lines));
}
BENCHMARK(BM_ReadLargeProjectDiagramTexts)->Unit(benchmark::kMillisecond);

void BM_SaveLargeProject(benchmark::State& state)
{
    LargeProject& large = Large();
    Project& p = *large.writer->project;
    for (auto _ : state)
        p.SaveProject(large.path, false, false);
    FailOnDialogs(state);
    state.counters["objects"] = double(kScreens * kObjectsPerScreen);
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["budget_ms"] = 100;
}
BENCHMARK(BM_SaveLargeProject)->Unit(benchmark::kMillisecond);

} // namespace
