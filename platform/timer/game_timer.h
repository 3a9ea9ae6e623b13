#pragma once
// The game's periodic timer.

#include <QObject>
#include <chrono>
#include <functional>

#include "platform/timer/loop_wake.h"
#include "platform/timer/timer_clock.h"

namespace kubrano {

// The game's periodic timer (the main window's DXMainTimer): calls OnTimer once
// per Interval on the thread's Qt event loop.
//
// - The reference time is taken when a tick is dispatched (before its handler
//   runs), when Enabled goes from false to true and when the application
//   becomes active again; a tick is due once Interval has passed since then.
// - Missed ticks are not made up: a late tick comes once, the next one a full
//   interval after it started.
// - A tick is never delivered while one runs, even if the handler spins a
//   nested event loop (a message box).
// - With ActiveOnly, no ticks while another application is active.
// - It must not be destroyed from inside its own handler.
//
// Precision: a wake-up of the loop comes the clock's lead (tens of
// microseconds) before the due time and the rest is spun, so a tick starts
// within microseconds of its due time, for one wake-up of the thread.
class GameTimer : public QObject {
public:
    using Clock = TimerClock;
    using Handler = std::function<void()>;

    // Created enabled and active-only with the stored interval; the first
    // interval starts now.
    GameTimer(Handler onTimer, int interval, Clock clock = SteadyTimerClock(), QObject* parent = nullptr);

    bool Enabled() const;
    void SetEnabled(bool enabled);

    int Interval() const;
    void SetInterval(int ms);  // negative counts as 0: a tick on every poll

    bool ActiveOnly() const;
    void SetActiveOnly(bool activeOnly);

    // Whether this program is the active application. Follows
    // QGuiApplication::applicationStateChanged; callable directly in tests.
    bool ApplicationActive() const;
    void SetApplicationActive(bool active);

    // What a tick due at `due` waits for before anything it does shows (the
    // redraw's first vertical blank). The loop then sleeps through to that
    // moment in one go, and the tick counts from its due time all the same,
    // as if it had started then and waited. A tick due already when the timer
    // is armed is not moved. Empty: ticks are woken at their due time.
    using FirstWait = std::function<TimerTimePoint(TimerTimePoint due)>;
    void SetFirstWait(FirstWait firstWait);

    // The moment the running tick, or the last one, counts from.
    TimerTimePoint TickStart() const;

    // Dispatches a tick if one is due now; returns whether it did. The Qt timer
    // ends up here; tests call it after moving their clock.
    bool Poll();

private:
    // Enabled and application activity both start a fresh interval when they come on.
    void Switch(bool& flag, bool on);
    bool Running() const;
    std::chrono::nanoseconds IntervalDuration() const;
    bool Aligned() const;
    void Wake();
    void Rearm();

    Handler onTimer_;
    Clock clock_;
    LoopWake wake_;
    int interval_;
    bool enabled_ = true;
    bool activeOnly_ = true;
    bool applicationActive_ = true;
    bool inTick_ = false;
    bool onSchedule_ = false;  // the tick was not yet due when the timer was armed
    FirstWait firstWait_;
    TimerTimePoint reference_;
    TimerTimePoint wakeAt_;  // when the armed wake-up dispatches the next tick
};

}  // namespace kubrano
