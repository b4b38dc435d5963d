// links: pw_shell Qt6::Test
// What the user waits for in the main window, driven on the bench project (screens of 100 objects,
// the twelve kinds in turn, a code folder generated once), each from the input event until the
// window answers: the program started with the project (shown, docks laid out, first paint; a bare
// start beside it as the reference), Save with and without generating, Generate Code (with the
// code panel in sight), each at 16, 64 and 256 screens to show that they grow linearly, and Save
// with generating and Generate Code at 64 screens in Pascal and Basic as well, Save with generating
// also right after an object was placed (its events code then differs from the panel's); Select All
// on 25, 100 and 400 objects and a click beside them that unselects them; undo of a drag of 100
// objects; switching screens by their tabs; adding a screen and placing an object at 64 and 400
// screens; the window's peak memory with the project opened and generated seven times. Every
// benchmark with a budget reports it (budget_ms, budget_MB) beside its figure; `./build.sh bench`
// prints them as a table. Each line does its action once untimed before it times it, so that its
// figure is the same alone in a window and after the other lines in the same window.
//
// Offscreen (the default) the lines are named BM_Window...; in a real window (QT_QPA_PLATFORM=xcb
// with an X server and a window manager, as bench/real_window.sh starts them) a subset runs as
// BM_RealWindow..., and the window answers once what it painted has reached the X server.
#include "codegen/GenerationRun.h"
#include "designer/DesignerPanel.h"
#include "designer/ObjectPalette.h"
#include "model/objects/DisplayObjects.h"
#include "dialogs/QtDialogs.h"
#include "model/Constants.h"
#include "platform/FakeDialogs.h"
#include "shell/AppFonts.h"
#include "shell/CodePanels.h"
#include "shell/HandOver.h"
#include "shell/CompileCommands.h"
#include "shell/MainWindow.h"
#include "shell/TipOfDay.h"
#include "shell/online/OnlineRequest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include "BenchPairs.h"
#include "BenchRun.h"
#include "model/ProjectEdit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    const int first = int(p.Screens().size());
    for (int s = first; s < first + count; ++s) {
        auto screen = std::make_unique<TMyScreen>(p.displayContext());
        screen->Name = QStringLiteral("Screen%1").arg(s + 1);
        screen->Diagram->Name = QStringLiteral("Diagram%1").arg(s + 1);
        screen->Diagram->AddLayer(QStringLiteral("Layer0"));
        FillScreen(*screen, *p.displayContext(), s);
        p.AdoptScreen(std::move(screen));
    }
}

// The bench project in each language: the same screens and objects, with the PIC compiler of the
// language. The C project keeps the file name it has always had.
QString LanguageName(int language)
{
    return language == LanguagePascal  ? QStringLiteral("Pascal")
           : language == LanguageBasic ? QStringLiteral("Basic")
                                       : QStringLiteral("C");
}

QString CompilerOf(int language)
{
    return QStringLiteral("quill%1 PRO for PIC").arg(LanguageName(language));
}

// A project file of the given number of screens in the language (made once per size and language).
QString BenchProject(int screens, int language = LanguageC)
{
    static std::map<QString, QString> made;
    const QString stem =
        language == LanguageC ? QStringLiteral("Bench") : QStringLiteral("Bench") + LanguageName(language);
    const QString path = WorkFolder().filePath(QStringLiteral("%1%2.pnwrt").arg(stem).arg(screens));
    if (auto it = made.find(path); it != made.end())
        return it->second;
    ProgramSettings settings;
    SettingsController controller(settings);
    controller.Initialize();
    controller.SelectComboItem(SettingsField::Board, QStringLiteral("Custom"));
    controller.SelectComboItem(SettingsField::Compiler, CompilerOf(language));
    controller.SelectComboItem(SettingsField::Controller, QStringLiteral("KS0108"));
    controller.SelectComboItem(SettingsField::DisplaySize, QStringLiteral("240x128"));
    if (controller.target().Language != language)
        return {}; // the compiler is not offered: no project to measure
    settings.GenerateCodeOnSave = false;
    Project project(controller.settings());
    controller.SetProject(&project);
    project.SetProjectFileName(path);
    AddFilledScreens(project, screens);
    project.files().SaveProject(path, false, false);
    made[path] = path;
    return path;
}

