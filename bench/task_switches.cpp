/*
 * Counts context switches per thread from /proc as the difference between a first reading and the
 * latest one. The constructor takes the first, Sample refreshes the latest, and the totals use
 * only these stored maps, so they are as fresh as the last Sample.
 */
#include "bench/task_switches.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace kubrano::bench {
namespace {

// Voluntary plus involuntary switches of one thread; -1 when it has gone.
long SwitchesOf(const std::filesystem::path& status) {
    std::ifstream in(status);
    long total = 0;
    int found = 0;
    for (std::string line; std::getline(in, line);) {
        for (const char* key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
            // Matching at position 0 keeps the first key from also matching inside the
            // "nonvoluntary" line.
            if (line.rfind(key, 0) == 0) {
                total += std::stol(line.substr(std::string(key).size()));
                ++found;
            }
        }
    }
    return found == 2 ? total : -1;
}

std::map<pid_t, long> ReadAll(pid_t pid) {
    std::map<pid_t, long> counts;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        const long switches = SwitchesOf(task.path() / "status");
        if (switches >= 0) counts[static_cast<pid_t>(std::stol(task.path().filename()))] = switches;
    }
    return counts;
}

}  // namespace

TaskSwitches::TaskSwitches(pid_t pid) : pid_(pid), start_(ReadAll(pid)), last_(start_) {}

void TaskSwitches::Sample() {
    // Threads missing from this reading keep their old entry, so their switches stay in Total.
    for (const auto& [tid, count] : ReadAll(pid_)) last_[tid] = count;
}

long TaskSwitches::Total() const {
    long total = 0;
    for (const auto& [tid, count] : last_) {
        const auto start = start_.find(tid);
        // A thread going from 100 to 150 and a new one at 30 give 80.
        total += count - (start == start_.end() ? 0 : start->second);  // a new thread counts from zero
    }
    return total;
}

long TaskSwitches::MainThread() const {
    // On Linux the main thread's id equals the process id.
    const auto last = last_.find(pid_);
    const auto start = start_.find(pid_);
    return last == last_.end() || start == start_.end() ? 0 : last->second - start->second;
}

}  // namespace kubrano::bench
