// A small program of three lines for the check of bench/BenchPairs (pairs_check.sh): each
// repetition appends its side ("order" or "alone") and its line to the file PW_PAIRS_LOG, so the
// check sees who ran when. The line Unpaired takes no turns; PW_PAIRS_FAIL_ALONE=1 makes the lines
// run alone report an error.
#include "BenchPairs.h"
#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Log(const char* line)
{
    const bool alone = std::getenv("PW_BENCH_TURNS") != nullptr;
    if (FILE* log = std::fopen(std::getenv("PW_PAIRS_LOG"), "a")) {
        std::fprintf(log, "%s %s\n", alone ? "alone" : "order", line);
        std::fclose(log);
    }
}

void Register(const char* name, bool paired)
{
    const std::string line = name;
    benchmark::RegisterBenchmark(name, [line, paired](benchmark::State& state) {
        const pw::bench::Turn turn(paired ? "^" + line + "/" : std::string());
        Log(line.c_str());
        for (auto _ : state) {
        }
        if (std::getenv("PW_BENCH_TURNS") && std::getenv("PW_PAIRS_FAIL_ALONE"))
            state.SkipWithError("failed alone");
    })->Iterations(1);
}

} // namespace

int main(int argc, char** argv)
{
    pw::bench::KeepArgumentsForPartners(argc, argv);
    Register("First", true);
    Register("Unpaired", false);
    Register("Second", true);
    const int status = pw::bench::RunBenchmarks(argc, argv);
    return pw::bench::PartnersSucceeded() ? status : 1;
}
