#pragma once
// A thread that its owner waits for only a moment when it goes away.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace kubrano {

// For work that may hang in a device's open call: on destruction the owner
// waits up to `patience` for the work to end and otherwise leaves it to end on
// its own. The work must therefore own everything it touches. When it ends,
// the thread frees what SDL kept for it, if SDL was loaded.
class LeavableThread {
public:
    // Throws std::system_error (a std::runtime_error) when no thread can be started.
    LeavableThread(std::function<void()> work, std::chrono::milliseconds patience);
    ~LeavableThread();
    LeavableThread(const LeavableThread&) = delete;
    LeavableThread& operator=(const LeavableThread&) = delete;

private:
    struct Done;

    std::shared_ptr<Done> done_;
    std::chrono::milliseconds patience_;
    std::thread thread_;
};

}  // namespace kubrano