// Lets the window finish what the last command posted: layouts, repaints, deferred loads, and the
// widgets it let go (deleteLater). The program frees those when its event loop gets them back; the
// benchmarks run no event loop, so a widget let go by a step they call directly (not from an
// input event) would never go, and thousands of hidden ones (the components box's line edit, made
// and let go as the box turns editable and back) would slow every later action of the window.
void UntilIdle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The dialogs of every window: Generate Code's question is answered Cancel.
FakeDialogs& TheFakeDialogs()
{
    static FakeDialogs dialogs;
    return dialogs;
}

bool RealWindow()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Until the window answers the last input: what it posted is done (layouts, repaints, deferred
// loads) and, in a real window, what it painted has reached the X server: the server answers a
// read of one pixel of the window only after every request sent before it.
void UntilAnswered()
{
    UntilIdle();
    if (!RealWindow())
        return;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(top) && top->isVisible()) {
            top->screen()->grabWindow(top->winId(), 0, 0, 1, 1);
            break;
        }
    }
    UntilIdle();
}

// A window just shown: in a real window until the window manager has mapped it and it is exposed
// (its first paint comes then), and it is the active window, so that its shortcuts work.
void UntilShown(QWidget& window)
{
    if (RealWindow()) {
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() &&
               !(window.windowHandle() && window.windowHandle()->isExposed() && window.isActiveWindow())) {
            QTimer wake; // so that the wait below ends even when no event comes
            wake.start(20);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    UntilAnswered();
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
        // No tip of the day at the first show: in a real window it would take the focus from the
        // main window, whose shortcuts the benchmarks type.
        WriteShowTipsOnStartup(main->programSettings(), false);
        if (shown)
            Show({});
    }
    ~Window()
    {
        main->project().MarkSaved();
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
        main->activateWindow();
        UntilShown(*main);
    }
    void Open(const QString& path)
    {
        main->project().MarkSaved();
        main->handOver().OpenProjectFromOutside(path);
        UntilIdle();
    }
    bool IsOpen(int screens) const { return int(main->project().Screens().size()) == screens; }
};

// A project with its code folder: generated once, so that opening loads the code pages as well.
QString GeneratedBenchProject(Window& w, int screens, int language = LanguageC)
{
    const QString path = BenchProject(screens, language);
    if (!path.isEmpty() && !QDir(CodeFolderOf(path, CompilerOf(language))).exists()) {
        w.Open(path);
        w.main->compile().GenerateCode();
        UntilIdle();
    }
    return path;
}

// The window the benchmarks share, made by the first that asks for it. It must go before the
// application does: QApplication's destructor takes down the windows left in the order of a hash
// of their addresses, the focus leaves the main window as it goes, and the window's focus ring
// then deletes its ring widget while the sweep still holds it (a crash after the last line, in
// some runs only, never under a debugger, which keeps the addresses fixed).
std::unique_ptr<Window>& SharedWindowSlot()
{
    static std::unique_ptr<Window> window;
    return window;
}

// The window the benchmarks share, the active one again (a benchmark may have shown another).
Window& SharedWindow()
{
    std::unique_ptr<Window>& window = SharedWindowSlot();
    if (!window)
        window = std::make_unique<Window>();
    if (!window->main->isActiveWindow()) {
        window->main->activateWindow();
        UntilShown(*window->main);
    }
    return *window;
}

// The clock of one step: stopped for the step's preparation and checks while it is timed, and
// nothing at all in the step run before the timed ones.
class Untimed {
public:
    explicit Untimed(benchmark::State* timed) : m_timed(timed)
    {
        if (m_timed)
            m_timed->PauseTiming();
    }
    ~Untimed()
    {
        if (m_timed)
            m_timed->ResumeTiming();
    }
    Untimed(const Untimed&) = delete;
    Untimed& operator=(const Untimed&) = delete;

private:
    benchmark::State* m_timed;
};

// Runs a benchmark's step once untimed, then in each timed iteration. A window pays for the
// first use of an action (its fonts and glyphs, the styles and pictures of what it shows, lazy
// loads, caches filled) once; that first step takes it whether the line runs alone in its window
// or after the others, so both see the same window. What the action costs every time it is done
// is in every timed step. The step is given the state while timed (null in the first run), and
// returns false, after reporting the error on the state, when it failed.
template <typename Step>
void AfterAFirstStep(benchmark::State& state, Step step)
{
    if (!step(static_cast<benchmark::State*>(nullptr)))
        return;
    for (auto _ : state)
        if (!step(&state))
            break;
}

