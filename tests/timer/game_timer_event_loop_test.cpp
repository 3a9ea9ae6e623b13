// The timer on a running Qt event loop: nested loops, real clock, app state.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <vector>

#include "tests/timer/fake_clock.h"
#include "platform/timer/game_timer.h"

namespace kubrano {
namespace {

using namespace std::chrono_literals;

// Runs a nested event loop until `done` holds or the time runs out.
void SpinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // Both ways out look the same to the caller, so a test checks its condition again afterwards.
    // `done` is first asked when the 1 ms timer fires, not before the loop starts.
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(1);
    // With the loop as its context object, this shot is dropped if the loop has already ended and
    // gone.
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
}

void Spin(std::chrono::milliseconds duration) {
    SpinUntil([] { return false; }, duration);
}

// The fake clock moves only inside the first tick, so the second tick has to come from the event
// loop without any further advance. The interval of 0 set in the handler makes that possible: the
// next tick is due at once.
TEST(TimerReentry, NestedEventLoopInTheHandlerGetsNoTick) {
    test::FakeClock clock;
    int depth = 0;
    int deepest = 0;
    int ticks = 0;
    // The handler has to name the timer that is being built around it, so it goes through this
    // pointer, which is set before the first tick can come.
    GameTimer* self = nullptr;
    GameTimer timer{[&] {
                        ++ticks;
                        // Raised on entry and lowered on exit: a tick inside a tick would make
                        // `deepest` 2.
                        deepest = std::max(deepest, ++depth);
                        if (ticks == 1) {
                            // Overdue many times over, restarted, shortened: still
                            // nothing may run until this tick returns.
                            clock.Advance(10s);
                            EXPECT_FALSE(self->Poll());
                            self->SetEnabled(false);
                            self->SetEnabled(true);
                            self->SetInterval(0);
                            clock.Advance(1s);
                            Spin(30ms);
                            QCoreApplication::processEvents();
                        }
                        --depth;
                    },
                    60, clock.AsClock()};
    self = &timer;
    // A timer starts out active-only, and the offscreen platform has no active window, so without
    // this Poll would give no tick.
    timer.SetApplicationActive(true);

    clock.Advance(60ms);
    ASSERT_TRUE(timer.Poll());
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(deepest, 1);
    // Once the tick is over the timer goes on from the event loop.
    SpinUntil([&] { return ticks >= 2; }, 2000ms);
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(deepest, 1);
}

TEST(TimerEventLoop, RealClockTicksArriveAtLeastAnIntervalApartAndStopAtOnce) {
    constexpr int Ticks = 5;
    std::vector<TimerTimePoint> starts;
    GameTimer* self = nullptr;
    // The clock's last reading inside the handler is the tick's dispatch time.
    const TimerClock steady = SteadyTimerClock();
    TimerTimePoint lastReading{};
    GameTimer timer{[&] {
                        starts.push_back(lastReading);
                        // Stopping in the fifth tick must hold at once. The 50 ms spin at the end
                        // has room for ten more intervals of 5 ms, and the count has to stay at 5.
                        if (starts.size() == Ticks) self->SetEnabled(false);
                    },
                    5, TimerClock{[&] { return lastReading = steady.now(); }, steady.sleepUntil}};
    self = &timer;
    timer.SetActiveOnly(false);

    SpinUntil([&] { return starts.size() >= Ticks; }, 5000ms);
    ASSERT_EQ(starts.size(), Ticks);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 5ms) << "tick " << i;
    }
    Spin(50ms);
    EXPECT_EQ(starts.size(), Ticks);
}

// With an interval of 20 ms and a first wait of 3 ms, the loop should wake 23 ms after the
// reference. If it wakes at 23.4 ms, the tick counts from 20.4 ms: the planned wait is taken off
// and the lateness stays in.
TEST(TimerEventLoop, WithAFirstWaitTheLoopIsWokenAtItAndTheTickCountsFromItsDueTime) {
    const TimerClock steady = SteadyTimerClock();
    TimerTimePoint lastReading{};
    std::vector<TimerTimePoint> dispatched;
    std::vector<TimerTimePoint> counted;
    GameTimer* self = nullptr;
    GameTimer timer{[&] {
                        dispatched.push_back(lastReading);
                        counted.push_back(self->TickStart());
                    },
                    20, TimerClock{[&] { return lastReading = steady.now(); }, steady.sleepUntil, steady.wakeLead}};
    self = &timer;
    const TimerTimePoint due = timer.TickStart() + 20ms;
    timer.SetActiveOnly(false);
    timer.SetFirstWait([](TimerTimePoint at) { return at + 3ms; });

    // More ticks may come before the loop is left; only the first is compared, because `due`
    // belongs to it alone.
    SpinUntil([&] { return !dispatched.empty(); }, 2000ms);
    ASSERT_FALSE(dispatched.empty());
    EXPECT_GE(dispatched[0], due + 3ms) << "not before the first wait";
    // Counted from the due time, later only by as much as the wake-up was.
    EXPECT_EQ(counted[0] - due, dispatched[0] - (due + 3ms));
}

// The timer is made before the window is shown, so it has to notice the change of state itself.
// The first assertion makes sure there is a change to notice.
TEST(TimerEventLoop, FollowsTheApplicationStateOfQt) {
    GameTimer timer{[] {}, 75};
    ASSERT_FALSE(timer.ApplicationActive()) << "offscreen starts without an active window";
    QWindow window;
    window.show();
    SpinUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, 2000ms);
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    EXPECT_TRUE(timer.ApplicationActive());
}

}  // namespace
}  // namespace kubrano
