// How much of a core the whole game takes while it runs, drawing included,
// and how often its threads are woken for each tick, at the first interval of
// a game (60 ms) and at the shortest (12 ms). The bench's own check for the
// game's end is measured alone first, in the same process, and taken off.
// Runs on whatever display is set; offscreen when there is none.

#include <unistd.h>

#include <chrono>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "bench/process_cpu.h"
#include "bench/report/figure.h"
#include "bench/report/options.h"
#include "tests/e2e/task_switches.h"
#include "window/display/image_transport.h"
#include "window/main_window.h"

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

// Counts the game's ticks from its tick counter, read now and then.
class TickCount {
public:
    explicit TickCount(const kubrano::GameState& state) : state_(state), last_(state.Ticks) {}
    // A counter below the last reading started over with a new game.
    void Read() {
        const int now = state_.Ticks;
        total_ += now >= last_ ? now - last_ : now;
        last_ = now;
    }
    void Restarted() { last_ = state_.Ticks; }
    long Total() const { return total_; }

private:
    const kubrano::GameState& state_;
    int last_;
    long total_ = 0;
};

// Runs the event loop for `seconds` with the check for the game's end; plays
// with no input when `interval` is set, starting over whenever the game ends.
Load Measure(kubrano::TFAnwendung& window, int interval, int seconds) {
    TickCount ticks(window.State());
    const auto newGame = [&] {
        window.MMNewClick();
        window.Timer().SetInterval(interval);
        ticks.Restarted();
    };
    if (interval > 0) newGame();
    kubrano::e2e::TaskSwitches switches(getpid());
    QTimer keepGoing;
    QObject::connect(&keepGoing, &QTimer::timeout, [&] {
        switches.Sample();  // threads that end (the sound stream's) keep their count
        ticks.Read();
        if (interval > 0 && !window.Timer().Enabled()) newGame();
    });
    keepGoing.start(CheckMs);

    const auto cpuBefore = kubrano::ProcessCpuTime();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, [] { QApplication::exit(0); });
    QApplication::exec();
    switches.Sample();
    ticks.Read();
    keepGoing.stop();
    window.Timer().SetEnabled(false);
    const auto cpu = kubrano::ProcessCpuTime() - cpuBefore;
    const double elapsed = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    return {100.0 * static_cast<double>(cpu.count()) / (elapsed * 1e9),
            static_cast<double>(switches.Total()) / elapsed, static_cast<double>(switches.MainThread()) / elapsed,
            static_cast<double>(ticks.Total()) / elapsed};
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
    kubrano::SendPixelsOverTheConnection();  // as the game does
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