// The timed part of the start below (valgrind --tool=callgrind --toggle-collect='*ShowBare*'; add
// --dump-after='*::ShowBare(*' for a file per start: one pattern given to both options counts
// nothing).
[[gnu::noinline]] void ShowBare(Window& w)
{
    w.Show({});
}

// The reference for the opening: the window made, shown and idle on its welcome page. Counted in
// instructions, a start (some 152 million) and an opening of 16 screens (some 498 million) are the
// same alone and after the peak-memory lines, within half a per cent: what those lines leave does
// not slow the window. The heap they grew stays with the process, so that a start after them takes
// no page faults, while alone the first timed start, and in some runs each, takes some 900 (the
// heap's top given back as a window goes and taken again by the next), some 12 ms on a slow core.
void BM_WindowStart(benchmark::State& state)
{
    AfterAFirstStep(state, [&](benchmark::State* timed) {
        std::unique_ptr<Window> w;
        {
            const Untimed preparing(timed);
            w = std::make_unique<Window>(false);
        }
        ShowBare(*w);
        const Untimed closing(timed);
        w.reset();
        return true;
    });
}

// The timed part of the opening below (valgrind --tool=callgrind --toggle-collect='*ShowWithProject*').
[[gnu::noinline]] void ShowWithProject(Window& w, const QString& path)
{
    w.Show({path});
}

// The program started with the project (and its code folder) on its command line, until the window
// is idle: shown, its docks laid out, the screen and the code pages in sight painted. The code
// panel waits behind the user code, as the default arrangement has it. Budget 300 ms up to 64
// screens, in proportion above. Part of the opening does not grow with the project: the window
// shown, its docks laid out and its first paint, which a bare start (BM_WindowStart) pays as well.
// Counted in instructions (callgrind on ShowWithProject below) that part is some 240 million,
// two fifths of an opening of 16 screens (550 million), while reading a screen of 100 objects
// adds some 19 million; a budget in proportion below 64 screens would ask that part to shrink
// with the project.
void BM_WindowOpen(benchmark::State& state)
{
    const int screens = int(state.range(0));
    const QString path = GeneratedBenchProject(SharedWindow(), screens);
    SharedWindow().main->windowActions().Action(QStringLiteral("actCloseProject"))->trigger();
    AfterAFirstStep(state, [&](benchmark::State* timed) {
        std::unique_ptr<Window> w;
        {
            const Untimed preparing(timed);
            w = std::make_unique<Window>(false);
            w->main->frame().Dock(QStringLiteral("USER_CODE"))->raise();
        }
        ShowWithProject(*w, path);
        const Untimed checking(timed);
        const bool opened = w->IsOpen(screens);
        w.reset();
        if (!opened)
            state.SkipWithError("the bench project did not open");
        return opened;
    });
    state.counters["budget_ms"] = 300.0 * std::max(screens, kBenchScreens) / kBenchScreens;
}

// Budgets in the real window are those of the user's frame: 16 ms for a single action.
constexpr double kFrameMs = 16;

// The key of a command, sent to the window's focused widget as the user types it.
void Press(MainWindow& main, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == &main ? target : &main, key, modifiers);
}

// The timed parts of Save and Generate Code, apart so that a profiler can count them alone
// (valgrind --tool=callgrind --toggle-collect='*SaveUntilIdle*').
[[gnu::noinline]] void SaveUntilIdle(MainWindow& main)
{
    Press(main, Qt::Key_S);
    UntilAnswered();
}

// The timed parts of Select All, unselecting, undo and switching screens, for a profiler likewise.
[[gnu::noinline]] void KeyUntilAnswered(MainWindow& main, Qt::Key key)
{
    Press(main, key);
    UntilAnswered();
}

[[gnu::noinline]] void ClickUntilAnswered(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    UntilAnswered();
}

[[gnu::noinline]] void GenerateCodeUntilIdle(MainWindow& main)
{
    Press(main, Qt::Key_F9);
    UntilAnswered();
}

// The object the user placed before a save, on the bench project's last screen: there after one
// call, gone again after the next. Its declaration is part of the events code of Pascal and Basic,
// which the save then writes with a line more or less than the User Code panel shows.
void PlaceOrTakeAwayAnObject(Project& p)
{
    TatDiagram& d = *p.Screens().back()->Diagram;
    const QString name = QStringLiteral("PlacedBeforeSaving");
    if (DiagramControl* last = d.Control(d.ControlCount() - 1); last && last->Name == name) {
        d.RemoveControl(last);
        return;
    }
    auto control = CreateDisplayObject(ObjectKind::Button, *p.displayContext());
    control->Name = name;
    d.AddControl(std::move(control));
}

