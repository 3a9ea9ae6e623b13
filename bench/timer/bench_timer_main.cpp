// Measures how late the game timer starts its ticks and what CPU it costs,
// next to a plain Qt precise timer and a loop that tests the clock without pause.
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/process_cpu.h"
#include "bench/report/figure.h"
#include "bench/report/options.h"
#include "bench/timer/tick_stats.h"
#include "platform/process/process_settings.h"
#include "platform/timer/game_timer.h"

namespace kubrano::bench {
namespace {

using SteadyClock = std::chrono::steady_clock;
using TimePoint = SteadyClock::time_point;

// A short tick: a little arithmetic the compiler cannot drop.
void ShortTickWork() {
    volatile unsigned sum = 0;
    for (unsigned i = 0; i < 1000; ++i) sum = sum + i;
}

struct RunClock {
    std::chrono::nanoseconds wall;
    std::chrono::nanoseconds cpu;
    double Percent() const {
        return 100.0 * static_cast<double>(cpu.count()) / static_cast<double>(wall.count());
    }
};

// Tracks due times and lateness across ticks. `start` is the reference time
// of the tick, i.e. the clock reading at dispatch.
class LatenessLog {
public:
    explicit LatenessLog(std::chrono::milliseconds interval) : interval_(interval) {}

    void TickStarted(TimePoint start) {
        // The first tick has no earlier tick to measure against.
        if (started_) lateness_.push_back(Lateness(start, previousStart_ + interval_, previousEnd_));
        started_ = true;
        previousStart_ = start;
    }
    void TickEnded(TimePoint end) { previousEnd_ = end; }
    std::vector<std::chrono::nanoseconds> Take() { return std::move(lateness_); }

private:
    std::chrono::milliseconds interval_;
    bool started_ = false;
    TimePoint previousStart_{};
    TimePoint previousEnd_{};
    std::vector<std::chrono::nanoseconds> lateness_;
};

TickReport RunGameTimer(int intervalMs, std::chrono::seconds duration) {
    LatenessLog log{std::chrono::milliseconds{intervalMs}};
    // The steady clock, remembering its last reading: inside the handler that
    // reading is the dispatch time, which is the tick's reference time.
    TimePoint lastReading{};
    TimerClock steady = SteadyTimerClock();
    TimerClock recording{[&] { return lastReading = steady.now(); }, steady.sleepUntil, steady.wakeLead};

    GameTimer timer{[&] {
                        log.TickStarted(lastReading);
                        ShortTickWork();
                        log.TickEnded(SteadyClock::now());
                    },
                    intervalMs, recording};
    // The offscreen platform has no active window; the game's timer would
    // otherwise wait for one.
    timer.SetActiveOnly(false);
    timer.SetEnabled(false);

    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    const TimePoint wallStart = SteadyClock::now();
    const auto cpuStart = ProcessCpuTime();
    timer.SetEnabled(true);
    loop.exec();
    timer.SetEnabled(false);
    const RunClock used{SteadyClock::now() - wallStart, ProcessCpuTime() - cpuStart};
    return Summarise("game timer", intervalMs, log.Take(), used.Percent());
}

// Qt's own timer at its most precise, as the toolkit offers it to any program.
TickReport RunPreciseTimer(int intervalMs, std::chrono::seconds duration) {
    LatenessLog log{std::chrono::milliseconds{intervalMs}};
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(intervalMs);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        log.TickStarted(SteadyClock::now());
        ShortTickWork();
        log.TickEnded(SteadyClock::now());
    });
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    const TimePoint wallStart = SteadyClock::now();
    const auto cpuStart = ProcessCpuTime();
    timer.start();
    loop.exec();
    timer.stop();
    const RunClock used{SteadyClock::now() - wallStart, ProcessCpuTime() - cpuStart};
    return Summarise("Qt precise timer", intervalMs, log.Take(), used.Percent());
}

TickReport RunBusyPolling(int intervalMs, std::chrono::seconds duration) {
    const std::chrono::milliseconds interval{intervalMs};
    LatenessLog log{interval};
    const TimePoint wallStart = SteadyClock::now();
    const auto cpuStart = ProcessCpuTime();
    const TimePoint end = wallStart + duration;
    TimePoint reference = wallStart;
    for (TimePoint now = wallStart; now < end; now = SteadyClock::now()) {
        if (now - reference < interval) continue;
        reference = now;
        log.TickStarted(now);
        ShortTickWork();
        log.TickEnded(SteadyClock::now());
    }
    const RunClock used{SteadyClock::now() - wallStart, ProcessCpuTime() - cpuStart};
    return Summarise("busy polling", intervalMs, log.Take(), used.Percent());
}

}  // namespace
}  // namespace kubrano::bench

int main(int argc, char** argv) {
    using namespace kubrano::bench;
    int seconds = 4;
    const IntOption options[] = {{"seconds", "length of each run", seconds, 1, 3600}};
    if (const auto stop = ParseOptions(argc, argv,
                                       "Tick lateness and CPU share of the game timer at 60 and 12 ms,\n"
                                       "beside a Qt precise timer and a busy-polling loop.",
                                       options))
        return *stop;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the game does, before any thread: its timer's thread runs with 1 ns of timer slack.
    kubrano::ApplyProcessSettings();
    const QGuiApplication app(argc, argv);
    const std::chrono::seconds duration{seconds};

    for (const int intervalMs : {60, 12}) {
        const TickReport game = RunGameTimer(intervalMs, duration);
        const TickReport qt = RunPreciseTimer(intervalMs, duration);
        const TickReport busy = RunBusyPolling(intervalMs, duration);
        PrintTickFigures(game, {});
        PrintTickFigures(qt, {});
        PrintTickFigures(busy, {});
        const std::string prefix = "tick " + std::to_string(intervalMs) + " ms game timer ";
        // Judged against Qt's own precise timer in the same run: a virtual
        // machine's late wake-ups make any absolute bound a measure of the machine.
        PrintRatio(prefix + "late p99 / Qt precise timer", game.p99Us, qt.p99Us, "<= 1.0");
        PrintRatio(prefix + "cpu / busy polling", game.cpuPercent, busy.cpuPercent);
    }
    return 0;
}
