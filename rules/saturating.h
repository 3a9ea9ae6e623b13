#pragma once
// Counters and the rotation centre stop at the ends of their range instead of
// wrapping: a state no game reaches can hold any value, and moving on from it
// must stay defined.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kubrano {

constexpr std::int32_t SaturatingAdd(std::int32_t value, std::int64_t by) {
    constexpr std::int64_t Low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t High = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::int64_t{value} + by, Low, High));
}

}  // namespace kubrano