// Save (Ctrl+S) with the code folder there and the code panel in sight, until the window answers,
// with "generate on save" off or on, on the bench project in the language; placing: with an
// object placed or taken away before each save, so that the events code written differs from the
// one the User Code panel shows. Budget 100 ms at 64 screens (300 ms generating, in every
// language), in proportion at the other sizes.
void WindowSave(benchmark::State& state, bool generating, int language = LanguageC, bool placing = false)
{
    const int screens = int(state.range(0));
    Window& w = SharedWindow();
    const QString path = GeneratedBenchProject(w, screens, language);
    if (path.isEmpty()) {
        state.SkipWithError(qPrintable(CompilerOf(language) + QStringLiteral(" is not offered")));
        return;
    }
    w.Open(path);
    w.main->frame().Dock(QStringLiteral("GENERATED_CODE"))->raise();
    w.main->settings().GenerateCodeOnSave = generating;
    UntilIdle();
    AfterAFirstStep(state, [&](benchmark::State* timed) {
        {
            const Untimed preparing(timed);
            if (placing)
                PlaceOrTakeAwayAnObject(w.main->project());
            ProjectEdit(w.main->project()).Commit();
            w.main->windowActions().UpdateActions();
        }
        SaveUntilIdle(*w.main);
        const Untimed checking(timed);
        if (w.main->project().IsModified())
            state.SkipWithError("the project was not saved");
        return !w.main->project().IsModified();
    });
    // The lines after this one find the project's file (and its code) as it was.
    if (placing && w.main->project().Screens().back()->Diagram->ControlCount() != kObjectsPerScreen) {
        PlaceOrTakeAwayAnObject(w.main->project());
        ProjectEdit(w.main->project()).Commit();
        w.main->windowActions().UpdateActions();
        SaveUntilIdle(*w.main);
    }
    w.main->settings().GenerateCodeOnSave = false;
    state.counters["budget_ms"] = (generating ? 300.0 : 100.0) * screens / kBenchScreens;
}

void BM_WindowSave(benchmark::State& state)
{
    WindowSave(state, false);
}

// The program's own message boxes, each answered OK as soon as it is in sight: shown, painted, and
// its paint at the X server. The time the box stands answered until it is gone is the user's,
// not the window's, and is kept apart.
class AnsweringDialogs : public QtDialogs {
public:
    int MessageBox(const QString& text, MsgIcon icon, MsgButtons buttons) override
    {
        ++shown;
        QTimer look;
        look.setInterval(0);
        QElapsedTimer answered;
        QObject::connect(&look, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
                return;
            box->screen()->grabWindow(box->winId(), 0, 0, 1, 1);
            look.stop();
            answered.start();
            box->close();
        });
        look.start();
        const int result = QtDialogs::MessageBox(text, icon, buttons);
        if (answered.isValid())
            usersNs += answered.nsecsElapsed();
        return result;
    }
    int shown = 0;
    qint64 usersNs = 0;
};

// Generate Code (Ctrl+F9) with the code panel in front, on the bench project in the language: its
// page is refreshed by every run. In a real window the boxes it shows are the program's own (the
// bench project has objects beyond the display, which a warning names), and the time runs until
// the window answers again after the last, leaving out the user's answers. Budget 300 ms at 64
// screens in every language, in proportion at the other sizes.
void WindowGenerateCode(benchmark::State& state, int language)
{
    const int screens = int(state.range(0));
    Window& w = SharedWindow();
    const QString path = GeneratedBenchProject(w, screens, language);
    if (path.isEmpty()) {
        state.SkipWithError(qPrintable(CompilerOf(language) + QStringLiteral(" is not offered")));
        return;
    }
    w.Open(path);
    w.main->frame().Dock(QStringLiteral("GENERATED_CODE"))->raise();
    UntilIdle();
    w.main->windowActions().UpdateActions();
    AnsweringDialogs boxes;
    if (RealWindow())
        SetDialogs(&boxes);
    int boxesTimed = 0;
    AfterAFirstStep(state, [&](benchmark::State* timed) {
        // The box last answered gives the main window back its activation through the window
        // manager, some time after it closed: the key, a shortcut of the main window, waits for it
        // as the user does.
        SharedWindow();
        const qint64 usersBefore = boxes.usersNs;
        const int shownBefore = boxes.shown;
        QElapsedTimer clock;
        clock.start();
        GenerateCodeUntilIdle(*w.main);
        if (RealWindow() && boxes.shown == shownBefore) {
            state.SkipWithError("Generate Code showed no box: the key did not reach the window");
            return false;
        }
        if (timed) {
            timed->SetIterationTime(double(clock.nsecsElapsed() - (boxes.usersNs - usersBefore)) / 1e9);
            boxesTimed += boxes.shown - shownBefore;
        }
        return true;
    });
    if (RealWindow())
        SetDialogs(&TheFakeDialogs());
    if (w.main->codePanels().GeneratedCodeViews().isEmpty())
        state.SkipWithError("no code pages after Generate Code");
    state.counters["boxes"] = double(boxesTimed) / double(std::max<int64_t>(1, state.iterations()));
    state.counters["budget_ms"] = 300.0 * screens / kBenchScreens;
}

