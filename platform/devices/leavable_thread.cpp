#include "platform/devices/leavable_thread.h"

#include <atomic>
#include <new>
#include <system_error>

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

std::thread MakeSystemThread(std::function<void()> body) { return std::thread(std::move(body)); }

LeavableThread::LeavableThread(std::function<void()> work, std::chrono::milliseconds patience,
                               const ThreadMaker& make)
    : patience_(patience) {
    try {
        auto done = std::make_shared<Done>();
        // The thread owns its work and the flag its owner may be waiting on.
        thread_ = make([work = std::move(work), done] {
            try {
                work();
            } catch (const std::bad_alloc&) {
                // The device's work ran out of memory: the game goes on without it.
            }
            // SDL keeps an error text per thread and frees it only when asked.
            if (const SdlFunctions* sdl = LoadedSdl()) sdl->TLSCleanup();
            done->finished.store(true, std::memory_order_release);
            done->wakeup.Signal();
        });
        done_ = std::move(done);
    } catch (const std::system_error&) {
        // No thread, or no descriptor for the flag's wake-up: as a device that cannot be opened.
    } catch (const std::bad_alloc&) {
    }
}

LeavableThread::~LeavableThread() {
    if (!Started()) return;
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

bool LeavableThread::Started() const { return thread_.joinable(); }

}  // namespace kubrano
