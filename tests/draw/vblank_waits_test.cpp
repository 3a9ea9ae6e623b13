// Owed vertical-blank waits against the same waits slept one by one.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "shell/draw/vblank.h"
#include "shell/draw/vblank_waits.h"

namespace kubrano {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
constexpr auto Period = 10ms;

// A clock that moves only by sleeps and by the work between the steps.
struct FakeTime {
    Clock::time_point now{};
    std::vector<Clock::time_point> sleeps;

    VBlankWaits Waits() {
        return VBlankWaits([] { return std::chrono::nanoseconds{Period}; }, [this] { return now; },
                           [this](Clock::time_point until) {
                               sleeps.push_back(until);
                               now = until;
                           });
    }
};

// 'w' waits, 's' shows (settles first), 'e' ends the redraw (settles), a digit
// works that many milliseconds.
struct Script {
    const char* name;
    Clock::duration start;
    std::string steps;
};

// Where each wait ends when every wait sleeps at once, as the waiter used to.
Clock::time_point OneByOne(const Script& script, int& sleeps) {
    Clock::time_point now{script.start};
    for (const char step : script.steps) {
        if (step == 'w') {
            now = NextVBlank(now, Period);
            ++sleeps;
        } else if (step >= '1' && step <= '9') {
            now += std::chrono::milliseconds{step - '0'};
        }
    }
    return now;
}

TEST(DrawVBlankWaits, EndWhereWaitsSleptOneByOneEndedAndSleepOnlyBeforeShowing) {
    const Script scripts[] = {
        {"one wait", 3ms, "we"},
        {"two waits, nothing shown between", 3ms, "wwe"},
        {"two waits, the board shown between", 3ms, "wswe"},
        {"start on a boundary", 10ms, "wwe"},
        {"work between the waits", 3ms, "w2we"},
        {"showing takes most of a period", 3ms, "ws8we"},
        {"three waits", 7ms, "wwwe"},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        FakeTime time{Clock::time_point{script.start}, {}};
        VBlankWaits waits = time.Waits();
        int shows = 0;
        for (const char step : script.steps) {
            if (step == 'w') waits.Wait();
            if (step == 's' || step == 'e') waits.Settle();
            if (step == 's') ++shows;
            if (step >= '1' && step <= '9') time.now += std::chrono::milliseconds{step - '0'};
        }
        int slept = 0;
        EXPECT_EQ(time.now, OneByOne(script, slept));
        EXPECT_EQ(time.sleeps.size(), static_cast<std::size_t>(shows + 1)) << "one sleep per show, one at the end";
        EXPECT_FALSE(waits.Owed());
    }
}

TEST(DrawVBlankWaits, SettlingWithNothingOwedOrAMomentPastDoesNotSleep) {
    FakeTime time{Clock::time_point{3ms}, {}};
    VBlankWaits waits = time.Waits();
    waits.Settle();
    waits.Wait();
    time.now += 25ms;  // the owed blank at 10 ms went by meanwhile
    waits.Settle();
    EXPECT_TRUE(time.sleeps.empty());
    waits.Wait();  // counts from now again
    EXPECT_EQ(waits.Owed(), Clock::time_point{30ms});
}

TEST(DrawVBlankWaits, CountedFromALateStartTheWaitsEndAsIfWokenAtTheStart) {
    struct Case {
        const char* name;
        Clock::duration start, woken;
        std::string steps;
        Clock::duration end;
        std::size_t sleeps;
    };
    const Case cases[] = {
        {"woken at the first blank, shown there, slept to the second", 3ms, 10ms, "wswe", 20ms, 1},
        {"woken at the second blank, nothing shown before it", 3ms, 20ms, "wwe", 20ms, 0},
        {"woken at the second, shown late there", 3ms, 20ms, "wswe", 20ms, 0},
        {"woken late past the first blank", 3ms, 12ms, "wswe", 20ms, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTime time{Clock::time_point{c.woken}, {}};
        VBlankWaits waits = time.Waits();
        waits.CountFrom(Clock::time_point{c.start});
        for (const char step : c.steps) {
            if (step == 'w') waits.Wait();
            if (step == 's') waits.Settle();
            if (step == 'e') {
                waits.Settle();
                waits.CountFrom(std::nullopt);
            }
        }
        EXPECT_EQ(time.now, Clock::time_point{c.end});
        EXPECT_EQ(time.sleeps.size(), c.sleeps);
        waits.Wait();  // a later redraw counts from the clock again
        EXPECT_EQ(waits.Owed(), NextVBlank(time.now, Period));
    }
}

}  // namespace
}  // namespace kubrano
