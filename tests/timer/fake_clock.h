#pragma once

#include <algorithm>
#include <chrono>

#include "platform/timer/timer_clock.h"

namespace kubrano::test {

// A clock that moves only when told to; a sleep jumps to its end.
class FakeClock {
public:
    TimerClock AsClock() {
        return TimerClock{[this] { return now_; },
                          [this](TimerTimePoint until) { now_ = std::max(now_, until); }};
    }
    TimerTimePoint Now() const { return now_; }
    void Advance(std::chrono::nanoseconds by) { now_ += by; }

private:
    TimerTimePoint now_ = TimerTimePoint{} + std::chrono::hours{1};
};

}  // namespace kubrano::test
