/*
 * Counts how often a process's threads were switched out, from the per-thread counters under
 * /proc. The constructor stores a baseline, Sample overwrites the latest count of each thread it
 * still finds, and Total adds up the differences. A thread that ends keeps its last sampled count,
 * so whatever it did after that sample is not counted.
 */
#include "tests/e2e/task_switches.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace kubrano::e2e {
namespace {

std::filesystem::path TasksOf(pid_t pid) { return "/proc/" + std::to_string(pid) + "/task"; }

// Gives an empty name once the thread has gone, which matches no non-empty prefix.
std::string NameOf(const std::filesystem::path& task) {
    std::ifstream in(task / "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// The switches of one thread that the filter counts; -1 when it has gone.
long SwitchesOf(const std::filesystem::path& status, bool voluntaryOnly) {
    std::ifstream in(status);
    long total = 0;
    int found = 0;
    for (std::string line; std::getline(in, line);) {
        for (const char* key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
            if (line.rfind(key, 0) == 0) {
                if (!voluntaryOnly || key[0] == 'v') total += std::stol(line.substr(std::string(key).size()));
                ++found;
            }
        }
    }
    // Both lines must be found even when one is filtered out: 40 voluntary and 2 nonvoluntary give
    // 42, or 40 with voluntaryOnly.
    return found == 2 ? total : -1;
}

std::map<pid_t, long> ReadAll(pid_t pid, const SwitchFilter& filter) {
    std::map<pid_t, long> counts;
    std::error_code error;
    // Given an error code, opening the folder of a process already gone yields an empty map, not
    // an exception.
    for (const auto& task : std::filesystem::directory_iterator(TasksOf(pid), error)) {
        if (!filter.threadsNamed.empty() && NameOf(task.path()).rfind(filter.threadsNamed, 0) != 0) continue;
        const long switches = SwitchesOf(task.path() / "status", filter.voluntaryOnly);
        if (switches >= 0) counts[static_cast<pid_t>(std::stol(task.path().filename()))] = switches;
    }
    return counts;
}

}  // namespace

TaskSwitches::TaskSwitches(pid_t pid, SwitchFilter filter)
    : pid_(pid), filter_(std::move(filter)), start_(ReadAll(pid, filter_)), last_(start_) {}

void TaskSwitches::Sample() {
    for (const auto& [tid, count] : ReadAll(pid_, filter_)) last_[tid] = count;
}

long TaskSwitches::Total() const {
    long total = 0;
    for (const auto& [tid, count] : last_) {
        const auto start = start_.find(tid);
        // 100 at the start and 130 now add 30; a new thread at 7 adds 7.
        total += count - (start == start_.end() ? 0 : start->second);  // a new thread counts from zero
    }
    return total;
}

long TaskSwitches::MainThread() const {
    // On Linux the main thread's id is the pid. The result is also 0 when the name filter leaves
    // that thread out.
    const auto last = last_.find(pid_);
    const auto start = start_.find(pid_);
    return last == last_.end() || start == start_.end() ? 0 : last->second - start->second;
}

bool HasThreadNamed(pid_t pid, const std::string& prefix) {
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(TasksOf(pid), error))
        if (NameOf(task.path()).rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace kubrano::e2e
