#include "window/devices/leavable_thread.h"

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace kubrano {

struct LeavableThread::Done {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
};

// What the thread owns: its work and the flag its owner may be waiting on.
struct LeavableThread::Job {
    std::function<void()> work;
    std::shared_ptr<Done> done;
};

int LeavableThread::Run(void* data) {
    const std::unique_ptr<Job> job(static_cast<Job*>(data));
    job->work();
    const std::lock_guard lock(job->done->mutex);
    job->done->done = true;
    job->done->changed.notify_all();
    return 0;
}

LeavableThread::LeavableThread(std::function<void()> work, std::chrono::milliseconds patience)
    : done_(std::make_shared<Done>()), patience_(patience) {
    auto job = std::make_unique<Job>(Job{std::move(work), done_});
    thread_ = SDL_CreateThread(Run, "kubrano-device", job.get());
    if (thread_ == nullptr) throw std::runtime_error(SDL_GetError());
    job.release();  // the thread owns it now
}

LeavableThread::~LeavableThread() {
    std::unique_lock lock(done_->mutex);
    if (done_->changed.wait_for(lock, patience_, [this] { return done_->done; })) {
        lock.unlock();
        SDL_WaitThread(thread_, nullptr);
    } else {
        SDL_DetachThread(thread_);  // stuck in a call that may never return; the process may end without it
    }
}

}  // namespace kubrano
