/*
 * Turns the lateness of single ticks into a report and prints it. Lateness gives one tick's delay,
 * Summarise sorts a run's delays and reads percentiles, maximum and on-time share from them, and
 * PrintTickFigures writes the figure lines.
 */
#include "bench/timer/tick_stats.h"

#include <algorithm>
#include <string>

#include "bench/report/figure.h"

namespace kubrano::bench {

namespace {

// Needs ascending input and a fraction from 0 to 1. Rounds to the nearest rank without
// interpolating: for 10 values, 0.99 gives 9.41, so index 9. The result is in microseconds.
double Percentile(const std::vector<std::chrono::nanoseconds>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
    return static_cast<double>(sorted[index].count()) / 1000.0;
}

}  // namespace

std::chrono::nanoseconds Lateness(std::chrono::steady_clock::time_point start,
                                  std::chrono::steady_clock::time_point due,
                                  std::chrono::steady_clock::time_point previousEnd) {
    // An overrun is not charged to the next tick: due at 60 ms, previous end at 75, start at 76
    // gives 1 ms.
    return start - std::max(due, previousEnd);
}

TickReport Summarise(std::string mode, int intervalMs, std::vector<std::chrono::nanoseconds> lateness,
                     double cpuPercent) {
    // Percentile and the maximum taken from back() both rely on this order.
    std::sort(lateness.begin(), lateness.end());
    TickReport report;
    report.mode = std::move(mode);
    report.intervalMs = intervalMs;
    report.ticks = lateness.size();
    report.p50Us = Percentile(lateness, 0.50);
    report.p99Us = Percentile(lateness, 0.99);
    report.maxUs = lateness.empty() ? 0 : static_cast<double>(lateness.back().count()) / 1000.0;
    // An early tick has negative lateness and counts as on time.
    const auto onTime = std::count_if(lateness.begin(), lateness.end(),
                                      [](auto late) { return late <= std::chrono::microseconds{100}; });
    report.onTimePercent =
        lateness.empty() ? 0 : 100.0 * static_cast<double>(onTime) / static_cast<double>(lateness.size());
    report.cpuPercent = cpuPercent;
    return report;
}

void PrintTickFigures(const TickReport& report, const std::string& p99Target) {
    const std::string prefix = "tick " + std::to_string(report.intervalMs) + " ms " + report.mode + " ";
    PrintFigure(prefix + "late p50", report.p50Us, "us");
    PrintFigure(prefix + "late p99", report.p99Us, "us", p99Target);
    PrintFigure(prefix + "late max", report.maxUs, "us");
    PrintFigure(prefix + "cpu", report.cpuPercent, "%");
}

}  // namespace kubrano::bench
