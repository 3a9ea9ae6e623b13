#pragma once
// Runs the registered Google Benchmark cases and prints each as a figure line
// instead of the usual table. `--help` and the --benchmark_* flags work as usual.

#include <string>
#include <vector>

namespace kubrano::bench {

struct BenchmarkFigure {
    std::string benchmark;  // registered name with arguments, e.g. "BM_MixBuffer/8"
    std::string figure;     // name in the report
    std::string unit;       // "ns" or "us" for the time per iteration, else the counter's unit
    std::string target;     // e.g. "<= 1", in `unit`; empty when there is none
    std::string counter;    // when set, the figure is this user counter instead of the time
};

// Cases not listed are printed under their own name in nanoseconds.
int RunBenchmarksAsFigures(int argc, char** argv, const std::vector<BenchmarkFigure>& figures);

}  // namespace kubrano::bench
