// links: pw_shell Qt6::Test
// What the user waits for in the main window, driven offscreen on the bench project (screens of
// 100 objects, the twelve kinds in turn, a code folder generated once), each until the window is
// idle: the program started with the project (shown, docks laid out, first paint; a bare start
// beside it as the reference), Save, Generate Code (with the code panel in sight), each at 16, 64
// and 256 screens to show that they grow linearly; Select All on 25, 100 and 400 objects; adding a
// screen and placing an object at 64 and 400 screens; the window's peak memory with the project
// opened and generated seven times. Every benchmark with a budget reports it (budget_ms,
// budget_MB) beside its figure; `./build.sh bench` prints them as a table.
#include "designer/DesignerPanel.h"
#include "designer/ObjectPalette.h"
#include "model/DisplayObjects.h"
#include "platform/FakeDialogs.h"
#include "shell/AppFonts.h"
#include "shell/CodePanels.h"
#include "shell/HandOver.h"
#include "shell/CompileCommands.h"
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

const ObjectKind kKinds[] = {ObjectKind::Button,       ObjectKind::ButtonRound, ObjectKind::Label,
                             ObjectKind::CircleButton, ObjectKind::Box,         ObjectKind::BoxRound,
                             ObjectKind::Circle,       ObjectKind::Line,        ObjectKind::CheckBox,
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

// Adds screens of objects straight to the project's list, unheard by the window's panels.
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
    controller.Initialize();
    controller.SelectComboItem(SettingsField::Board, QStringLiteral("Custom"));
    controller.SelectComboItem(SettingsField::Compiler, QStringLiteral("quillC PRO for PIC"));
    controller.SelectComboItem(SettingsField::Controller, QStringLiteral("KS0108"));
    controller.SelectComboItem(SettingsField::DisplaySize, QStringLiteral("240x128"));
    settings.GenerateCodeOnSave = false;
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
    std::unique_ptr<MainWindow> main;

    // A window made but not shown yet, or (shown) shown and idle on the welcome page.
    explicit Window(bool shown = true)
    {
        main = std::make_unique<MainWindow>();
        main->resize(1280, 800);
        main->settings().GenerateCodeOnSave = false;
        main->settings().QuietCodeGeneration = false;
        if (shown)
            Show({});
    }
    ~Window()
    {
        main->project().DiagramModified = false;
        main.reset();
    }
    // Shows the window as the program starts it (with the projects of its command line) and waits
    // until it is idle: the docks laid out and the first paint of what is in sight done.
    void Show(const QStringList& projects)
    {
        main->FirstShow(projects);
        // Generate Code then refreshes the code pages in sight, the user's usual set-up.
        if (QDockWidget* code = main->frame().Dock(QStringLiteral("GENERATED_CODE")))
            code->show();
        UntilIdle();
    }
    void Open(const QString& path)
    {
        main->project().DiagramModified = false;
        main->handOver().OpenProjectFromOutside(path);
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
        w.main->compile().GenerateCode();
        UntilIdle();
    }
    return path;
}

Window& SharedWindow()
{
    static Window* window = new Window; // taken down with the process
    return *window;
}

// The reference for the opening: the window made, shown and idle on its welcome page.
void BM_WindowStart(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Window>(false);
        state.ResumeTiming();
        w->Show({});
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

// The timed part of the opening below (valgrind --tool=callgrind --toggle-collect='*ShowWithProject*').
[[gnu::noinline]] void ShowWithProject(Window& w, const QString& path)
{
    w.Show({path});
}

// The program started with the project (and its code folder) on its command line, until the window
// is idle: shown, its docks laid out, the screen and the code pages in sight painted. The code
// panel waits behind the user code, as the default arrangement has it. Budget 300 ms at 64 screens,
// in proportion at the other sizes.
void BM_WindowOpen(benchmark::State& state)
{
    const int screens = int(state.range(0));
    const QString path = GeneratedBenchProject(SharedWindow(), screens);
    SharedWindow().main->windowActions().Action(QStringLiteral("actCloseProject"))->trigger();
    bool opened = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Window>(false);
        w->main->frame().Dock(QStringLiteral("USER_CODE"))->raise();
        state.ResumeTiming();
        ShowWithProject(*w, path);
        state.PauseTiming();
        opened = opened && w->IsOpen(screens);
        w.reset();
        state.ResumeTiming();
    }
    if (!opened)
        state.SkipWithError("the bench project did not open");
    state.counters["budget_ms"] = 300.0 * screens / kBenchScreens;
}

// The timed parts of Save and Generate Code, apart so that a profiler can count them alone
// (valgrind --tool=callgrind --toggle-collect='*SaveUntilIdle*').
[[gnu::noinline]] void SaveUntilIdle(QAction* save)
{
    save->trigger();
    UntilIdle();
}

