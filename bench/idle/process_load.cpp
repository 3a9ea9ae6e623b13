#include "bench/idle/process_load.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace kubrano::bench {
namespace {

// User and system time of a whole process in seconds; 0 once it has gone.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const auto afterName = line.rfind(')');
    if (afterName == std::string::npos) return 0;
    std::istringstream fields(line.substr(afterName + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // Fields 3 to 13 (state … cmajflt), then utime and stime.
    for (int i = 3; i <= 13; ++i) fields >> field;
    fields >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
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