// The bench project as opened (64 screens), or grown to 400 screens in memory (opening such a
// file is measured apart). Adding a screen and placing an object are measured at both sizes: their
// cost must not grow with the project. Budget 4 ms each (a quarter of a frame), not 1 ms: most of
// what they cost is the window's own layout and paint. Counted in instructions at 64 screens
// (callgrind on AddScreenUntilIdle and PlaceObjectUntilIdle below), adding a screen (about 7
// million, leaving out the first adding after opening, which reads every screen's names once)
// spends a fifth in the command: the panels taking the new current screen (the layer grid, the
// inspector, the status bar). The rest is painting what changed: the screen tab bar (a quarter),
// the dock group's tab bar with the new caption (a seventh), the inspector and the status bar.
// Nothing lays the main window out again: the caption, the new tab and the object count need no
// other room.
// Placing an object (about 10.6 million, leaving out the first placing after opening, which reads
// every screen's names once) spends half repainting the surface where the object lands: on this
// crowded screen that is two thirds of its objects, as they all overlap there (only the controls
// reaching into a repainted area are painted), a fifth on the undo snapshot of the screen, a
// twentieth filling the inspector (the bench empties it by taking the object away; the rows of
// the button take back the items the grid kept, laid out again with the scroll bar they need), and
// a twenty-fifth painting its rows: most are shown again from the pictures the grid keeps, and
// only the rows whose values changed (the name, the selected row) are painted. The rest is the
// selection, the object made with its free name, and the scroll bar and status bar.
Window& WindowWithScreens(int screens)
{
    Window& w = SharedWindow();
    Project& p = w.main->project();
    const QString bench = BenchProject(kBenchScreens);
    if (int(p.Screens().size()) != screens || p.ProjectFileName() != bench) {
        w.Open(bench);
        {
            const QSignalBlocker quiet(p);
            AddFilledScreens(p, screens - int(p.Screens().size()));
            p.ApplyDisplayColours(); // as a read gives them: not left to the first added screen
        }
        w.main->Designer()->RefreshFromProject();
        UntilIdle();
    }
    // The display panel in front, the keys on the surface, as an opening leaves them. Save and
    // Generate Code bring the code panel, which shares the display's place, to the front; a line
    // after them that found the project open as it needs it would otherwise time its action with
    // the surface out of sight, and give a lower figure after them than alone.
    w.main->ActivateDisplayPanel();
    UntilAnswered();
    return w;
}

// The timed parts of the two benchmarks below, apart so that a profiler can count them alone
// (valgrind --tool=callgrind --toggle-collect='*AddScreenUntilIdle*').
[[gnu::noinline]] void AddScreenUntilIdle(QAction* add)
{
    add->trigger();
    UntilAnswered();
}

[[gnu::noinline]] void PlaceObjectUntilIdle(ObjectPalette* palette, QWidget* surface, QPoint at)
{
    palette->KindButtonClicked(QStringLiteral("Button"));
    QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    UntilAnswered();
}

// Budget 4 ms offscreen (a quarter of a frame: most of what they cost is the window's own layout
// and paint), a frame in the real window.
double SmallActionBudget()
{
    return RealWindow() ? kFrameMs : 4;
}

