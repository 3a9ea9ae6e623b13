#pragma once
// One start of a program, measured from outside: the time to its first frame
// as a watch sees it, and its peak memory after it has run a while.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kubrano::bench {

struct Start {
    double firstFrameMs = 0;
    double peakMemoryMb = 0;
    bool painted = false;
};

// How the first frame is seen: `seen` is asked every 2 ms and given what the
// program wrote to standard error since the last call (only with
// `readsStandardError`; else that goes to /dev/null); `afterEnd` runs once the
// program has ended, to wait until the display is as before.
struct FrameWatch {
    bool readsStandardError = false;
    std::function<bool(const std::string& newError)> seen;
    std::function<void()> afterEnd = [] {};
};

// Starts `program` with `environment` added to this process's own (NAME=VALUE),
// waits for its first frame (at most 20 s), lets it run `settle`, ends it and
// reads its peak resident memory.
Start MeasureStart(const std::string& program, const std::vector<std::string>& environment,
                   const FrameWatch& watch, std::chrono::milliseconds settle);

double Median(std::vector<double> values);

}  // namespace kubrano::bench
