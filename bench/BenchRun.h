#pragma once
// Runs the benchmarks of a program as Google Benchmark's own main does, and gives exit code 1 when
// any of them reported an error (SkipWithError: a run that warned, wrote fewer files than it should
// or read back wrong), so such a run fails the bench command instead of printing a figure that
// measured the wrong thing. BenchMain.cpp is the main of the programs that bring none of their own.
namespace pw::bench {

int RunBenchmarks(int& argc, char** argv);

} // namespace pw::bench