[[gnu::noinline]] void GenerateCodeUntilIdle(MainWindow& main)
{
    main.compile().GenerateCode();
    UntilIdle();
}

// Save with the code folder there and the code panel in sight, until the window is idle, with
// "generate on save" off or on. Budget 100 ms at 64 screens (300 ms generating), in proportion
// at the other sizes.
void WindowSave(benchmark::State& state, bool generating)
{
    const int screens = int(state.range(0));
    Window& w = SharedWindow();
    w.Open(GeneratedBenchProject(w, screens));
    w.main->frame().Dock(QStringLiteral("GENERATED_CODE"))->raise();
    UntilIdle();
    w.main->settings().GenerateCodeOnSave = generating;
    QAction* save = w.main->windowActions().Action(QStringLiteral("actSaveProject"));
    for (auto _ : state) {
        w.main->project().DiagramModified = true;
        w.main->windowActions().UpdateActions();
        SaveUntilIdle(save);
    }
    w.main->settings().GenerateCodeOnSave = false;
    if (w.main->project().DiagramModified)
        state.SkipWithError("the project was not saved");
    state.counters["budget_ms"] = (generating ? 300.0 : 100.0) * screens / kBenchScreens;
}

void BM_WindowSave(benchmark::State& state)
{
    WindowSave(state, false);
}

void BM_WindowSaveGenerating(benchmark::State& state)
{
    WindowSave(state, true);
}

// The code panel in front: its page is refreshed by every run. Budget 500 ms at 64 screens, in
// proportion at the other sizes.
void BM_WindowGenerateCode(benchmark::State& state)
{
    const int screens = int(state.range(0));
    Window& w = SharedWindow();
    w.Open(GeneratedBenchProject(w, screens));
    w.main->frame().Dock(QStringLiteral("GENERATED_CODE"))->raise();
    UntilIdle();
    for (auto _ : state)
        GenerateCodeUntilIdle(*w.main);
    if (w.main->codePanels().GeneratedCodeViews().isEmpty())
        state.SkipWithError("no code pages after Generate Code");
    state.counters["budget_ms"] = 500.0 * screens / kBenchScreens;
}

// The bench project as opened (64 screens), or grown to 400 screens in memory (opening such a
// file is measured apart). Adding a screen and placing an object are measured at both sizes: their
// cost must not grow with the project. Budget 4 ms each (a quarter of a frame), not 1 ms: most of
// what they cost is the window's own layout and paint. Counted in instructions at 64 screens
// (callgrind on AddScreenUntilIdle and PlaceObjectUntilIdle below), adding a screen (about 14
// million) spends some 30 % in the command: the panels taking the new current screen (the layer
// grid, the inspector, the status bar) and the free names of the screen edited last read again.
// The rest is the toolkit's after it: the main window laid out again (about a quarter; the status
// bar's count and the screen tab bar change their size hints and every dock is measured again),
// the screen tab bar painted (a fifth) and the other widgets that changed painted. The free
// screen names (a tenth) read the screens' names again: over the ten iterations every screen of the
// project about twice.
// Placing an object (about 17 million, leaving out the first placing after opening, which reads
// every screen's names once) spends nearly half repainting the surface where the object lands: on
// this crowded screen that is two thirds of its objects, as they all overlap there (only the
// controls reaching into a repainted area are painted), a quarter on the undo snapshot of the
// screen, a tenth refilling the inspector (its rows are rebuilt, as the bench empties it by
// taking the object away), and a twentieth painting its rows: most are shown again from the
// pictures the grid keeps, and only the rows whose values changed (the name, the selected row)
// are painted. The rest is the docks' layout and the selection.
Window& WindowWithScreens(int screens)
{
    Window& w = SharedWindow();
    Project& p = w.main->project();
    const QString bench = BenchProject(kBenchScreens);
    if (int(p.Screens.size()) != screens || p.ProjectFileName != bench) {
        w.Open(bench);
        {
            const QSignalBlocker quiet(p);
            AddFilledScreens(p, screens - int(p.Screens.size()));
            p.ApplyDisplayColours(); // as a read gives them: not left to the first added screen
        }
        w.main->Designer()->RefreshFromProject();
        UntilIdle();
    }
    return w;
}

// The timed parts of the two benchmarks below, apart so that a profiler can count them alone
// (valgrind --tool=callgrind --toggle-collect='*AddScreenUntilIdle*').
[[gnu::noinline]] void AddScreenUntilIdle(QAction* add)
{
    add->trigger();
    UntilIdle();
}

