#pragma once
// The game's periodic timer.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

#include "window/timer/timer_clock.h"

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
// Precision: a precise single-shot QTimer wakes the loop a little before the
// due time and the rest is slept on the clock, so a tick starts within a
// fraction of a millisecond of its due time without busy waiting.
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

    // Dispatches a tick if one is due now; returns whether it did. The Qt timer
    // ends up here; tests call it after moving their clock.
    bool Poll();

private:
    // Enabled and application activity both start a fresh interval when they come on.
    void Switch(bool& flag, bool on);
    bool Running() const;
    std::chrono::nanoseconds IntervalDuration() const;
    void Wake();
    void Rearm();

    Handler onTimer_;
    Clock clock_;
    QTimer wake_;
    int interval_;
    bool enabled_ = true;
    bool activeOnly_ = true;
    bool applicationActive_ = true;
    bool inTick_ = false;
    TimerTimePoint reference_;
};

}  // namespace kubrano
