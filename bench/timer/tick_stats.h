#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace kubrano::bench {

// Lateness of tick starts and the CPU share of a run.
struct TickReport {
    std::string mode;
    int intervalMs = 0;
    std::size_t ticks = 0;
    double p50Us = 0;
    double p99Us = 0;
    double maxUs = 0;
    double onTimePercent = 0;  // ticks no more than 100 us late
    double cpuPercent = 0;
};

// Lateness of one tick: its start minus the later of its due time and the end
// of the tick before it.
std::chrono::nanoseconds Lateness(std::chrono::steady_clock::time_point start,
                                  std::chrono::steady_clock::time_point due,
                                  std::chrono::steady_clock::time_point previousEnd);

TickReport Summarise(std::string mode, int intervalMs, std::vector<std::chrono::nanoseconds> lateness,
                     double cpuPercent);

// Figure lines of one run: lateness p50, p99 (against `p99Target`, may be empty), max, CPU %.
void PrintTickFigures(const TickReport& report, const std::string& p99Target);

}  // namespace kubrano::bench
