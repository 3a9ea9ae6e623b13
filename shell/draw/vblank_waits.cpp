/*
 * Adds up waits as one owed moment and sleeps for them together: with a period of 10 and the
 * present at 3, two waits owe 10, then 20, and Settle sleeps once, to 20.
 */
#include "shell/draw/vblank_waits.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "shell/draw/vblank.h"

namespace kubrano {

void SleepUntilBoundary(std::chrono::steady_clock::time_point until) { std::this_thread::sleep_until(until); }

VBlankWaits::VBlankWaits(Period period, Now now, SleepUntil sleep)
    : period_(std::move(period)), now_(std::move(now)), sleep_(std::move(sleep)) {}

void VBlankWaits::Wait() {
    const Clock::time_point present = from_ ? *from_ : now_();
    owed_ = NextVBlank(owed_ ? std::max(*owed_, present) : present, period_());
}

void VBlankWaits::Settle() {
    if (!owed_) return;
    const Clock::time_point until = *owed_;
    owed_.reset();
    // Without this step the next wait would count from the old start and could owe this same
    // boundary again.
    if (from_) from_ = until;
    if (now_() < until) sleep_(until);
}

void VBlankWaits::CountFrom(std::optional<Clock::time_point> start) { from_ = start; }

std::optional<VBlankWaits::Clock::time_point> VBlankWaits::Owed() const { return owed_; }

}  // namespace kubrano
