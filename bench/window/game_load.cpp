// How much of a core the whole game takes while it runs, drawing included,
// and how often its threads are woken for each tick, at the first interval of
// a game (60 ms) and at the shortest (12 ms). The bench's own check for the
// game's end is measured alone first, in the same process, and taken off.
// Runs on whatever display is set; offscreen when there is none.

#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "bench/process_cpu.h"
#include "bench/report/figure.h"
#include "bench/report/options.h"
#include "tests/e2e/task_switches.h"
#include "platform/process/process_settings.h"
#include "app/main_window.h"

namespace {

// Often enough that a game that ends (no input: the stack reaches the top)
// is not left standing long.
constexpr int CheckMs = 500;
// A new game's cue (2.1 s) and the second its stream stays open after it:
// measured is the tick, not the cue.
constexpr int CueMs = 4000;

struct Load {
    double cpuPercent = 0;
    double wakeupsPerSecond = 0;  // all threads
    double windowThreadPerSecond = 0;
    double ticksPerSecond = 0;
};

// What the process has spent and done up to a moment.
struct Reading {
    std::chrono::nanoseconds cpu{};
    qint64 wallNs = 0;
    long switches = 0;
    long mainThreadSwitches = 0;
    long ticks = 0;

    Reading operator-(const Reading& o) const {
        return {cpu - o.cpu, wallNs - o.wallNs, switches - o.switches, mainThreadSwitches - o.mainThreadSwitches,
                ticks - o.ticks};
    }
    Reading& operator+=(const Reading& o) {
        cpu += o.cpu;
        wallNs += o.wallNs;
        switches += o.switches;
        mainThreadSwitches += o.mainThreadSwitches;
        ticks += o.ticks;
        return *this;
    }
};

// Runs the event loop until `seconds` have been measured. With an `interval`
// it plays with no input, starting over whenever the game ends; each game is
// measured from the end of its starting cue to its last tick, so the figures
// are the tick's, not the cue's or the game over's.
Load Measure(kubrano::TFAnwendung& window, int interval, int seconds) {
    kubrano::e2e::TaskSwitches switches(getpid());
    QElapsedTimer wall;
    wall.start();
    const auto now = [&] {
        switches.Sample();  // threads that end (the sound stream's) keep their count
        return Reading{kubrano::ProcessCpuTime(), wall.nsecsElapsed(), switches.Total(), switches.MainThread(),
                       window.State().Ticks};
    };

    Reading measured;
    std::optional<Reading> segment;  // the game measured now, since when
    const auto endSegment = [&] {
        if (segment) measured += now() - *segment;
        segment.reset();
    };
    QTimer cueEnd;
    cueEnd.setSingleShot(true);
    QObject::connect(&cueEnd, &QTimer::timeout, [&] {
        if (window.Timer().Enabled()) segment = now();
    });
    const auto newGame = [&] {
        endSegment();
        window.MMNewClick();
        window.Timer().SetInterval(interval);
        cueEnd.start(CueMs);
    };
    if (interval > 0)
        newGame();
    else
        segment = now();

    const qint64 wanted = qint64{seconds} * 1'000'000'000;
    QTimer keepGoing;
    QObject::connect(&keepGoing, &QTimer::timeout, [&] {
        if (interval > 0 && !window.Timer().Enabled()) newGame();
        if (!segment) {
            switches.Sample();
            return;
        }
        const Reading sofar = now() - *segment;
        if (measured.wallNs + sofar.wallNs >= wanted) QApplication::exit(0);
    });
    keepGoing.start(CheckMs);
    QApplication::exec();
    keepGoing.stop();
    endSegment();
    window.Timer().SetEnabled(false);

    const double elapsed = static_cast<double>(measured.wallNs) / 1e9;
    return {100.0 * static_cast<double>(measured.cpu.count()) / static_cast<double>(measured.wallNs),
            static_cast<double>(measured.switches) / elapsed,
            static_cast<double>(measured.mainThreadSwitches) / elapsed,
            static_cast<double>(measured.ticks) / elapsed};
}

std::string Format(const char* format, double a, double b = 0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 5;
    int settleMs = 1500;
    const kubrano::bench::IntOption options[] = {
        {"seconds", "length of the run at each interval", seconds, 1, 3600},
        {"settle-ms", "time the shown window runs before measuring (its devices start)", settleMs, 0, 60000}};
    if (const auto stop = kubrano::bench::ParseOptions(
            argc, argv,
            "CPU share and wake-ups per tick of the whole game playing at 60 and at 12 ms, drawing included.",
            options))
        return *stop;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kubrano::ApplyProcessSettings();  // as the game does
    QApplication app(argc, argv);
    QApplication::setApplicationName("kubrano.exe");
    kubrano::TFAnwendung window;
    window.show();
    window.activateWindow();
    // Sound and joystick start after the first frame; playing is measured, not starting.
    QTimer::singleShot(settleMs, [] { QApplication::exit(0); });
    QApplication::exec();

    const std::string platform = QGuiApplication::platformName().toStdString();
    const Load floor = Measure(window, 0, std::max(1, seconds / 2));
    const std::string floorNote =
        Format("floor of the shown window and the bench's checks %.3f %%, %.1f wakeups/s, taken off",
               floor.cpuPercent, floor.wakeupsPerSecond);
    for (const int interval : {60, 12}) {
        const Load load = Measure(window, interval, seconds);
        const std::string at = " at " + std::to_string(interval) + " ms on " + platform;
        kubrano::bench::PrintFigure("game cpu" + at, load.cpuPercent, "%", interval == 60 ? "<= 1.5" : "<= 5");
        kubrano::bench::PrintFigure("game cpu above the floor" + at, load.cpuPercent - floor.cpuPercent, "%",
                                    interval == 60 ? "<= 0.5" : "", floorNote);
        const double ticks = load.ticksPerSecond > 0 ? load.ticksPerSecond : 1;
        const std::string tickNote = Format("%.1f ticks/s", load.ticksPerSecond);
        kubrano::bench::PrintFigure("game wakeups per tick, all threads" + at,
                                    (load.wakeupsPerSecond - floor.wakeupsPerSecond) / ticks, "wakeups/tick",
                                    interval == 60 ? "<= 2" : "", tickNote + "; " + floorNote);
        kubrano::bench::PrintFigure(
            "game wakeups per tick, window thread" + at,
            (load.windowThreadPerSecond - floor.windowThreadPerSecond) / ticks, "wakeups/tick", "",
            tickNote + Format("; window thread floor %.1f wakeups/s, taken off", floor.windowThreadPerSecond));
        kubrano::bench::PrintFigure("game ticks per second" + at, load.ticksPerSecond, "ticks/s", "",
                                    interval == 60 ? "one per interval" : "a tick lasts two vertical blanks");
    }
    return 0;
}
