#pragma once
// A thread that its owner waits for only a moment when it goes away.

#include <chrono>
#include <functional>
#include <memory>

struct SDL_Thread;

namespace kubrano {

// For work that may hang in a device's open call: on destruction the owner
// waits up to `patience` for the work to end and otherwise leaves it to end on
// its own. The work must therefore own everything it touches. It runs on one
// of SDL's threads, so that SDL frees what it keeps per thread when it ends.
class LeavableThread {
public:
    // Throws std::runtime_error when no thread can be started.
    LeavableThread(std::function<void()> work, std::chrono::milliseconds patience);
    ~LeavableThread();
    LeavableThread(const LeavableThread&) = delete;
    LeavableThread& operator=(const LeavableThread&) = delete;

private:
    struct Done;
    struct Job;
    static int Run(void* job);

    std::shared_ptr<Done> done_;
    std::chrono::milliseconds patience_;
    SDL_Thread* thread_ = nullptr;
};

}  // namespace kubrano
