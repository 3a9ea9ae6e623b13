#include "platform/devices/leavable_thread.h"

#include <atomic>

#include "platform/devices/sdl_library.h"
#include "platform/devices/wakeup.h"

namespace kubrano {

// An atomic flag and an eventfd rather than a condition variable: a timed wait
// on one goes through pthread_cond_clockwait, which ThreadSanitizer cannot
// see, so every end of a thread would look like a race to it.
struct LeavableThread::Done {
    std::atomic<bool> finished{false};
    Wakeup wakeup;
};

LeavableThread::LeavableThread(std::function<void()> work, std::chrono::milliseconds patience)
    : done_(std::make_shared<Done>()), patience_(patience) {
    // The thread owns its work and the flag its owner may be waiting on.
    thread_ = std::thread([work = std::move(work), done = done_] {
        work();
        // SDL keeps an error text per thread and frees it only when asked.
        if (const SdlFunctions* sdl = LoadedSdl()) sdl->TLSCleanup();
        done->finished.store(true, std::memory_order_release);
        done->wakeup.Signal();
    });
}

LeavableThread::~LeavableThread() {
    const auto end = std::chrono::steady_clock::now() + patience_;
    while (!done_->finished.load(std::memory_order_acquire)) {
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            thread_.detach();  // stuck in a call that may never return; the process may end without it
            return;
        }
        done_->wakeup.WaitFor(left);
    }
    thread_.join();
}

}  // namespace kubrano
