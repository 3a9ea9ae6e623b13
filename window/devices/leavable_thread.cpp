#include "window/devices/leavable_thread.h"

#include <condition_variable>
#include <mutex>

#include "window/devices/sdl_library.h"

namespace kubrano {

struct LeavableThread::Done {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
};

LeavableThread::LeavableThread(std::function<void()> work, std::chrono::milliseconds patience)
    : done_(std::make_shared<Done>()), patience_(patience) {
    // The thread owns its work and the flag its owner may be waiting on.
    thread_ = std::thread([work = std::move(work), done = done_] {
        work();
        // SDL keeps an error text per thread and frees it only when asked.
        if (const SdlFunctions* sdl = LoadedSdl()) sdl->TLSCleanup();
        const std::lock_guard lock(done->mutex);
        done->done = true;
        done->changed.notify_all();
    });
}

LeavableThread::~LeavableThread() {
    std::unique_lock lock(done_->mutex);
    if (done_->changed.wait_for(lock, patience_, [this] { return done_->done; })) {
        lock.unlock();
        thread_.join();
    } else {
        thread_.detach();  // stuck in a call that may never return; the process may end without it
    }
}

}  // namespace kubrano
