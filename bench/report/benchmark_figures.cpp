/*
 * Replaces Google Benchmark's console output with a reporter that looks up each finished run by
 * name and prints one line per matching entry.
 */
#include "bench/report/benchmark_figures.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/report/figure.h"

namespace kubrano::bench {
namespace {

class FigureReporter : public benchmark::BenchmarkReporter {
public:
    // Keeps a reference, not a copy: the list must outlive the reporter, as it does in
    // RunBenchmarksAsFigures.
    explicit FigureReporter(const std::vector<BenchmarkFigure>& figures) : figures_(figures) {}

    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as the mean; these are
            // skipped and each repetition prints its own line.
            if (run.run_type != Run::RT_Iteration) continue;
            bool listed = false;
            for (const BenchmarkFigure& figure : figures_) {
                // No break after a match: one benchmark may have several entries, say one for its
                // time and one for a counter.
                if (figure.benchmark != run.benchmark_name()) continue;
                listed = true;
                Print(figure, run);
            }
            if (!listed) Print({run.benchmark_name(), run.benchmark_name(), "ns", {}, {}}, run);
        }
    }

private:
    static void Print(const BenchmarkFigure& figure, const Run& run) {
        if (run.error_occurred) {
            std::printf("%s: not measured (%s)\n", figure.figure.c_str(), run.error_message.c_str());
            return;
        }
        if (!figure.counter.empty()) {
            const auto it = run.counters.find(figure.counter);
            // A counter that the run did not set prints nothing.
            if (it != run.counters.end())
                PrintFigure(figure.figure, it->second.value, figure.unit, figure.target);
            return;
        }
        // The multiplier is the number of time units in a second, so 2.5 us becomes 2.5 / 1e6 *
        // 1e9 = 2500 ns, and 2.5 again for a figure in "us".
        const double ns = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        PrintFigure(figure.figure, figure.unit == "us" ? ns / 1000 : ns, figure.unit, figure.target);
    }

    const std::vector<BenchmarkFigure>& figures_;
};

}  // namespace

int RunBenchmarksAsFigures(int argc, char** argv, const std::vector<BenchmarkFigure>& figures) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    FigureReporter reporter(figures);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace kubrano::bench
