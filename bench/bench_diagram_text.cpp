// links: pw_model
// A screen of 100 objects (the twelve kinds in turn) as component text: writing it, and reading it
// back through the class registry (each object constructed, then its stored properties assigned).
// The large project has 64 such screens; opening it must stay under 0.3 s in all.
#include "diagram/DiagramText.h"
#include "model/objects/DisplayObjects.h"
#include "model/Screen.h"
#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace pw;

namespace {

std::shared_ptr<DisplayContext> Context()
{
    RegisterObjectKinds();
    auto c = std::make_shared<DisplayContext>();
    c->Measurer = std::make_shared<FixedTextMeasurer>();
    return c;
}

QString HundredObjectScreen(const std::shared_ptr<DisplayContext>& ctx)
{
    TMyScreen screen(ctx);
    for (int i = 0; i < 100; ++i) {
        DiagramControl* c = screen.Diagram->AddControl(CreateDisplayObject(ObjectKind(i % kObjectKindCount), *ctx));
        c->Name = QStringLiteral("Object%1").arg(i);
        c->MoveBy(i % 10 * 12, i / 10 * 6);
    }
    return WriteDiagramText(*screen.Diagram);
}

void WriteScreen(benchmark::State& state)
{
    const auto ctx = Context();
    TMyScreen screen(ctx);
    ReadDiagramText(HundredObjectScreen(ctx), *screen.Diagram, ctx.get());
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteDiagramText(*screen.Diagram));
}
BENCHMARK(WriteScreen)->Unit(benchmark::kMillisecond);

void ReadScreen(benchmark::State& state)
{
    const auto ctx = Context();
    const QString text = HundredObjectScreen(ctx);
    for (auto _ : state) {
        TMyScreen screen(ctx);
        ReadDiagramText(text, *screen.Diagram, ctx.get());
        benchmark::DoNotOptimize(screen.Diagram->ControlCount());
    }
}
BENCHMARK(ReadScreen)->Unit(benchmark::kMillisecond);

} // namespace
