// links: pw_shell Qt6::Test
// What the user waits for in the main window, driven offscreen on the bench project (64 screens of
// 100 objects, the twelve kinds in turn, a code folder generated once): opening until the window is
// idle, Save, Generate Code (with the code panel in sight), adding a screen and placing an object
// at 64 and 400 screens, the window's peak memory with the project opened and generated seven times, and
// the opening at 16, 64 and 256 screens to show that it grows linearly. Every benchmark reports
// its budget (budget_ms, budget_MB) beside its figure; `./build.sh bench` prints them as a table.
#include "designer/DesignerPanel.h"
#include "designer/ObjectPalette.h"
#include "model/DisplayObjects.h"
#include "platform/FakeDialogs.h"
#include "shell/AppFonts.h"
#include "shell/MainWindow.h"
#include "shell/online/OnlineRequest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace pw;

namespace {

constexpr int kObjectsPerScreen = 100;
constexpr int kBenchScreens = 64;
constexpr int kManyScreens = 400;

const ObjectKind kKinds[] = {ObjectKind::Button,      ObjectKind::ButtonRound, ObjectKind::Label,
                             ObjectKind::CircleButton, ObjectKind::Box,        ObjectKind::BoxRound,
                             ObjectKind::Circle,       ObjectKind::Line,       ObjectKind::CheckBox,
                             ObjectKind::RadioButton,  ObjectKind::ProgressBar, ObjectKind::Image};

QTemporaryDir& WorkFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// The screen's objects, named here: finding free names one by one is measured on its own.
void FillScreen(TMyScreen& screen, const DisplayContext& context, int screenIndex)
{
    for (int i = 0; i < kObjectsPerScreen; ++i) {
        auto control = CreateDisplayObject(kKinds[i % 12], context);
        control->Name = QStringLiteral("Object%1_%2").arg(screenIndex).arg(i);
        if (auto* block = dynamic_cast<Block*>(control.get()))
            block->SetBounds((i % 10) * 12, (i / 10) * 6, block->Width(), block->Height());
        if (auto* object = AsDisplayObject(control.get()); object && i % 7 == 0)
            object->OnUp = QStringLiteral("Handler%1_%2").arg(screenIndex).arg(i);
        screen.Diagram->AddControl(std::move(control));
    }
}

// Adds screens of objects straight to the project's list, without the window's views.
void AddFilledScreens(Project& p, int count)
{
    const int first = int(p.Screens.size());
    for (int s = first; s < first + count; ++s) {
        auto screen = std::make_unique<TMyScreen>(p.displayContext());
        screen->Name = QStringLiteral("Screen%1").arg(s + 1);
        screen->Diagram->Name = QStringLiteral("Diagram%1").arg(s + 1);
        screen->Diagram->AddLayer(QStringLiteral("Layer0"));
        FillScreen(*screen, *p.displayContext(), s);
        p.Screens.push_back(std::move(screen));
    }
    if (!p.CurrentScreen && !p.Screens.empty())
        p.CurrentScreen = p.Screens.front().get();
}

// A project file of the given number of screens (made once per name and size).
QString BenchProject(int screens, const QString& stem = QStringLiteral("Bench"))
{
    static std::map<QString, QString> made;
    const QString path = WorkFolder().filePath(QStringLiteral("%1%2.pnwrt").arg(stem).arg(screens));
    if (auto it = made.find(path); it != made.end())
        return it->second;
    ProjectSettings settings;
    SettingsController controller(settings);
    controller.FormCreate();
    controller.SelectComboItem(SettingsController::Combo::BoardCB, QStringLiteral("Custom"));
    controller.SelectComboItem(SettingsController::Combo::CompilerCB, QStringLiteral("quillC PRO for PIC"));
    controller.SelectComboItem(SettingsController::Combo::ControllerCB, QStringLiteral("KS0108"));
    controller.SelectComboItem(SettingsController::Combo::SizeCB, QStringLiteral("240x128"));
    settings.cbGenerateCodeOnSave = false;
    Project project(controller);
    project.SetProjectFileName(path);
    AddFilledScreens(project, screens);
    project.SaveProject(path, false, false);
    made[path] = path;
    return path;
}

// Lets the window finish what the last command posted: layouts, repaints, deferred loads.
void UntilIdle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

struct Window {
    ScopedFakeDialogs dialogs;   // Generate Code's question is answered Cancel
    std::unique_ptr<TfrmMain> main;

