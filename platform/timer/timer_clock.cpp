#include "platform/timer/timer_clock.h"

#include <algorithm>
#include <memory>
#include <thread>

namespace kubrano {

namespace {

using std::chrono::microseconds;
using std::chrono::steady_clock;

// How far ahead of a moment a sleep ends. The kernel wakes a sleeper some
// tens of microseconds late (more on a virtual machine), so the sleep ends a
// margin early and the rest is spent reading the clock. The margin follows
// the recent wake-up delays: it settles near their median, which keeps the
// spinning short; a wake-up later than that is late by its excess over the
// median only, where a plain timer is late by the whole delay.
class Margin {
public:
    microseconds Value() const { return value_; }

    void Learn(steady_clock::duration delay) {
        if (delay > Largest) return;
        value_ += delay > value_ ? Step : -Step;
        value_ = std::clamp(value_, Smallest, Largest);
    }

private:
    static constexpr microseconds Step{5};
    static constexpr microseconds Smallest{10};
    // Longer delays are the thread losing the CPU, not slow wake-ups; spinning
    // would not help against them.
    static constexpr microseconds Largest{250};

    microseconds value_{100};
};

// Sleeps to a moment with microsecond precision. When the caller has already
// woken itself the margin ahead, the delay of that wake-up is learned and the
// rest is spun.
void SleepPrecisely(Margin& margin, TimerTimePoint until) {
    const TimerTimePoint wakeAt = until - margin.Value();
    const TimerTimePoint now = steady_clock::now();
    if (now < wakeAt) {
        std::this_thread::sleep_until(wakeAt);
        margin.Learn(steady_clock::now() - wakeAt);
    } else {
        margin.Learn(now - wakeAt);
    }
    while (steady_clock::now() < until) {
    }
}

}  // namespace

TimerClock SteadyTimerClock() {
    const auto margin = std::make_shared<Margin>();
    return TimerClock{[] { return steady_clock::now(); },
                      [margin](TimerTimePoint until) { SleepPrecisely(*margin, until); },
                      [margin] { return std::chrono::nanoseconds{margin->Value()}; }};
}

}  // namespace kubrano
