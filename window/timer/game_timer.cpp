#include "window/timer/game_timer.h"

#include <QGuiApplication>
#include <algorithm>
#include <utility>

namespace kubrano {

namespace {

// Qt waits in whole milliseconds, rounded up, so its timers come up to ~1.2 ms
// late. The loop is woken this much before the due time and the rest is slept
// on the clock.
constexpr std::chrono::milliseconds WakeLead{2};
// Arming rounds down to whole milliseconds too, so a wake-up comes 1 to 3 ms
// early. One further ahead than this is early for some other reason: re-arm
// instead of blocking the event loop.
constexpr std::chrono::milliseconds LongestSleep = WakeLead + std::chrono::milliseconds{2};

// Clears the in-tick flag also when the handler throws.
class TickScope {
public:
    explicit TickScope(bool& inTick) : inTick_(inTick) { inTick_ = true; }
    ~TickScope() { inTick_ = false; }
    TickScope(const TickScope&) = delete;
    TickScope& operator=(const TickScope&) = delete;

private:
    bool& inTick_;
};

}  // namespace

GameTimer::GameTimer(Handler onTimer, int interval, Clock clock, QObject* parent)
    : QObject(parent),
      onTimer_(std::move(onTimer)),
      clock_(std::move(clock)),
      interval_(std::max(interval, 0)) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, [this] { Wake(); });

    // Without a GUI application (plain QCoreApplication) the program counts as
    // active. Our own windows and message boxes keep the state Active.
    if (const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        applicationActive_ = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { SetApplicationActive(state == Qt::ApplicationActive); });
    }

    reference_ = clock_.now();
    Rearm();
}

bool GameTimer::Enabled() const { return enabled_; }

void GameTimer::SetEnabled(bool enabled) { Switch(enabled_, enabled); }

int GameTimer::Interval() const { return interval_; }

void GameTimer::SetInterval(int ms) {
    interval_ = std::max(ms, 0);
    Rearm();
}

bool GameTimer::ActiveOnly() const { return activeOnly_; }

void GameTimer::SetActiveOnly(bool activeOnly) {
    activeOnly_ = activeOnly;
    Rearm();
}

bool GameTimer::ApplicationActive() const { return applicationActive_; }

void GameTimer::SetApplicationActive(bool active) { Switch(applicationActive_, active); }

void GameTimer::Switch(bool& flag, bool on) {
    if (flag == on) return;
    flag = on;
    if (on) reference_ = clock_.now();  // switched on: a fresh interval
    Rearm();
}

bool GameTimer::Poll() {
    if (!Running() || inTick_) return false;
    const TimerTimePoint now = clock_.now();
    if (now - reference_ < IntervalDuration()) return false;

    reference_ = now;
    wake_.stop();
    {
        const TickScope scope(inTick_);
        onTimer_();
    }
    Rearm();
    return true;
}

bool GameTimer::Running() const { return enabled_ && (applicationActive_ || !activeOnly_); }

std::chrono::nanoseconds GameTimer::IntervalDuration() const { return std::chrono::milliseconds{interval_}; }

void GameTimer::Wake() {
    if (!Running() || inTick_) return;
    const TimerTimePoint due = reference_ + IntervalDuration();
    const TimerTimePoint now = clock_.now();
    if (now < due) {
        if (due - now > LongestSleep) {
            Rearm();
            return;
        }
        clock_.sleepUntil(due);
    }
    if (!Poll()) Rearm();
}

void GameTimer::Rearm() {
    // While a tick runs the Qt timer stays off; the end of the tick re-arms it.
    if (!Running() || inTick_) {
        wake_.stop();
        return;
    }
    const auto remaining = reference_ + IntervalDuration() - clock_.now();
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(remaining - WakeLead);
    wake_.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
}

}  // namespace kubrano