void BM_WindowAddScreen(benchmark::State& state)
{
    const int screens = int(state.range(0));
    Window& w = WindowWithScreens(screens);
    Project& p = w.main->project();
    QAction* add = w.main->windowActions().Action(QStringLiteral("actNewScreen"));
    // The screens were added without a word to the window: its commands follow once asked.
    w.main->windowActions().UpdateActions();
    AfterAFirstStep(state, [&](benchmark::State* timed) {
        AddScreenUntilIdle(add);
        const Untimed undoing(timed);
        if (int(p.Screens().size()) != screens + 1) {
            state.SkipWithError("no screen was added");
            return false;
        }
        w.main->Designer()->DeleteScreen();
        UntilAnswered();
        return true;
    });
    state.counters["budget_ms"] = SmallActionBudget();
}

void BM_WindowPlaceObject(benchmark::State& state)
{
    const int screens = int(state.range(0));
    Window& w = WindowWithScreens(screens);
    Project& p = w.main->project();
    DesignerPanel* designer = w.main->Designer();
    auto* palette = w.main->findChild<ObjectPalette*>();
    designer->SelectScreenAt(screens - 1);
    UntilAnswered();
    QWidget* surface = designer->view()->viewport();
    // A free spot in sight at the surface's zoom, beside the screen's objects.
    const QPoint at = designer->view()->ToWindow(QPointF(150, 100)).toPoint();
    if (!surface->rect().contains(at))
        state.SkipWithError("the place to click is out of sight");
    // Each placing finds the same screen and the same undo history: the object is taken away and
    // the screen's undo history starts again from there. Were the placings' snapshots left to pile
    // up on the undo stack, a window whose heap holds no memory freed by earlier work would pay for
    // fresh pages in every placing, while one that ran other lines before would not. (Undoing the
    // placing instead would time a placing on a screen just restored, a different action.)
    TatDiagram& d = *p.CurrentScreen()->Diagram;
    d.SetUndoBaseline();
    AfterAFirstStep(state, [&](benchmark::State* timed) {
        PlaceObjectUntilIdle(palette, surface, at);
        const Untimed undoing(timed);
        if (d.ControlCount() != kObjectsPerScreen + 1) {
            state.SkipWithError("no object was placed");
            return false;
        }
        d.RemoveControl(d.Control(d.ControlCount() - 1));
        d.SetUndoBaseline();
        UntilAnswered();
        return true;
    });
    state.counters["budget_ms"] = SmallActionBudget();
}

// The bench project's last screen in sight, filled to the given number of objects, nothing
// selected. The benchmarks on it open the bench project again when they end, so that those after
// them find its screens as they were.
TatDiagram& ScreenOfObjects(Window& w, int objects)
{
    Project& p = w.main->project();
    w.main->Designer()->SelectScreenAt(int(p.Screens().size()) - 1);
    TatDiagram& d = *p.CurrentScreen()->Diagram;
    while (d.ControlCount() > objects)
        d.RemoveControl(d.Control(d.ControlCount() - 1));
    for (int i = d.ControlCount(); i < objects; ++i) {
        auto control = CreateDisplayObject(kKinds[i % 12], *p.displayContext());
        control->Name = QStringLiteral("Extra%1").arg(i);
        d.AddControl(std::move(control));
    }
    d.UnselectAll();
    w.main->windowActions().UpdateActions();
    UntilAnswered();
    return d;
}

// Select All (Ctrl+A) on the bench project's last screen, filled to the given number of objects,
// with the layer list, the inspector and the status bar in sight, until the window answers. Budget
// one frame (16 ms) at 100 objects, in proportion at the other counts.
void BM_WindowSelectAll(benchmark::State& state)
{
    const int objects = int(state.range(0));
    Window& w = WindowWithScreens(kBenchScreens);
    TatDiagram& d = ScreenOfObjects(w, objects);
    AfterAFirstStep(state, [&](benchmark::State* timed) {
        KeyUntilAnswered(*w.main, Qt::Key_A);
        const Untimed undoing(timed);
        if (d.SelectedCount() != objects) {
            state.SkipWithError("not every object was selected");
            return false;
        }
        d.UnselectAll();
        w.main->windowActions().UpdateActions();
        UntilAnswered();
        return true;
    });
    w.Open(BenchProject(kBenchScreens));
    state.counters["budget_ms"] = kFrameMs * objects / kObjectsPerScreen;
}

// A point of the grey area beside the display, in sight on the surface; null when there is none.
QPoint BesideTheDisplay(const DiagramView& view)
{
    const QPoint corner = view.viewport()->rect().bottomRight() - QPoint(8, 8);
    const QPointF at = view.ToDiagram(corner);
    const PageSettings& page = view.diagram()->Page;
    const bool beside = at.x() > page.PaperWidth + 2 || at.y() > page.PaperHeight + 2;
    return beside && !view.ControlAt(at) ? corner : QPoint();
}

