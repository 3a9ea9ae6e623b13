#include "platform/timer/game_timer.h"

#include <QGuiApplication>
#include <algorithm>
#include <utility>

namespace kubrano {

namespace {

// A wake-up further ahead of the due time than this is early for some other
// reason than its lead: re-arm instead of blocking the event loop.
constexpr std::chrono::milliseconds LongestSleep{4};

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
      wake_([this] { Wake(); }),
      interval_(std::max(interval, 0)) {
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

void GameTimer::SetFirstWait(FirstWait firstWait) {
    firstWait_ = std::move(firstWait);
    Rearm();
}

TimerTimePoint GameTimer::TickStart() const { return reference_; }

bool GameTimer::Poll() {
    if (!Running() || inTick_) return false;
    const TimerTimePoint now = clock_.now();
    if (now - reference_ < IntervalDuration()) return false;

    // Woken at its first wait on purpose, a tick counts from its due time,
    // later by as much as the wake-up was late.
    const TimerTimePoint due = reference_ + IntervalDuration();
    reference_ = Aligned() ? due + std::max(now - wakeAt_, TimerTimePoint::duration::zero()) : now;
    wake_.Stop();
    {
        const TickScope scope(inTick_);
        onTimer_();
    }
    Rearm();
    return true;
}

bool GameTimer::Running() const { return enabled_ && (applicationActive_ || !activeOnly_); }

std::chrono::nanoseconds GameTimer::IntervalDuration() const { return std::chrono::milliseconds{interval_}; }

bool GameTimer::Aligned() const { return firstWait_ && onSchedule_; }

void GameTimer::Wake() {
    if (!Running() || inTick_) return;
    if (wakeAt_ - clock_.now() > LongestSleep) {
        Rearm();
        return;
    }
    // Also when the moment has passed: the clock learns how late the wake-up came.
    clock_.sleepUntil(wakeAt_);
    if (!Poll()) Rearm();
}

void GameTimer::Rearm() {
    // While a tick runs the wake-up stays off; the end of the tick re-arms it.
    if (!Running() || inTick_) {
        wake_.Stop();
        return;
    }
    const TimerTimePoint now = clock_.now();
    // A tick already due when armed (its handler ran past it) comes at once,
    // counted from then, as it always did.
    const TimerTimePoint due = reference_ + IntervalDuration();
    onSchedule_ = due > now;
    // Planned once per arming: the first wait looks at what the tick will draw.
    wakeAt_ = Aligned() ? std::max(due, firstWait_(due)) : due;
    // Woken the clock's lead ahead, the final wait is spun: one wake-up a tick.
    const auto lead = clock_.wakeLead ? clock_.wakeLead() : std::chrono::nanoseconds{0};
    wake_.Start(wakeAt_ - now - lead);
}

}  // namespace kubrano
