#pragma once
// Wake-ups of a whole process: voluntary and involuntary context switches of
// all its threads, or of some of them, read from /proc.

#include <sys/types.h>

#include <map>
#include <string>

namespace kubrano::e2e {

struct SwitchFilter {
    std::string threadsNamed;    // threads whose names begin so; all when empty
    bool voluntaryOnly = false;  // sleeps alone, not a busy machine's preemptions
};

// Sample often enough that threads which end (the sound stream's) keep their
// count up to their last sample.
class TaskSwitches {
public:
    // Starts counting from the process's present state.
    explicit TaskSwitches(pid_t pid, SwitchFilter filter = {});

    // Reads every thread once more.
    void Sample();

    // Switches since the start, of all threads counted, and of the main (window) thread.
    long Total() const;
    long MainThread() const;

private:
    pid_t pid_;
    SwitchFilter filter_;
    std::map<pid_t, long> start_;
    std::map<pid_t, long> last_;
};

// Whether a thread of the process has a name that begins with `prefix`.
bool HasThreadNamed(pid_t pid, const std::string& prefix);

}  // namespace kubrano::e2e
