/*
 * Runs every benchmark selected on the command line through a console reporter that counts
 * erroneous runs. The exit code is 1 when an argument goes unrecognised or any run reported an
 * error.
 */
#include "BenchRun.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace pw::bench {

namespace {

class FailureCountingReporter : public benchmark::ConsoleReporter {
public:
    int Failures = 0;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            Failures += run.error_occurred ? 1 : 0;
        // Counted before passing on, so the console still prints erroneous runs.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int RunBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FailureCountingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Failures > 0 ? 1 : 0;
}

} // namespace pw::bench
