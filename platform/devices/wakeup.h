#pragma once
// A wake-up call from any thread to one waiting thread (an eventfd).

#include <chrono>

namespace kubrano {

// Signal never blocks and takes no lock, so the window thread may call it at
// any time; signals given while nobody waits are kept for the next wait.
class Wakeup {
public:
    Wakeup();
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    void Signal();
    // Sleeps until a signal comes and takes all signals given so far.
    void Wait();
    // As Wait, for at most `limit`; returns whether a signal came.
    bool WaitFor(std::chrono::nanoseconds limit);

private:
    int fd_;
};

}  // namespace kubrano
