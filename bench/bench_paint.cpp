// links: pw_model
// Repainting the design surface: a screen of 100 objects of every kind at 400 % zoom on a
// 512 x 256 canvas (budget 10 ms), and the one-bit snapshot of the same screen.
#include "model/objects/DisplayObjects.h"
#include "model/objects/ObjectPainters.h"
#include "model/Screen.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

using namespace pw;

// Painting text needs the application's font database.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "bench_paint";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("PANELWRIGHT_DATA_DIR"))
            qputenv("PANELWRIGHT_DATA_DIR", PW_DATA_DIR);
        // Left to the end of the process: taken down by the exit handlers after Qt's own
        // statics are gone, it crashes.
        new QGuiApplication(argc, argv);
    }
}

struct Scene {
    std::shared_ptr<DisplayContext> context = std::make_shared<DisplayContext>();
    std::unique_ptr<TMyScreen> screen;

    Scene()
    {
        EnsureApplication();
        screen = std::make_unique<TMyScreen>(context);
        for (int i = 0; i < 100; ++i) {
            const auto kind = ObjectKind(i % kObjectKindCount);
            auto object = CreateDisplayObject(kind, *context);
            const double x = (i % 10) * 12.0, y = (i / 10) * 6.0;
            if (auto* block = dynamic_cast<Block*>(object.get()))
                block->SetLeft(x), block->SetTop(y);
            else if (auto* line = dynamic_cast<DiagramLine*>(object.get()))
                line->SetFirstPoint({x, y}), line->SetSecondPoint({x + 20, y + 10});
            if (auto* bar = dynamic_cast<TDgrProgressBar*>(object.get()))
                bar->Smooth = false;
            screen->Diagram->AddControl(std::move(object));
        }
        screen->ApplyDisplayColors(context->Colors());
    }
};

void BM_RepaintAt400(benchmark::State& state)
{
    Scene scene;
    PaintOptions options = ScreenPaintOptions(*scene.screen, *scene.context, true);
    options.Scale = 4;
    options.ShowGrid = true;
    scene.screen->Diagram->Select(scene.screen->Diagram->Control(0));
    QImage canvas(128 * 4, 64 * 4, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&canvas);
        PaintScreen(*scene.screen, painter, options);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    state.counters["budget_ms"] = 10;
}
BENCHMARK(BM_RepaintAt400)->Unit(benchmark::kMillisecond);

void BM_OneBitSnapshot(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        QImage image = RenderScreenOneBit(*scene.screen, *scene.context);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_OneBitSnapshot)->Unit(benchmark::kMillisecond);

} // namespace