    Window()
    {
        main = std::make_unique<TfrmMain>();
        main->resize(1280, 800);
        main->FirstShow({});
        main->settings().cbGenerateCodeOnSave = false;
        main->settings().show_gen_code_cb = false;
        // Generate Code then refreshes the code pages in sight, the user's usual set-up.
        if (QDockWidget* code = main->Dock(QStringLiteral("GENERATED_CODE")))
            code->show();
        UntilIdle();
    }
    ~Window()
    {
        main->project().DiagramModified = false;
        main.reset();
    }
    void Open(const QString& path)
    {
        main->project().DiagramModified = false;
        main->OpenProjectFromOutside(path);
        UntilIdle();
    }
    bool IsOpen(int screens) const { return int(main->project().Screens.size()) == screens; }
};

// A project with its code folder: generated once, so that opening loads the code pages as well.
QString GeneratedBenchProject(Window& w, int screens)
{
    const QString path = BenchProject(screens);
    if (!QDir(w.main->project().OutputFolderOf(path)).exists()) {
        w.Open(path);
        w.main->GenerateCodeClick();
        UntilIdle();
    }
    return path;
}

Window& SharedWindow()
{
    static Window* window = new Window;   // taken down with the process
    return *window;
}

// The code panel waits behind the user code, as the default arrangement has it.
void BM_WindowOpen(benchmark::State& state)
{
    Window& w = SharedWindow();
    const QString path = GeneratedBenchProject(w, kBenchScreens);
    w.main->Dock(QStringLiteral("USER_CODE"))->raise();
    for (auto _ : state)
        w.Open(path);
    if (!w.IsOpen(kBenchScreens))
        state.SkipWithError("the bench project did not open");
    state.counters["budget_ms"] = 300;
}

void BM_WindowSave(benchmark::State& state)
{
    Window& w = SharedWindow();
    w.Open(GeneratedBenchProject(w, kBenchScreens));
    QAction* save = w.main->Action(QStringLiteral("actSaveProject"));
    for (auto _ : state) {
        w.main->project().DiagramModified = true;
        w.main->UpdateActions();
        save->trigger();
        UntilIdle();
    }
    if (w.main->project().DiagramModified)
        state.SkipWithError("the project was not saved");
    state.counters["budget_ms"] = 100;
}

// The code panel in front: its page is refreshed by every run.
void BM_WindowGenerateCode(benchmark::State& state)
{
    Window& w = SharedWindow();
    w.Open(GeneratedBenchProject(w, kBenchScreens));
    w.main->Dock(QStringLiteral("GENERATED_CODE"))->raise();
    UntilIdle();
    for (auto _ : state) {
        w.main->GenerateCodeClick();
        UntilIdle();
    }
    if (w.main->GeneratedCodeViews().isEmpty())
        state.SkipWithError("no code pages after Generate Code");
    state.counters["budget_ms"] = 500;
}

// The bench project as opened (64 screens), or grown to 400 screens in memory (opening such a
// file is measured apart). Adding a screen and placing an object are measured at both sizes: their
// cost must not grow with the project.
Window& WindowWithScreens(int screens)
{
    Window& w = SharedWindow();
    Project& p = w.main->project();
    const QString bench = BenchProject(kBenchScreens);
    if (int(p.Screens.size()) != screens || p.ProjectFileName != bench) {
        w.Open(bench);
        ProjectViews& views = p.views();
        p.SetViews(nullptr);
        AddFilledScreens(p, screens - int(p.Screens.size()));
        p.ApplyDisplayColours();   // as a read gives them: not left to the first added screen
        p.SetViews(&views);
        w.main->Designer()->RefreshFromProject();
        UntilIdle();
    }
    return w;
}

void BM_WindowAddScreen(benchmark::State& state)
{
    const int screens = int(state.range(0));
    Window& w = WindowWithScreens(screens);
    Project& p = w.main->project();
    QAction* add = w.main->Action(QStringLiteral("actNewScreen"));
    for (auto _ : state) {
        add->trigger();
        UntilIdle();
        state.PauseTiming();
        if (int(p.Screens.size()) != screens + 1)
            state.SkipWithError("no screen was added");
        w.main->Designer()->DeleteScreen();
        UntilIdle();
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = 1;
}

void BM_WindowPlaceObject(benchmark::State& state)
{
    const int screens = int(state.range(0));
    Window& w = WindowWithScreens(screens);
    Project& p = w.main->project();
    DesignerPanel* designer = w.main->Designer();
    auto* palette = w.main->findChild<ObjectPalette*>();
    designer->SelectScreenAt(screens - 1);
    UntilIdle();
    QWidget* surface = designer->view()->viewport();
    // A free spot in sight at the surface's zoom, beside the screen's objects.
    const QPoint at = designer->view()->ToWindow(QPointF(150, 100)).toPoint();
    if (!surface->rect().contains(at))
        state.SkipWithError("the place to click is out of sight");
    for (auto _ : state) {
        palette->DiagramButtons1ButtonClicked(QStringLiteral("Button"));
        QTest::mouseClick(surface, Qt::LeftButton, {}, at);
        UntilIdle();
        state.PauseTiming();
        TatDiagram& d = *p.CurrentScreen->Diagram;
        if (d.ControlCount() != kObjectsPerScreen + 1)
            state.SkipWithError("no object was placed");
        d.RemoveControl(d.Control(d.ControlCount() - 1));
        UntilIdle();
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = 1;
}

// The resident peak of the window since the last reset (the kernel's high-water mark).
double PeakMegabytesSinceReset()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void ResetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void BM_WindowPeakMemory(benchmark::State& state)
{
    double peak = 0;
    for (auto _ : state) {
        ResetPeakMemory();
        Window w;
        w.Open(GeneratedBenchProject(w, kBenchScreens));
        for (int i = 0; i < 7; ++i) {
            w.main->GenerateCodeClick();
            UntilIdle();
        }
        peak = std::max(peak, PeakMegabytesSinceReset());
    }
    state.counters["peak_MB"] = peak;
    state.counters["budget_MB"] = 300;
}

// Opening in the window at 16, 64 and 256 screens, each without a code folder: budget 1.2 s at 256,
// in proportion below. Each open starts from a closed project, so that what is measured is the size
// opened, not the size of the project the window held before.
void BM_WindowOpenScaling(benchmark::State& state)
{
    const int screens = int(state.range(0));
    Window& w = SharedWindow();
    const QString path = BenchProject(screens, QStringLiteral("Scale"));
    QAction* close = w.main->Action(QStringLiteral("actCloseProject"));
    for (auto _ : state) {
        state.PauseTiming();
        w.main->project().DiagramModified = false;
        w.main->UpdateActions();   // the idle timer enables Close Project only later
        close->trigger();
        if (!w.main->project().Screens.empty())
            state.SkipWithError("the project was not closed");
        UntilIdle();
        state.ResumeTiming();
        w.Open(path);
    }
    if (!w.IsOpen(screens))
        state.SkipWithError("the project did not open");
    state.counters["budget_ms"] = 1200.0 * screens / 256;
}

} // namespace

// The memory first, before the other benchmarks have grown the process.
BENCHMARK(BM_WindowPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WindowOpen)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WindowSave)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WindowGenerateCode)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WindowOpenScaling)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WindowAddScreen)->Arg(kBenchScreens)->Arg(kManyScreens)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WindowPlaceObject)->Arg(kBenchScreens)->Arg(kManyScreens)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    // The offscreen platform reports every window call it cannot honour; the table is what counts.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && !message.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("PANELWRIGHT_DATA_DIR"))
        qputenv("PANELWRIGHT_DATA_DIR", PW_DATA_DIR);
    // The window's own user folder: no layouts or settings of a real user.
    qputenv("PANELWRIGHT_USER_DIR", WorkFolder().filePath(QStringLiteral("user")).toLocal8Bit());
    QDir().mkpath(WorkFolder().filePath(QStringLiteral("user")));
    // A bench never goes online: an update check it starts finds no network at once.
    pw::SetTestLoopbackOnly(true);
    QApplication app(argc, argv);
    pw::RegisterBundledFonts();   // as the program does at start-up: the default face is one of them
    return pw::bench::RunBenchmarks(argc, argv);
}
