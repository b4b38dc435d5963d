/*
 * Entry point: runs the shared benchmark runner and returns its exit code.
 */
#include "BenchRun.h"

int main(int argc, char** argv)
{
    return pw::bench::RunBenchmarks(argc, argv);
}
