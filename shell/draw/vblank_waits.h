#pragma once
// Vertical-blank waits that are owed rather than slept one by one.

#include <chrono>
#include <functional>
#include <optional>

namespace kubrano {

// Sleeps on the steady clock without spinning.
void SleepUntilBoundary(std::chrono::steady_clock::time_point until);

// A wait only moves the moment owed to the next boundary after it; the thread
// sleeps once, when something is to be shown or the waits are over. Waits
// with nothing shown between them end where they would have ended one by one,
// for a single sleep.
class VBlankWaits {
public:
    using Clock = std::chrono::steady_clock;
    using Period = std::function<std::chrono::nanoseconds()>;
    using Now = std::function<Clock::time_point()>;
    using SleepUntil = std::function<void(Clock::time_point)>;

    // The steady clock's reading and sleep by default; tests drive their own.
    explicit VBlankWaits(Period period, Now now = Clock::now, SleepUntil sleep = SleepUntilBoundary);

    // One more vertical blank: the first boundary after the later of the
    // present moment and the moment already owed.
    void Wait();

    // Sleeps until the moment owed, if it is still ahead, and owes nothing more.
    void Settle();

    // The thread was woken late on purpose, at `start` or after it, and has
    // shown nothing since: the present moment of the waits is `start` instead
    // of the clock's, and moves on to each boundary settled. None: the clock's.
    void CountFrom(std::optional<Clock::time_point> start);

    // The moment owed; none when settled.
    std::optional<Clock::time_point> Owed() const;

private:
    Period period_;
    Now now_;
    SleepUntil sleep_;
    std::optional<Clock::time_point> owed_;
    std::optional<Clock::time_point> from_;
};

}  // namespace kubrano