// A click on the grey area beside the display after Select All, which unselects every object, until
// the window answers. Budget a frame at 100 objects, in proportion at the other counts.
void BM_WindowUnselectAll(benchmark::State& state)
{
    const int objects = int(state.range(0));
    Window& w = WindowWithScreens(kBenchScreens);
    TatDiagram& d = ScreenOfObjects(w, objects);
    DiagramView* view = w.main->Designer()->view();
    const QPoint beside = BesideTheDisplay(*view);
    if (beside.isNull())
        state.SkipWithError("no grey area in sight beside the display");
    AfterAFirstStep(state, [&](benchmark::State* timed) {
        {
            const Untimed preparing(timed);
            d.SelectAll();
            UntilAnswered();
        }
        ClickUntilAnswered(view->viewport(), beside);
        if (d.SelectedCount() != 0) {
            state.SkipWithError("the objects stayed selected");
            return false;
        }
        return true;
    });
    w.Open(BenchProject(kBenchScreens));
    state.counters["budget_ms"] = kFrameMs * objects / kObjectsPerScreen;
}

// Undo (Ctrl+Z) of a drag of every object of a screen of the given number (all selected and
// moved together), until the window answers. Budget a frame.
void BM_WindowUndoDrag(benchmark::State& state)
{
    const int objects = int(state.range(0));
    Window& w = WindowWithScreens(kBenchScreens);
    TatDiagram& d = ScreenOfObjects(w, objects);
    DiagramView* view = w.main->Designer()->view();
    // The screen's state as the steps before left it is what undo goes back to.
    d.SetUndoBaseline();
    AfterAFirstStep(state, [&](benchmark::State* timed) {
        QRectF before;
        bool dragged = false;
        {
            const Untimed preparing(timed);
            d.SelectAll();
            UntilAnswered();
            // The drag as its release leaves it: the selection moved and the step on the undo stack.
            before = d.Control(0)->Bounds();
            dragged = view->MoveSelectionBy(6, 3);
            d.PushUndoStack(QStringLiteral("Move"));
            d.NotifyModified();
            w.main->windowActions().UpdateActions();
            UntilAnswered();
        }
        KeyUntilAnswered(*w.main, Qt::Key_Z);
        if (!dragged || d.Control(0)->Bounds() != before) {
            state.SkipWithError(dragged ? "the drag was not undone" : "the objects were not dragged");
            return false;
        }
        return true;
    });
    w.Open(BenchProject(kBenchScreens));
    state.counters["budget_ms"] = kFrameMs;
}

