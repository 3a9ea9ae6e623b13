#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/joystick/joystick.h"

namespace kubrano {
namespace {

constexpr int Min = std::numeric_limits<std::int16_t>::min();
constexpr int Max = std::numeric_limits<std::int16_t>::max();

int Map(int raw) { return Joystick::MapAxis(static_cast<std::int16_t>(raw)); }

struct AxisCase {
    int raw;
    int mapped;
};

void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.raw << " -> " << c.mapped; }

class JoystickAxisPoints : public testing::TestWithParam<AxisCase> {};

TEST_P(JoystickAxisPoints, MapsToExpectedValue) {
    EXPECT_EQ(Map(GetParam().raw), GetParam().mapped) << "raw " << GetParam().raw;
}

INSTANTIATE_TEST_SUITE_P(Joystick, JoystickAxisPoints,
                         testing::Values(AxisCase{Min, -1000}, AxisCase{Max, 1000}, AxisCase{0, 0},
                                         // last raw values inside the dead zone, and the first ones past it
                                         AxisCase{16383, 0}, AxisCase{-16384, 0}, AxisCase{16384, 1},
                                         AxisCase{-16385, -1},
                                         // three quarters of the way: half of the live range
                                         AxisCase{24576, 501}, AxisCase{-24576, -500}));

TEST(JoystickAxis, WholeRawRangeIsMonotoneBoundedAndSymmetric) {
    int previous = Map(Min);
    for (int raw = Min; raw <= Max; ++raw) {
        const int mapped = Map(raw);
        ASSERT_GE(mapped, -1000) << "raw " << raw;
        ASSERT_LE(mapped, 1000) << "raw " << raw;
        ASSERT_GE(mapped, previous) << "raw " << raw;
        // Half way or less from the centre reads 0, anything further does not.
        const bool inDeadZone = raw >= -16384 && raw <= 16383;
        ASSERT_EQ(mapped == 0, inDeadZone) << "raw " << raw;
        if (raw > Min) {
            ASSERT_LE(std::abs(mapped + Map(-raw)), 1) << "raw " << raw;
        }
        previous = mapped;
    }
}

}  // namespace
}  // namespace kubrano
