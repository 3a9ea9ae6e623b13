#pragma once
// A thread that its owner waits for only a moment when it goes away.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace kubrano {

// How a device's thread is made: as std::thread makes one, which throws
// std::system_error when the system has no thread or memory to give, or as a
// test stands in for it.
using ThreadMaker = std::function<std::thread(std::function<void()> body)>;
std::thread MakeSystemThread(std::function<void()> body);

// For work that may hang in a device's open call: on destruction the owner
// waits up to `patience` for the work to end and otherwise leaves it to end on
// its own. The work must therefore own everything it touches. When it ends,
// the thread frees what SDL kept for it, if SDL was loaded.
class LeavableThread {
public:
    // Runs `work` on a thread made by `make`. When none can be made, or the
    // work runs out of memory, the device is as one that cannot be opened:
    // the work does not run, or ends, and nothing is said.
    LeavableThread(std::function<void()> work, std::chrono::milliseconds patience,
                   const ThreadMaker& make = MakeSystemThread);
    ~LeavableThread();
    LeavableThread(const LeavableThread&) = delete;
    LeavableThread& operator=(const LeavableThread&) = delete;

    // Whether a thread was made and the work runs, or ran.
    bool Started() const;

private:
    struct Done;

    std::shared_ptr<Done> done_;
    std::chrono::milliseconds patience_;
    std::thread thread_;
};

}  // namespace kubrano