// A click on the tab of another screen (the first two of the bench project in turn), until the
// window answers. Budget a frame.
void BM_WindowSwitchScreen(benchmark::State& state)
{
    Window& w = WindowWithScreens(int(state.range(0)));
    DesignerPanel* designer = w.main->Designer();
    designer->SelectScreenAt(0);
    UntilAnswered();
    QTabBar* tabs = designer->screenTabs();
    int next = 1;
    AfterAFirstStep(state, [&](benchmark::State*) {
        ClickUntilAnswered(tabs, tabs->tabRect(next).center());
        if (w.main->project().IndexOfScreen(w.main->project().CurrentScreen()) != next) {
            state.SkipWithError("the screen did not change");
            return false;
        }
        next = 1 - next;
        return true;
    });
    state.counters["budget_ms"] = kFrameMs;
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

// The lines of the table, in their order: the memory first, before the other benchmarks have
// grown the process. Sizes are named (screens:N, objects:N): the bench table draws growth lines for
// them alone. In a real window the actions the user feels, at the bench project's size (and the
// opening at three sizes, for its growth). Each timed line can take turns with itself run alone
// (bench/BenchPairs.h), repetition by repetition; the memory lines, which time nothing, run alone in
// any case, each in a window it makes.
void RegisterBenchmarks()
{
    const bool real = RealWindow();
    const std::string prefix = real ? "BM_RealWindow" : "BM_Window";
    // add(name, run, iterations, size name, sizes): the line once, or once per size.
    const auto add = [&](const std::string& name, std::function<void(benchmark::State&)> run, int iterations,
                         const char* size = nullptr, std::vector<int64_t> sizes = {}) {
        const std::string family = prefix + name;
        const bool timed = name != "PeakMemory";
        auto* b = benchmark::RegisterBenchmark(family.c_str(), [family, run, size, timed](benchmark::State& state) {
            std::string filter;
            if (timed)
                filter =
                    "^" + family + "/" + (size ? std::string(size) + ":" + std::to_string(state.range(0)) + "/" : "");
            const bench::Turn turn(filter);
            run(state);
        });
        b->Unit(benchmark::kMillisecond)->Iterations(iterations);
        if (size) {
            b->ArgName(size);
            for (int64_t v : sizes)
                b->Arg(v);
        }
        return b;
    };
    const auto realOr = [&](std::vector<int64_t> inReal, std::vector<int64_t> offscreen) {
        return real ? inReal : offscreen;
    };
    // Save with generating and Generate Code in each language: the C lines keep their names, those of
    // the other languages carry the language after the name (BM_WindowGenerateCode/Pascal/screens:64).
    const auto inLanguage = [](int language) {
        return language == LanguageC ? std::string() : "/" + LanguageName(language).toStdString();
    };
    const int languages[] = {LanguageC, LanguagePascal, LanguageBasic};
    if (!real)
        add("PeakMemory", BM_WindowPeakMemory, 1, "screens", {kBenchScreens, 256});
    add("Start", BM_WindowStart, 3);
    add("Open", BM_WindowOpen, 1, "screens", {16, kBenchScreens, 256});
    add("Save", BM_WindowSave, 3, "screens", realOr({kBenchScreens}, {16, kBenchScreens, 256}));
    for (const int language : languages)
        add("SaveGenerating" + inLanguage(language),
            [language](benchmark::State& state) { WindowSave(state, true, language); }, 3, "screens", {kBenchScreens});
    // The same after placing an object: the events code the save writes differs from the panel's.
    for (const int language : languages)
        add("SaveGeneratingPlaced" + inLanguage(language),
            [language](benchmark::State& state) { WindowSave(state, true, language, true); }, 3, "screens",
            {kBenchScreens});
    // The growth of Generate Code is measured in C; the other languages at the bench project's size.
    for (const int language : languages)
        add(
            "GenerateCode" + inLanguage(language),
            [language](benchmark::State& state) { WindowGenerateCode(state, language); }, 2, "screens",
            language == LanguageC ? realOr({kBenchScreens}, {16, kBenchScreens, 256})
                                  : std::vector<int64_t>{kBenchScreens})
            ->UseManualTime();
    add("SelectAll", BM_WindowSelectAll, 5, "objects", realOr({kObjectsPerScreen}, {25, kObjectsPerScreen, 400}));
    add("UnselectAll", BM_WindowUnselectAll, 5, "objects", realOr({kObjectsPerScreen}, {25, kObjectsPerScreen, 400}));
    add("UndoDrag", BM_WindowUndoDrag, 5, "objects", {kObjectsPerScreen});
    add("SwitchScreen", BM_WindowSwitchScreen, 10, "screens", {kBenchScreens});
    add("AddScreen", BM_WindowAddScreen, 10, "screens", realOr({kBenchScreens}, {kBenchScreens, kManyScreens}));
    add("PlaceObject", BM_WindowPlaceObject, 10, "screens", realOr({kBenchScreens}, {kBenchScreens, kManyScreens}));
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform reports every window call it cannot honour; the table is what counts.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && !message.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    // Offscreen unless a real window was asked for (bench/real_window.sh sets xcb and the display).
    if (qgetenv("QT_QPA_PLATFORM") != "xcb")
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("PANELWRIGHT_DATA_DIR"))
        qputenv("PANELWRIGHT_DATA_DIR", PW_DATA_DIR);
    // The window's own user folder: no layouts or settings of a real user.
    qputenv("PANELWRIGHT_USER_DIR", WorkFolder().filePath(QStringLiteral("user")).toLocal8Bit());
    QDir().mkpath(WorkFolder().filePath(QStringLiteral("user")));
    // A bench never goes online: an update check it starts finds no network at once.
    pw::SetTestLoopbackOnly(true);
    pw::bench::KeepArgumentsForPartners(argc, argv);
    QApplication app(argc, argv);
    pw::SetDialogs(&TheFakeDialogs()); // for every window: Generate Code's question is answered Cancel
    pw::RegisterBundledFonts();        // as the program does at start-up: the default face is one of them
    RegisterBenchmarks();
    const int status = pw::bench::RunBenchmarks(argc, argv);
    SharedWindowSlot().reset();
    return pw::bench::PartnersSucceeded() ? status : 1;
}
