#pragma once
// Wake-ups of a whole process: voluntary and involuntary context switches of
// all its threads, read from /proc.

#include <sys/types.h>

#include <map>

namespace kubrano::bench {

// Sample often enough that threads which end (the sound stream's) keep their
// count up to their last sample.
class TaskSwitches {
public:
    // Starts counting from the process's present state.
    explicit TaskSwitches(pid_t pid);

    // Reads every thread once more.
    void Sample();

    // Switches since the start, of all threads, and of the main (window) thread.
    long Total() const;
    long MainThread() const;

private:
    pid_t pid_;
    std::map<pid_t, long> start_;
    std::map<pid_t, long> last_;
};

}  // namespace kubrano::bench
