#include "bench/idle/process_load.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace kubrano::bench {
namespace {

// Time on a CPU of all a process's threads, in seconds; 0 once it has gone.
// The scheduler's own count, in nanoseconds: /proc's user and system times
// come in 10 ms steps, as coarse as a sound server's load over a second.
double CpuSeconds(pid_t pid) {
    std::error_code error;
    unsigned long long nanoseconds = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long onCpu = 0;
        if (in >> onCpu) nanoseconds += onCpu;
    }
    return static_cast<double>(nanoseconds) / 1e9;
}

double CpuSeconds(const std::vector<pid_t>& pids) {
    double total = 0;
    for (const pid_t pid : pids) total += CpuSeconds(pid);
    return total;
}

}  // namespace

ProcessLoad::ProcessLoad(const std::vector<pid_t>& pids)
    : pids_(pids), start_(std::chrono::steady_clock::now()), cpuStart_(CpuSeconds(pids)) {
    for (const pid_t pid : pids)
        switches_.emplace_back(pid, e2e::SwitchFilter{.threadsNamed = {}, .voluntaryOnly = true});
}

void ProcessLoad::Sample() {
    for (e2e::TaskSwitches& process : switches_) process.Sample();
}

Load ProcessLoad::Result() const {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    long wakeups = 0;
    for (const e2e::TaskSwitches& process : switches_) wakeups += process.Total();
    return {static_cast<double>(wakeups) / seconds, 100 * (CpuSeconds(pids_) - cpuStart_) / seconds};
}

}  // namespace kubrano::bench
