// What the game costs while it idles and how late its cues are, against a
// private X server and a private PulseAudio server with a null sink, with a
// bare Qt window as the floor measured in the same run. Prints one line per
// figure: `name: value unit (target …)`.
//
//   bench_idle [--game PATH] [--seconds N] [--no-idle] [--no-latency]   (--help)

#include <QGuiApplication>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/idle/cue_latency.h"
#include "tests/e2e/sound_server.h"
#include "tests/e2e/task_switches.h"
#include "bench/report/options.h"
#include "tests/e2e/x_driver.h"
#include "tests/e2e/x_server.h"

namespace kubrano::bench {
namespace {

using namespace std::chrono_literals;
using e2e::PrivateSoundServer;
using e2e::TaskSwitches;
using e2e::Xdotool;

struct Options {
    QString game;
    std::chrono::seconds span;
    bool idle;
    bool latency;
};

struct Rates {
    double process = 0;  // wake-ups per second, all threads
    double windowThread = 0;
    double server = 0;  // the sound server's
};

Rates Measure(qint64 pid, qint64 serverPid, std::chrono::seconds span) {
    TaskSwitches program(static_cast<pid_t>(pid));
    TaskSwitches server(static_cast<pid_t>(serverPid));
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < span) {
        std::this_thread::sleep_for(100ms);
        program.Sample();
        server.Sample();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {program.Total() / seconds, program.MainThread() / seconds, server.Total() / seconds};
}

void Print(const std::string& name, double value, const char* unit, const std::string& note) {
    std::printf("%s: %.1f %s (%s)\n", name.c_str(), value, unit, note.c_str());
    std::fflush(stdout);
}

std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

void PrintRates(const std::string& name, const Rates& rates, const std::string& target, double floor) {
    Print("idle." + name, rates.process, "wakeups/s",
          target + Format("; floor %.1f/s; window thread %.1f/s; sound server %.1f/s", floor,
                          rates.windowThread, rates.server));
}

// Seconds until the server has no stream left (the game closed its stream).
double StreamGone(const PrivateSoundServer& sound) {
    const auto start = std::chrono::steady_clock::now();
    while (sound.Streams() != 0 && std::chrono::steady_clock::now() - start < 20s) {
        std::this_thread::sleep_for(100ms);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Starts a program on the display and waits for its window; empty when none came.
QString Launch(QProcess& process, const QString& program, const QString& title) {
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, {});
    if (!process.waitForStarted(10000)) return {};
    return e2e::WaitForWindow(title, 20s);
}

void Focus(const QString& window) {
    if (!e2e::Focus(window))
        std::fprintf(stderr, "bench_idle: window %s never took the focus\n", qPrintable(window));
    std::this_thread::sleep_for(300ms);
}

void Quit(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
}

int MeasureIdle(const Options& options, PrivateSoundServer& sound) {
    const qint64 server = sound.Pid();

    QProcess bare;
    const QString bareWindow = Launch(bare, QStringLiteral(BARE_WINDOW), "^Bare window$");
    if (bareWindow.isEmpty()) return std::fprintf(stderr, "the bare window did not appear\n"), 1;
    Focus(bareWindow);
    std::this_thread::sleep_for(2s);
    const Rates floor = Measure(bare.processId(), server, options.span);
    Print("idle.floor_bare_qt_window", floor.process, "wakeups/s",
          Format("floor; window thread %.1f/s; sound server %.1f/s", floor.windowThread, floor.server));

    QProcess game;
    const QString window = Launch(game, options.game, "^Kubrano$");
    if (window.isEmpty()) return std::fprintf(stderr, "the game window did not appear\n"), 1;
    Focus(window);
    std::this_thread::sleep_for(2s);
    PrintRates("before_first_game", Measure(game.processId(), server, options.span), "target <= 5/s",
               floor.process);

    Xdotool({"key", "F2"});
    std::this_thread::sleep_for(400ms);
    Print("sound.streams_while_start_cue_sounds", sound.Streams(), "streams", "expected 1");
    Print("sound.stream_closed_after_start_cue", StreamGone(sound), "s",
          "report: the 2.1 s cue, a second of grace, the null sink's start-up");
    PrintRates("playing_60ms", Measure(game.processId(), server, options.span), "report: what the tick needs",
               floor.process);

    Focus(bareWindow);
    PrintRates("other_application_in_front", Measure(game.processId(), server, options.span), "target <= 5/s",
               floor.process);

    Focus(window);
    const std::optional<QRect> board = e2e::FindBoard(e2e::Screen());
    Xdotool({"keydown", "space"});
    const bool over = board && e2e::WaitFor(30s, [&](const QImage& s) {
                          return e2e::TopRowOf(s, *board, e2e::BannerYellow) >= 0;
                      });
    Xdotool({"keyup", "space"});
    if (!over) return std::fprintf(stderr, "the game did not end\n"), 1;
    Print("sound.stream_closed_after_game_over", StreamGone(sound), "s",
          "report: the 3.35 s cue, a second of grace, the null sink's start-up");
    PrintRates("game_over_timer_stopped", Measure(game.processId(), server, options.span), "target <= 5/s",
               floor.process);

    Xdotool({"key", "F12"});
    if (!game.waitForFinished(5000)) Quit(game);
    Quit(bare);
    return 0;
}

// The null sink renders two seconds ahead while it idles and does not take
// that back when a new stream asks for less, so a fresh stream's second buffer
// waits up to two seconds; a sound card's sink rewinds instead. Another stream
// playing silence at low latency keeps the null sink as prompt as a card's.
void MeasureLatency() {
    for (const bool busySink : {true, false}) {
        QProcess pacer;
        if (busySink) {
            pacer.setStandardOutputFile(QProcess::nullDevice());
            pacer.start(QStringLiteral("pacat"),
                        {"--raw", "--latency-msec=10", "--format=s16le", "--rate=48000", "--channels=2",
                         "--stream-name=pacer", "/dev/zero"});
            std::this_thread::sleep_for(500ms);
        }
        const std::string sink = busySink ? "" : ".idle_null_sink";
        for (const bool openFirst : {false, true}) {
            const Latencies latency = MeasureCueLatency(openFirst, 50);
            const std::string name =
                std::string("cue_latency") + sink + (openFirst ? ".stream_closed" : ".stream_open");
            const std::string target = busySink ? (openFirst ? "target <= 80 ms" : "target <= 15 ms")
                                                : "report: sink rendering 2 s ahead";
            Print(name + ".p50", latency.p50, "ms", target + Format("; %.0f starts", latency.measured));
            Print(name + ".p90", latency.p90, "ms", "report");
            Print(name + ".max", latency.max, "ms", target);
        }
        if (busySink) Quit(pacer);
    }
}

int Run(const Options& options, PrivateSoundServer& sound) {
    const int failed = options.idle ? MeasureIdle(options, sound) : 0;
    if (options.latency) MeasureLatency();
    return failed;
}

}  // namespace
}  // namespace kubrano::bench

int main(int argc, char** argv) {
    using namespace kubrano::bench;
    std::string game = KUBRANO_BINARY;
    int seconds = 10;
    bool noIdle = false;
    bool noLatency = false;
    const IntOption numbers[] = {{"seconds", "length of each idle measurement", seconds, 1, 3600}};
    const SwitchOption switches[] = {{"no-idle", "skip the wake-up figures", noIdle},
                                     {"no-latency", "skip the cue latency figures", noLatency}};
    const TextOption texts[] = {{"game", "the program to measure (another build, for comparison)", game}};
    if (const auto stop = ParseOptions(argc, argv,
                                       "Wake-ups of the idle game beside a bare Qt window, and cue latency,\n"
                                       "on a private X server and a private PulseAudio server.",
                                       numbers, switches, texts))
        return *stop;
    const Options options{QString::fromStdString(game), std::chrono::seconds(seconds), !noIdle, !noLatency};
    try {
        const kubrano::e2e::XServer display;
        if (!display.Running()) throw std::runtime_error("Xvfb did not start");
        PrivateSoundServer sound;
        // Everything started from here on, this program included, uses the private servers.
        setenv("DISPLAY", display.Display().toLocal8Bit().constData(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("PULSE_SERVER", sound.Address().toLocal8Bit().constData(), 1);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("WAYLAND_DISPLAY");
        QGuiApplication app(argc, argv);
        return Run(options, sound);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_idle: %s\n", error.what());
        return 1;
    }
}
