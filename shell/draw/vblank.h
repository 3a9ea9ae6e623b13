#pragma once
// Waiting for the display's vertical blank, paced by a steady-clock grid of
// the screen's refresh period (Qt has no portable vblank signal for widgets).

#include <chrono>
#include <functional>

class QWidget;

namespace kubrano {

// Blocks until the next vertical blank; tests put a non-waiting one in.
using VBlankWaiter = std::function<void()>;

// Refresh period for a rate in Hz; 60 Hz when the rate is unknown (<= 0).
std::chrono::nanoseconds RefreshPeriod(double refreshRateHz);

// The first grid boundary strictly after `now`; the grid starts at the
// clock's epoch, so successive waits line up on the same beat.
std::chrono::steady_clock::time_point NextVBlank(std::chrono::steady_clock::time_point now,
                                                 std::chrono::nanoseconds period);

// Sleeps (never spins) until the next vertical blank of the widget's screen.
void WaitForVBlank(const QWidget& widget);

}  // namespace kubrano
