#include "platform/timer/loop_wake.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cstdint>
#include <utility>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace kubrano {

namespace {

// Qt waits in whole milliseconds, rounded up, so its timers come up to ~1.2 ms
// late; the fallback wakes this much earlier and the clock sleeps the rest.
constexpr std::chrono::milliseconds FallbackLead{2};

}  // namespace

LoopWake::LoopWake(Handler onWake, QObject* parent) : QObject(parent), onWake_(std::move(onWake)) {
#ifdef __linux__
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Fired(); });
        return;
    }
#endif
    fallback_.setSingleShot(true);
    fallback_.setTimerType(Qt::PreciseTimer);
    connect(&fallback_, &QTimer::timeout, this, [this] { Fired(); });
}

LoopWake::~LoopWake() {
    notifier_.reset();
#ifdef __linux__
    if (fd_ >= 0) close(fd_);
#endif
}

void LoopWake::Start(std::chrono::nanoseconds after) {
    armed_ = true;
#ifdef __linux__
    if (fd_ >= 0) {
        // A zero value would disarm the timer: at once means one nanosecond.
        const auto wait = std::max(after, std::chrono::nanoseconds{1});
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
        itimerspec value{};
        value.it_value.tv_sec = static_cast<time_t>(seconds.count());
        value.it_value.tv_nsec = static_cast<long>((wait - seconds).count());
        timerfd_settime(fd_, 0, &value, nullptr);
        return;
    }
#endif
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(after - FallbackLead);
    fallback_.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
}

void LoopWake::Stop() {
    // A wake that has fired is off already: no call to the kernel each tick.
    if (!std::exchange(armed_, false)) return;
#ifdef __linux__
    if (fd_ >= 0) {
        const itimerspec off{};
        timerfd_settime(fd_, 0, &off, nullptr);
        return;
    }
#endif
    fallback_.stop();
}

void LoopWake::Fired() {
#ifdef __linux__
    if (fd_ >= 0) {
        std::uint64_t expirations = 0;
        // Empties the descriptor; nothing to read after a stop or re-arm.
        if (read(fd_, &expirations, sizeof expirations) != sizeof expirations) return;
    }
#endif
    if (!armed_) return;
    armed_ = false;
    onWake_();
}

}  // namespace kubrano
