// links: pw_codegen
// Importing one font the way a generation run does: the face looked up by name, characters 32 to
// 127, rendered and written as C source. Size 7 is the designer's default font.
#include "codegen/FontImport.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ImportTahoma(benchmark::State& state)
{
    const int size = int(state.range(0));
    for (auto _ : state) {
        QString text;
        const int result =
            pw::FontEngineImport2(text, pw::FontEngineC, QStringLiteral("Tahoma"), size, 0, 32, 127, 0, 0);
        if (result != pw::FontImportOk) {
            state.SkipWithError("Tahoma could not be imported");
            break;
        }
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ImportTahoma)->Arg(7)->Arg(12)->Unit(benchmark::kMillisecond);

} // namespace
