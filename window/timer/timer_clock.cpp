#include "window/timer/timer_clock.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace kubrano {

namespace {

using std::chrono::microseconds;
using std::chrono::steady_clock;

// Sleeps to a moment with microsecond precision. The kernel wakes a sleeper
// some tens of microseconds late (more on a virtual machine), so the sleep
// ends a margin early and the rest is spent reading the clock. The margin
// follows the recent wake-up delays: it settles near their 80th percentile,
// which keeps the spinning short while most sleeps still end in time.
class PreciseSleep {
public:
    void operator()(TimerTimePoint until) {
        const TimerTimePoint wakeAt = until - margin_;
        if (steady_clock::now() < wakeAt) {
            std::this_thread::sleep_until(wakeAt);
            Learn(steady_clock::now() - wakeAt);
        }
        while (steady_clock::now() < until) {
        }
    }

private:
    static constexpr microseconds Step{5};
    static constexpr microseconds Smallest{10};
    // Longer delays are the thread losing the CPU, not slow wake-ups; spinning
    // would not help against them.
    static constexpr microseconds Largest{250};

    void Learn(steady_clock::duration delay) {
        if (delay > Largest) return;
        margin_ += delay > margin_ ? 4 * Step : -Step;
        margin_ = std::clamp(margin_, Smallest, Largest);
    }

    microseconds margin_{100};
};

}  // namespace

TimerClock SteadyTimerClock() {
#ifdef __linux__
    // The default slack of 50 us would eat most of the tick's precision budget.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    return TimerClock{[] { return steady_clock::now(); }, PreciseSleep{}};
}

}  // namespace kubrano
