// When ticks fall due, driven by a fake clock and direct polls.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "platform/timer/game_timer.h"
#include "tests/timer/fake_clock.h"

namespace kubrano {
namespace {

using namespace std::chrono_literals;

// Ticks come only from direct polls here, as no test in this fixture runs an event loop. The clock
// stands still between advances, so a due time can be checked to the nanosecond.
class TimerSchedule : public ::testing::Test {
protected:
    TimerSchedule() {
        // The offscreen platform starts inactive; these tests are about the clock.
        timer.SetApplicationActive(true);
    }

    // Moves the clock and polls; returns whether a tick came.
    bool AdvanceAndPoll(std::chrono::nanoseconds by) {
        clock.Advance(by);
        return timer.Poll();
    }

    // The timer's clock and handler refer to the members above it. They are declared first, so
    // they are ready when the timer is built and outlive it.
    test::FakeClock clock;
    std::vector<TimerTimePoint> tickStarts;
    // Runs inside the tick, after its start is recorded; empty means the tick only records. A
    // handler that replaces inTick does so in its last statement, because the assignment destroys
    // the closure that is running.
    std::function<void()> inTick;
    GameTimer timer{[this] {
                        tickStarts.push_back(clock.Now());
                        if (inTick) inTick();
                    },
                    60, clock.AsClock()};
};

TEST_F(TimerSchedule, CreatedEnabledAndActiveOnlyWithItsInterval) {
    const GameTimer fresh{[] {}, 75, clock.AsClock()};
    EXPECT_EQ(fresh.Interval(), 75);
    EXPECT_TRUE(fresh.Enabled());
    EXPECT_TRUE(fresh.ActiveOnly());
}

// The limit is inclusive: no tick at 60 ms less 1 ns, one at exactly 60 ms. A second poll at the
// same instant gives nothing, as the reference has moved to the tick just started.
TEST_F(TimerSchedule, TicksOnceTheIntervalHasPassedSinceTheLastTickStarted) {
    EXPECT_FALSE(AdvanceAndPoll(60ms - 1ns));
    EXPECT_TRUE(AdvanceAndPoll(1ns));
    EXPECT_FALSE(timer.Poll());
    EXPECT_FALSE(AdvanceAndPoll(59ms));
    EXPECT_TRUE(AdvanceAndPoll(1ms));
    EXPECT_EQ(tickStarts.size(), 2u);
}

// The 500 ms spent stopped must not count. Against the old reference the timer would be overdue as
// soon as it started.
TEST_F(TimerSchedule, StartingAStoppedTimerBeginsAFreshInterval) {
    timer.SetEnabled(false);
    EXPECT_FALSE(AdvanceAndPoll(500ms));
    timer.SetEnabled(true);
    EXPECT_FALSE(AdvanceAndPoll(59ms));
    EXPECT_TRUE(AdvanceAndPoll(1ms));
}

// 30 ms before the call and 30 ms after it make up the full 60 ms. Had the call begun a fresh
// interval, the tick would be due only at 90 ms.
TEST_F(TimerSchedule, StartingARunningTimerKeepsItsReference) {
    clock.Advance(30ms);
    timer.SetEnabled(true);
    EXPECT_TRUE(AdvanceAndPoll(30ms));
}

TEST_F(TimerSchedule, StopInsideTheHandlerStopsFurtherTicks) {
    inTick = [this] { timer.SetEnabled(false); };
    EXPECT_TRUE(AdvanceAndPoll(60ms));
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(AdvanceAndPoll(10s));
    EXPECT_EQ(tickStarts.size(), 1u);
}

// Counted from the tick's start, the handler stops the timer at 5 ms and starts it again at 7 ms.
// The next tick is then due at 67 ms, not at 60 ms.
TEST_F(TimerSchedule, RestartInsideTheHandlerDelaysTheNextTickToAFullIntervalAfterIt) {
    // A turn: some work, then stop and start around the rotation.
    inTick = [this] {
        clock.Advance(5ms);
        timer.SetEnabled(false);
        clock.Advance(2ms);
        timer.SetEnabled(true);
        inTick = nullptr;
    };
    ASSERT_TRUE(AdvanceAndPoll(60ms));
    const TimerTimePoint restarted = tickStarts[0] + 7ms;
    clock.Advance(restarted + 60ms - 1ns - clock.Now());
    EXPECT_FALSE(timer.Poll());
    EXPECT_TRUE(AdvanceAndPoll(1ns));
}

// The handler returns 600 ms after its start, when the next tick is 540 ms overdue. One tick comes
// at once, the other missed ones are not made up, and the one after it is due at 660 ms.
TEST_F(TimerSchedule, LongHandlerGivesOneLateTickThenAFullIntervalAfterItsStart) {
    inTick = [this] {
        clock.Advance(10 * 60ms);  // ten intervals of work
        inTick = nullptr;
    };
    ASSERT_TRUE(AdvanceAndPoll(60ms));
    EXPECT_TRUE(timer.Poll());
    EXPECT_FALSE(timer.Poll());
    ASSERT_EQ(tickStarts.size(), 2u);
    EXPECT_EQ(tickStarts[1] - tickStarts[0], 600ms);
    EXPECT_FALSE(AdvanceAndPoll(60ms - 1ns));
    EXPECT_TRUE(AdvanceAndPoll(1ns));
}

struct IntervalChange {
    const char* name;
    // Both times count from the reference, the instant the fixture was built, and not from the
    // change.
    std::chrono::milliseconds elapsedBeforeChange;
    int newInterval;
    std::chrono::milliseconds dueAfterReference;
};

// Lets GoogleTest print the case's name instead of the bytes of the struct.
void PrintTo(const IntervalChange& change, std::ostream* out) { *out << change.name; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class TimerIntervalChange : public TimerSchedule, public ::testing::WithParamInterface<IntervalChange> {};

TEST_P(TimerIntervalChange, AppliesAgainstTheUnchangedReference) {
    const IntervalChange change = GetParam();
    const TimerTimePoint reference = clock.Now();
    clock.Advance(change.elapsedBeforeChange);
    timer.SetInterval(change.newInterval);
    EXPECT_EQ(timer.Interval(), std::max(change.newInterval, 0));
    // A due time still ahead is approached to within 1 ns, where no tick may come yet. For
    // "Longer", changed at 50 ms to 100, that is 100 ms after the reference, not 150. For
    // "ShorterAlreadyPassed" 20 ms is behind the 30 already elapsed, so the first poll must tick.
    if (change.dueAfterReference > change.elapsedBeforeChange) {
        clock.Advance(reference + change.dueAfterReference - 1ns - clock.Now());
        EXPECT_FALSE(timer.Poll());
        clock.Advance(1ns);
    }
    EXPECT_TRUE(timer.Poll());
}

INSTANTIATE_TEST_SUITE_P(Timer, TimerIntervalChange,
                         ::testing::Values(IntervalChange{"ShorterAlreadyPassed", 30ms, 20, 20ms},
                                           IntervalChange{"ShorterStillAhead", 10ms, 20, 20ms},
                                           IntervalChange{"Longer", 50ms, 100, 100ms},
                                           IntervalChange{"NegativeMeansEveryPoll", 0ms, -5, 0ms}),
                         [](const auto& info) { return std::string(info.param.name); });

// The new interval runs from the start of the tick that set it. The handler used up 3 ms of the
// 56, so 53 ms remain when it returns.
TEST_F(TimerSchedule, SpeedUpInsideTheHandlerAppliesToTheNextTick) {
    inTick = [this] {
        clock.Advance(3ms);
        timer.SetInterval(56);
        inTick = nullptr;
    };
    ASSERT_TRUE(AdvanceAndPoll(60ms));
    EXPECT_FALSE(AdvanceAndPoll(56ms - 3ms - 1ns));
    EXPECT_TRUE(AdvanceAndPoll(1ns));
}

// Losing the front holds the ticks back but leaves Enabled as it was, so the two states can be
// told apart.
TEST_F(TimerSchedule, NoTicksWhileAnotherApplicationIsActive) {
    timer.SetApplicationActive(false);
    EXPECT_FALSE(AdvanceAndPoll(10s));
    EXPECT_TRUE(timer.Enabled());
}

// Neither the 50 ms before the application went inactive nor the second spent inactive counts
// towards the next tick.
TEST_F(TimerSchedule, ReactivationBeginsAFreshInterval) {
    clock.Advance(50ms);
    timer.SetApplicationActive(false);
    clock.Advance(1s);
    timer.SetApplicationActive(true);
    EXPECT_FALSE(AdvanceAndPoll(60ms - 1ns));
    EXPECT_TRUE(AdvanceAndPoll(1ns));
}

TEST_F(TimerSchedule, WithoutActiveOnlyTicksGoOnWhileInactive) {
    timer.SetActiveOnly(false);
    timer.SetApplicationActive(false);
    EXPECT_TRUE(AdvanceAndPoll(60ms));
}

// Coming back to the front begins a fresh interval only for a timer that is enabled.
TEST_F(TimerSchedule, ReactivationOfAStoppedTimerDoesNotStartIt) {
    timer.SetEnabled(false);
    timer.SetApplicationActive(false);
    timer.SetApplicationActive(true);
    EXPECT_FALSE(AdvanceAndPoll(10s));
}

}  // namespace
}  // namespace kubrano

namespace kubrano {
namespace {

using namespace std::chrono_literals;

// A tick whose first act waits 7 ms past its due time (a redraw's blank).
class TimerFirstWait : public TimerSchedule {
protected:
    TimerFirstWait() {
        timer.SetFirstWait([](TimerTimePoint due) { return due + 7ms; });
    }
    std::vector<TimerTimePoint> counted;  // TickStart inside each tick
    // Unlike the handlers that clear themselves, this one stays in place and records each tick.
    void CountStarts() {
        inTick = [this] { counted.push_back(timer.TickStart()); };
    }
};

// The tick counts from its due time plus whatever the poll came later than the first wait: polled
// 7.3 ms after the due time it counts from 0.3 ms. Polled at 2 ms, before the wait is over, it
// counts from the due time itself and not from earlier.
TEST_F(TimerFirstWait, ATickWokenAtItsFirstWaitCountsFromItsDueTime) {
    CountStarts();
    struct Case {
        const char* name;
        std::chrono::nanoseconds pollAfterDue;
        std::chrono::nanoseconds countedAfterDue;
    };
    const Case cases[] = {
        {"on time at the first wait", 7ms, 0ms},
        {"polled before the first wait", 2ms, 0ms},
        {"woken 300 us late", 7ms + 300us, 300us},
    };
    // The cases build on each other: each takes its due time from the start counted in the case
    // before, and the last poll of a case leaves the clock 1 ns short of the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TimerTimePoint due = timer.TickStart() + 60ms;
        clock.Advance(due + c.pollAfterDue - clock.Now());
        ASSERT_TRUE(timer.Poll());
        EXPECT_EQ(counted.back(), due + c.countedAfterDue);
        // The next tick is due a full interval after the counted start.
        clock.Advance(counted.back() + 60ms - 1ns - clock.Now());
        EXPECT_FALSE(timer.Poll());
    }
}

// The first handler ends 70 ms after its start, so the next tick, due at 60 ms, is late before it
// can be armed. Polled at 90 ms it counts from 90 ms, with nothing taken off for the first wait.
TEST_F(TimerFirstWait, ATickAlreadyDueWhenArmedCountsFromItsDispatchAsBefore) {
    inTick = [this] {
        clock.Advance(70ms);  // runs past the next due time
        inTick = [this] { counted.push_back(timer.TickStart()); };
    };
    ASSERT_TRUE(AdvanceAndPoll(60ms));
    clock.Advance(20ms);
    ASSERT_TRUE(timer.Poll());
    EXPECT_EQ(counted.back(), clock.Now());
}

}  // namespace
}  // namespace kubrano
