#pragma once
// The wake-ups and CPU time of a group of processes (a sound server's), read
// from /proc over a measured span.

#include <sys/types.h>

#include <chrono>
#include <vector>

#include "tests/e2e/task_switches.h"

namespace kubrano::bench {

struct Load {
    double wakeups = 0;  // voluntary context switches per second, all threads
    double cpu = 0;      // percent of one core
};

class ProcessLoad {
public:
    // Starts counting from the processes' present state.
    explicit ProcessLoad(const std::vector<pid_t>& pids);

    // Reads every thread once more; call every 100 ms or so.
    void Sample();
    // Since the start.
    Load Result() const;

private:
    std::vector<pid_t> pids_;
    std::vector<e2e::TaskSwitches> switches_;
    std::chrono::steady_clock::time_point start_;
    double cpuStart_;
};

}  // namespace kubrano::bench
