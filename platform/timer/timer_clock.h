#pragma once

#include <chrono>
#include <functional>

namespace kubrano {

using TimerTimePoint = std::chrono::steady_clock::time_point;

// The time source of the game timer: reading the clock and waiting for a
// moment on it. Tests put a hand-driven clock in here.
struct TimerClock {
    std::function<TimerTimePoint()> now;
    std::function<void(TimerTimePoint)> sleepUntil;
    // How long before a moment the caller's own wake-up should come so that
    // sleepUntil ends on it without sleeping again; none means zero.
    std::function<std::chrono::nanoseconds()> wakeLead = {};
};

// The monotonic system clock. Its sleeps end within a few microseconds of
// their target: they sleep most of the way and spin the last tens of
// microseconds. A caller that wakes itself wakeLead ahead of the target
// only spins. Its sleeps are as precise as the thread's timer slack lets
// them be: the program sets it to 1 ns at its start (process_settings.h).
TimerClock SteadyTimerClock();

}  // namespace kubrano
