// links: pw_model
// Opening and saving a large project: 64 screens of 100 objects each, the twelve kinds in turn.
// Budgets: opening under 0.3 s, peak memory of the process under 300 MB (reported as the
// counter peak_MB). And a project whose one property is about as large as the file, written on
// one line or continued over many as the program writes it, opened in a process of its own:
// its peak under three times the file.
#include "diagram/TextMeasurer.h"
#include "model/objects/DisplayObjects.h"
#include "model/Project.h"
#include "model/files/ProjectFileFormat.h"
#include "platform/FakeDialogs.h"
#include "platform/TextFile.h"

#include "BenchRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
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
    ProgramSettings settings;
    SettingsController controller{settings};
    std::unique_ptr<Project> project;

    explicit Instance(std::shared_ptr<const TextMeasurer> measurer = std::make_shared<FixedTextMeasurer>())
    {
        Dialogs();
        controller.Initialize();
        project = std::make_unique<Project>(controller.settings());
        controller.SetProject(project.get());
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
                p.CurrentScreen()->Diagram->AddControl(std::move(control));
            }
        }
        p.files().SaveProject(path, false, false);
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
        if (!reader.project->files().OpenProject(large.path))
            state.SkipWithError("the large project did not open");
    }
    // A quick reader is only worth measuring when it reads everything: a project opened and saved
    // (which fills in the picture sizes) opens and saves again to the same bytes.
    const QString first = large.folder.filePath(QStringLiteral("Resaved.pnwrt"));
    const QString second = large.folder.filePath(QStringLiteral("Resaved2.pnwrt"));
    reader.project->files().SaveProject(first, false, false);
    if (!reader.project->files().OpenProject(first))
        state.SkipWithError("the saved project did not open");
    reader.project->files().SaveProject(second, false, false);
    if (ReadTextFile(second) != ReadTextFile(first))
        state.SkipWithError("the project opened does not save to the bytes it was read from");
    FailOnDialogs(state);
    state.counters["screens"] = double(reader.project->Screens().size());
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
        if (!reader.project->files().OpenProject(large.path))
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
        p.files().SaveProject(large.path, false, false);
    FailOnDialogs(state);
    state.counters["objects"] = double(kScreens * kObjectsPerScreen);
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["budget_ms"] = 100;
}
BENCHMARK(BM_SaveLargeProject)->Unit(benchmark::kMillisecond);

// The large-property files: a one-screen project whose button's hint holds this many characters.
constexpr qsizetype kLargePropertyChars = qsizetype(128) << 20;

struct LargePropertyFiles {
    QTemporaryDir folder;
    QString oneLine, continued;

    LargePropertyFiles()
    {
        qputenv("PANELWRIGHT_DATA_DIR", PW_DATA_DIR);
        qputenv("PANELWRIGHT_USER_DIR", folder.filePath(QStringLiteral("user")).toLocal8Bit());
        const QString small = folder.filePath(QStringLiteral("Small.pnwrt"));
        {
            Instance writer;
            Project& p = *writer.project;
            p.SetProjectFileName(small);
            p.AddScreen();
            DisplayContext context = *p.displayContext();
            auto button = CreateDisplayObject(ObjectKind::Button, context);
            button->Hint = QStringLiteral("LARGE");
            p.CurrentScreen()->Diagram->AddControl(std::move(button));
            p.files().SaveProject(small, false, false);
        }
        const QByteArray bytes = ReadFileBytes(small);
        const qsizetype at = bytes.indexOf("'LARGE'");
        const QByteArray run(kLargePropertyChars, 'h');
        QByteArray lines;
        for (qsizetype i = 0; i < kLargePropertyChars; i += 64)
            lines += "\r\n      '" + run.mid(i, 64) + (i + 64 < kLargePropertyChars ? "' +" : "'");
        oneLine = folder.filePath(QStringLiteral("OneLine.pnwrt"));
        continued = folder.filePath(QStringLiteral("Continued.pnwrt"));
        WriteFileBytes(oneLine, bytes.left(at) + '\'' + run + '\'' + bytes.mid(at + 7));
        WriteFileBytes(continued, bytes.left(at) + lines + bytes.mid(at + 7));
    }
};

LargePropertyFiles& LargeProperty()
{
    static LargePropertyFiles files;
    return files;
}

// The child process: opens the project and prints its peak memory (KiB) and the opening's time
// (ms), or fails.
int OpenAndReportPeak(const char* path)
{
    Instance reader;
    QElapsedTimer timer;
    timer.start();
    const bool opened = reader.project->files().OpenProject(QString::fromLocal8Bit(path));
    const qint64 elapsed = timer.elapsed();
    const auto* button = opened ? reader.project->Screens().front()->Diagram->Control(0) : nullptr;
    if (!button || button->Hint.size() != kLargePropertyChars || !Dialogs().shown.isEmpty())
        return 1;
    // The peak of this program's own memory (the process's maximum of getrusage would count the
    // bench program that started it as well).
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            std::printf("%s %lld\n", line.mid(6).trimmed().split(' ').value(0).constData(),
                        static_cast<long long>(elapsed));
    return 0;
}

void OpenLargeProperty(benchmark::State& state, const QString& path)
{
    double peak = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                    {QStringLiteral("--open-and-report-peak"), path});
        const QList<QByteArray> figures = child.waitForFinished(-1) && child.exitCode() == 0
                                              ? child.readAllStandardOutput().split(' ')
                                              : QList<QByteArray>{};
        if (figures.size() != 2) {
            state.SkipWithError("the large-property project did not open");
            return;
        }
        peak = std::max(peak, figures[0].trimmed().toDouble() / 1024.0);
        state.SetIterationTime(figures[1].trimmed().toDouble() / 1000.0);
    }
    const double fileMB = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["file_MB"] = fileMB;
    state.counters["peak_MB"] = peak;
    state.counters["budget_MB"] = 3 * fileMB;
}

void BM_OpenLargePropertyOneLine(benchmark::State& state)
{
    OpenLargeProperty(state, LargeProperty().oneLine);
}
BENCHMARK(BM_OpenLargePropertyOneLine)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_OpenLargePropertyContinued(benchmark::State& state)
{
    OpenLargeProperty(state, LargeProperty().continued);
}
BENCHMARK(BM_OpenLargePropertyContinued)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--open-and-report-peak") == 0)
        return OpenAndReportPeak(argv[2]);
    return pw::bench::RunBenchmarks(argc, argv);
}