[[gnu::noinline]] void PlaceObjectUntilIdle(ObjectPalette* palette, QWidget* surface, QPoint at)
{
    palette->KindButtonClicked(QStringLiteral("Button"));
    QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    UntilIdle();
}

void BM_WindowAddScreen(benchmark::State& state)
{
    const int screens = int(state.range(0));
    Window& w = WindowWithScreens(screens);
    Project& p = w.main->project();
    QAction* add = w.main->windowActions().Action(QStringLiteral("actNewScreen"));
    // The actions follow a project just opened at the window's next idle tick (within 400 ms).
    w.main->windowActions().UpdateActions();
    for (auto _ : state) {
        AddScreenUntilIdle(add);
        state.PauseTiming();
        if (int(p.Screens.size()) != screens + 1) {
            state.SkipWithError("no screen was added");
            break;
        }
        w.main->Designer()->DeleteScreen();
        UntilIdle();
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = 4;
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
        PlaceObjectUntilIdle(palette, surface, at);
        state.PauseTiming();
        TatDiagram& d = *p.CurrentScreen->Diagram;
        if (d.ControlCount() != kObjectsPerScreen + 1) {
            state.SkipWithError("no object was placed");
            break;
        }
        d.RemoveControl(d.Control(d.ControlCount() - 1));
        UntilIdle();
        state.ResumeTiming();
    }
    state.counters["budget_ms"] = 4;
}

// Select All (the Edit menu's command) on the bench project's last screen, filled to the given
// number of objects, with the layer list, the inspector and the status bar in sight, until the
// window is idle. Budget one frame (16 ms) at 100 objects, in proportion at the other counts.
void BM_WindowSelectAll(benchmark::State& state)
{
    const int objects = int(state.range(0));
    Window& w = WindowWithScreens(kBenchScreens);
    Project& p = w.main->project();
    w.main->Designer()->SelectScreenAt(kBenchScreens - 1);
    TatDiagram& d = *p.CurrentScreen->Diagram;
    while (d.ControlCount() > objects)
        d.RemoveControl(d.Control(d.ControlCount() - 1));
    for (int i = d.ControlCount(); i < objects; ++i) {
        auto control = CreateDisplayObject(kKinds[i % 12], *p.displayContext());
        control->Name = QStringLiteral("Extra%1").arg(i);
        d.AddControl(std::move(control));
    }
    d.UnselectAll();
    UntilIdle();
    QAction* selectAll = w.main->windowActions().Action(QStringLiteral("actSelectAll"));
    for (auto _ : state) {
        w.main->windowActions().UpdateActions();
        selectAll->trigger();
        UntilIdle();
        state.PauseTiming();
        if (d.SelectedCount() != objects) {
            state.SkipWithError("not every object was selected");
            break;
        }
        d.UnselectAll();
        UntilIdle();
        state.ResumeTiming();
    }
    // The screen taken back to the bench project's size for the benchmarks after this one.
    w.Open(BenchProject(kBenchScreens));
    state.counters["budget_ms"] = 16.0 * objects / kObjectsPerScreen;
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

// The window's peak with the project (64 or 256 screens) opened and generated seven times.
void BM_WindowPeakMemory(benchmark::State& state)
{
    const int screens = int(state.range(0));
    double peak = 0;
    for (auto _ : state) {
        ResetPeakMemory();
        Window w;
        w.Open(GeneratedBenchProject(w, screens));
        for (int i = 0; i < 7; ++i) {
            w.main->compile().GenerateCode();
            UntilIdle();
        }
        peak = std::max(peak, PeakMegabytesSinceReset());
    }
    state.counters["peak_MB"] = peak;
    state.counters["budget_MB"] = 300;
}

} // namespace

// The memory first, before the other benchmarks have grown the process. Sizes are named
// (screens:N, objects:N): the bench table draws growth lines for them alone.
BENCHMARK(BM_WindowPeakMemory)
    ->ArgName("screens")
    ->Arg(kBenchScreens)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_WindowStart)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowOpen)->ArgName("screens")->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WindowSave)->ArgName("screens")->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowSaveGenerating)->ArgName("screens")->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowGenerateCode)
    ->ArgName("screens")
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_WindowSelectAll)
    ->ArgName("objects")
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_WindowAddScreen)
    ->ArgName("screens")
    ->Arg(kBenchScreens)
    ->Arg(kManyScreens)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_WindowPlaceObject)
    ->ArgName("screens")
    ->Arg(kBenchScreens)
    ->Arg(kManyScreens)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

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
    pw::ScopedFakeDialogs dialogs; // for every window: Generate Code's question is answered Cancel
    pw::RegisterBundledFonts();    // as the program does at start-up: the default face is one of them
    return pw::bench::RunBenchmarks(argc, argv);
}
