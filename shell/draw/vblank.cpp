/*
 * Paces waits on a computed grid, not a signal from the display: a refresh rate becomes a period,
 * and a sleep ends on the next multiple of it.
 */
#include "shell/draw/vblank.h"

#include <cmath>
#include <thread>

#include <QScreen>
#include <QWidget>

namespace kubrano {

std::chrono::nanoseconds RefreshPeriod(double refreshRateHz) {
    const double rate = refreshRateHz > 0.0 ? refreshRateHz : 60.0;
    // At 60 Hz this rounds to 16,666,667 ns.
    return std::chrono::nanoseconds{static_cast<std::int64_t>(std::llround(1e9 / rate))};
}

std::chrono::steady_clock::time_point NextVBlank(std::chrono::steady_clock::time_point now,
                                                 std::chrono::nanoseconds period) {
    using std::chrono::steady_clock;
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch());
    // Adding 1 keeps the result strictly later: with a period of 10, both 20 and 25 lead to 30.
    const auto beats = sinceEpoch / period + 1;
    return steady_clock::time_point{std::chrono::duration_cast<steady_clock::duration>(beats * period)};
}

void WaitForVBlank(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    const auto period = RefreshPeriod(screen != nullptr ? screen->refreshRate() : 0.0);
    std::this_thread::sleep_until(NextVBlank(std::chrono::steady_clock::now(), period));
}

}  // namespace kubrano
