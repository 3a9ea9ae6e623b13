// Axis scaling with a 50 % dead zone on each side of the centre.

#include "platform/joystick/joystick.h"

namespace kubrano {

namespace {

constexpr int Range = 1000;

// Position `distance` of `end` beyond the centre (0 <= distance <= end) scaled
// to 0..Range: 0 up to end / 2, then linear. Rounded away from zero so that
// every position past the dead zone counts as pushed.
int ScaleBeyondDeadZone(std::int64_t distance, std::int64_t end) {
    const std::int64_t past = 2 * distance - end;  // in units of end / 2
    if (past <= 0) {
        return 0;
    }
    return static_cast<int>((past * Range + end - 1) / end);
}

}  // namespace

int Joystick::MapAxis(std::int16_t raw) {
    // The int16 range is lopsided: -32768 is the left end, 32767 the right.
    constexpr std::int64_t NegativeEnd = 32768;
    constexpr std::int64_t PositiveEnd = 32767;
    if (raw < 0) {
        return -ScaleBeyondDeadZone(-static_cast<std::int64_t>(raw), NegativeEnd);
    }
    return ScaleBeyondDeadZone(raw, PositiveEnd);
}

}  // namespace kubrano
