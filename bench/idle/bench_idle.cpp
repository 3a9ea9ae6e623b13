// What the game costs while it idles, how late its cues are and what an open
// stream costs, against a private X server and one private sound stack
// (PipeWire through SDL's driver or pipewire-pulse, PulseAudio, or ALSA
// without a server; each with a null sink), with a bare Qt window as the floor
// measured in the same run. Prints one line per figure, its name led by the
// stack's: `stack.name: value unit (target …)`.
//
//   bench_idle [--stack NAME] [--game PATH] [--seconds N] [--no-idle] [--no-latency]
//              [--no-stream-cost]   (--help)

#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/idle/cue_latency.h"
#include "bench/idle/stream_cost.h"
#include "bench/report/options.h"
#include "tests/e2e/pulse_client.h"
#include "tests/e2e/sink_pacer.h"
#include "tests/e2e/sound_stack.h"
#include "tests/e2e/spawned_process.h"
#include "tests/e2e/task_switches.h"
#include "tests/e2e/x_driver.h"
#include "tests/e2e/x_server.h"
#include "platform/sound/output_stream.h"
#include "platform/process/process_settings.h"
#include "platform/sound/server_buffering.h"

namespace kubrano::bench {
namespace {

using namespace std::chrono_literals;
using e2e::PrivateSoundStack;
using e2e::SoundStack;
using e2e::TaskSwitches;
using e2e::Xdotool;

struct Options {
    QString game;
    std::chrono::seconds span;
    bool idle;
    bool latency;
    bool streamCost;
};

struct Rates {
    double process = 0;  // wake-ups per second, all threads
    double windowThread = 0;
    double server = 0;  // the sound server's, all its processes
};

Rates Measure(qint64 pid, const std::vector<pid_t>& serverPids, std::chrono::seconds span) {
    TaskSwitches program(static_cast<pid_t>(pid));
    std::vector<TaskSwitches> server(serverPids.begin(), serverPids.end());
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < span) {
        std::this_thread::sleep_for(100ms);
        program.Sample();
        for (TaskSwitches& process : server) process.Sample();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long serverTotal = 0;
    for (const TaskSwitches& process : server) serverTotal += process.Total();
    return {program.Total() / seconds, program.MainThread() / seconds, serverTotal / seconds};
}

// Prints the figures, every name led by the stack's.
class Figures {
public:
    explicit Figures(std::string stack) : prefix_(std::move(stack) + ".") {}

    void Print(const std::string& name, double value, const char* unit, const std::string& note) const {
        std::printf("%s%s: %.1f %s (%s)\n", prefix_.c_str(), name.c_str(), value, unit, note.c_str());
        std::fflush(stdout);
    }

private:
    std::string prefix_;
};

std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

void PrintRates(const Figures& figures, const std::string& name, const Rates& rates,
                const std::string& target, double floor) {
    figures.Print("idle." + name, rates.process, "wakeups/s",
                  target + Format("; floor %.1f/s; window thread %.1f/s; sound server %.1f/s", floor,
                                  rates.windowThread, rates.server));
}

// Seconds until the game has closed its stream: its audio thread has gone and
// the server, if any, has no stream left.
double StreamGone(qint64 game, const PrivateSoundStack& sound) {
    const auto start = std::chrono::steady_clock::now();
    const QString server = sound.PulseAddress();
    while ((e2e::HasThreadNamed(static_cast<pid_t>(game), "SDLAudioP") ||
            (!server.isEmpty() && e2e::PlaybackStreams(server) != 0)) &&
           std::chrono::steady_clock::now() - start < 20s) {
        std::this_thread::sleep_for(100ms);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Starts a program on the display and waits for its window; empty when none came.
QString Launch(QProcess& process, const QString& program, const QString& title, const QStringList& env = {}) {
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessEnvironment(e2e::WithEntries(QProcessEnvironment::systemEnvironment(), env));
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

// The output suspended under a sounding cue (the server suspended its sink,
// another program took the card): the stream asks for no buffers until it is
// resumed, and waiting for them must cost nothing. Measured once the cue and
// its grace would be over, with the game paused behind its box, where the
// window thread rests. PipeWire resumes its sink for a running stream: there
// the cue plays and its stream closes as usual.
void MeasureSuspendedOutput(qint64 game, const PrivateSoundStack& sound, const Options& options,
                            const Figures& figures, double floor) {
    const QString address = sound.PulseAddress();
    Xdotool({"key", "F2"});
    Xdotool({"key", "F5"});
    const auto start = std::chrono::steady_clock::now();
    while (e2e::PlaybackStreams(address) < 1 && std::chrono::steady_clock::now() - start < 5s)
        std::this_thread::sleep_for(20ms);
    if (!e2e::SuspendSink(address, true)) std::fprintf(stderr, "bench_idle: the sink was not suspended\n");
    std::this_thread::sleep_for(4s);  // the 2.1 s start cue and a second of grace
    PrintRates(figures, "output_suspended_under_a_cue", Measure(game, sound.ServerPids(), options.span),
               "target <= 5 wakeups/s", floor);
    e2e::SuspendSink(address, false);
    Xdotool({"key", "Return"});  // closes the pause box
}

int MeasureIdle(const Options& options, const PrivateSoundStack& sound, const Figures& figures) {
    const std::vector<pid_t> server = sound.ServerPids();
    const QString address = sound.PulseAddress();

    QProcess bare;
    const QString bareWindow = Launch(bare, QStringLiteral(BARE_WINDOW), "^Bare window$");
    if (bareWindow.isEmpty()) return std::fprintf(stderr, "the bare window did not appear\n"), 1;
    Focus(bareWindow);
    std::this_thread::sleep_for(2s);
    const Rates floor = Measure(bare.processId(), server, options.span);
    figures.Print(
        "idle.floor_bare_qt_window", floor.process, "wakeups/s",
        Format("floor; window thread %.1f/s; sound server %.1f/s", floor.windowThread, floor.server));

    QProcess game;
    const QString window = Launch(game, options.game, "^Kubrano$", sound.Environment());
    if (window.isEmpty()) return std::fprintf(stderr, "the game window did not appear\n"), 1;
    Focus(window);
    std::this_thread::sleep_for(2s);
    PrintRates(figures, "before_first_game", Measure(game.processId(), server, options.span),
               "target <= 5 wakeups/s", floor.process);

    Xdotool({"key", "F2"});
    std::this_thread::sleep_for(400ms);
    if (!address.isEmpty())
        figures.Print("sound.streams_while_start_cue_sounds", e2e::PlaybackStreams(address), "streams",
                      "expected 1");
    figures.Print("sound.stream_closed_after_start_cue", StreamGone(game.processId(), sound), "s",
                  "report: the 2.1 s cue, a second of grace, the null sink's start-up");
    const Rates playing = Measure(game.processId(), server, options.span);
    PrintRates(figures, "playing_60ms", playing, "target <= 35 wakeups/s", floor.process);
    // At the nominal rate: the game is not asked how many ticks it made.
    constexpr double TicksPerSecond = 1000.0 / 60.0;
    figures.Print("idle.playing_60ms.wakeups_per_tick", (playing.process - floor.process) / TicksPerSecond,
                  "wakeups/tick",
                  Format("target <= 2 all threads; window thread %.2f/tick; bare window floor %.1f/s taken off",
                         (playing.windowThread - floor.windowThread) / TicksPerSecond, floor.process));

    Focus(bareWindow);
    PrintRates(figures, "other_application_in_front", Measure(game.processId(), server, options.span),
               "target <= 5 wakeups/s", floor.process);

    Focus(window);
    const std::optional<QRect> board = e2e::FindBoard(e2e::Screen());
    Xdotool({"keydown", "space"});
    const bool over = board && e2e::WaitFor(30s, [&](const QImage& s) {
                          return e2e::TopRowOf(s, *board, e2e::BannerYellow) >= 0;
                      });
    Xdotool({"keyup", "space"});
    if (!over) return std::fprintf(stderr, "the game did not end\n"), 1;
    figures.Print("sound.stream_closed_after_game_over", StreamGone(game.processId(), sound), "s",
                  "report: the 3.35 s cue, a second of grace, the null sink's start-up");
    PrintRates(figures, "game_over_timer_stopped", Measure(game.processId(), server, options.span),
               "target <= 5 wakeups/s", floor.process);
    if (!address.isEmpty()) MeasureSuspendedOutput(game.processId(), sound, options, figures, floor.process);

    Xdotool({"key", "F12"});
    if (!game.waitForFinished(5000)) Quit(game);
    Quit(bare);
    return 0;
}

// `untimed` says why a figure has no target, if it has none.
void PrintLatencies(const Figures& figures, const std::string& sink, const std::string& untimed) {
    for (const bool openFirst : {false, true}) {
        const Latencies latency = MeasureCueLatency(openFirst, 50);
        const std::string name = "cue_latency" + sink + (openFirst ? ".stream_closed" : ".stream_open");
        const std::string target =
            untimed.empty() ? (openFirst ? "target <= 80 ms" : "target <= 15 ms") : "report: " + untimed;
        figures.Print(name + ".p50", latency.p50, "ms", target + Format("; %.0f starts", latency.measured));
        figures.Print(name + ".p90", latency.p90, "ms", "report");
        figures.Print(name + ".max", latency.max, "ms", target);
    }
}

// ALSA's null device takes whatever it is given at once: a stream on it never
// waits for the device, so what would be its cost and latency means nothing.
constexpr const char* Clockless = "ALSA's null device keeps no time";

// PulseAudio's null sink is measured twice: kept prompt by another stream, as
// a sound card's sink is (see sink_pacer.h), and idle. PipeWire's null sink
// keeps time as a card's does.
void MeasureLatency(const PrivateSoundStack& sound, const Figures& figures) {
    if (sound.Stack() == SoundStack::Alsa) return PrintLatencies(figures, "", Clockless);
    if (sound.Stack() != SoundStack::PulseAudio) return PrintLatencies(figures, "", "");
    {
        const e2e::SinkPacer pacer(sound.PulseAddress());
        PrintLatencies(figures, "", "");
    }
    PrintLatencies(figures, ".idle_null_sink", "sink rendering 2 s ahead");
}

// The open stream's cost while a cue sounds, beside a reference player at the
// same latency: pacat with the server length the game asks for, or pw-play
// with the node latency SDL's pipewire driver asks for.
//
// A server's CPU time swings several-fold for tens of seconds on a virtual
// machine (its exits to the host cost more while the host is busy). Measured
// one after the other, the game's server and the reference's fell into
// different swings; so the reference plays on a twin server at the same time,
// and a swing of the whole machine weighs on both alike. A swing can also
// strike one process alone, and it only ever adds time: each server's CPU
// figure is its least round. Wake-ups do not swing and are averaged.
void MeasureStreamCost(const Options& options, const PrivateSoundStack& sound, const Figures& figures) {
    const std::vector<pid_t> server = sound.ServerPids();
    const bool pipeWire = sound.Stack() == SoundStack::PipeWire;
    const int bufferFrames = BufferFramesOn(e2e::DriverOf(sound.Stack()));
    // pw-play takes the node latency in frames, as SDL gives it.
    const QString latency = QString::number(pipeWire ? bufferFrames : ServerHeldMs);
    std::optional<PrivateSoundStack> twin;
    std::optional<ReferencePlayer> reference;
    if (!server.empty()) {
        twin.emplace(sound.Stack());
        reference = ReferencePlayer{pipeWire ? QStringLiteral("pw-play") : QStringLiteral("pacat"),
                                    {(pipeWire ? "--latency=" : "--latency-msec=") + latency},
                                    twin->Environment(), twin->ServerPids()};
    }
    constexpr int rounds = 3;
    StreamCost cost;
    cost.server.cpu = cost.reference.cpu = std::numeric_limits<double>::infinity();
    const auto add = [](Load& sum, const Load& round) {
        sum.wakeups += round.wakeups / rounds;
        sum.cpu = std::min(sum.cpu, round.cpu);
    };
    for (int i = 0; i < rounds; ++i) {
        const StreamCost round = MeasureStreams(server, reference, options.span);
        cost.audioThread += round.audioThread / rounds;
        cost.soundThreads += round.soundThreads / rounds;
        add(cost.server, round.server);
        add(cost.reference, round.reference);
    }
    const double buffersPerSecond = static_cast<double>(StreamFormat.rate) / bufferFrames;
    // Targets for the ways the game takes by itself. pipewire-pulse it takes
    // only when the user names SDL's pulseaudio driver: left to itself, it
    // speaks PipeWire's own protocol where PipeWire runs.
    std::optional<std::string> untargeted;
    if (sound.Stack() == SoundStack::Alsa) untargeted = Clockless;
    if (sound.Stack() == SoundStack::PipeWirePulse)
        untargeted = "the game's way only with SDL_AUDIODRIVER=pulseaudio";
    const auto target = [&](const std::string& bound) {
        return untargeted ? "report: " + *untargeted : bound;
    };
    figures.Print("stream.sdl_audio_thread_while_cue_sounds", cost.audioThread, "wakeups/s",
                  target("target <= 120 wakeups/s") + Format("; %.0f buffers/s; all sound threads %.1f/s",
                                                             buffersPerSecond, cost.soundThreads));
    figures.Print("stream.sdl_audio_thread_wakeups_per_buffer", cost.audioThread / buffersPerSecond,
                  "wakeups", target("target <= 1.0 per buffer"));
    if (!reference) return;
    const std::string referenceName =
        (pipeWire ? "pw-play at " + latency.toStdString() + " frames" : "pacat at " + latency.toStdString() + " ms") +
        " on a twin server, same spans";
    figures.Print("stream.server_while_cue_sounds", cost.server.wakeups, "wakeups/s",
                  "report; " + referenceName + Format(": %.1f/s", cost.reference.wakeups));
    figures.Print("stream.server_cpu_while_cue_sounds", cost.server.cpu, "%",
                  Format("report: least of %.0f rounds; ", rounds) + referenceName + Format(": %.2f %%", cost.reference.cpu));
    figures.Print("stream.server_wakeups_vs_reference", cost.server.wakeups / cost.reference.wakeups, "x",
                  "target <= 1.2 x; against " + referenceName);
    figures.Print("stream.server_cpu_vs_reference", cost.server.cpu / cost.reference.cpu, "x",
                  "target <= 1.2 x; against " + referenceName);
}

int Run(const Options& options, const PrivateSoundStack& sound) {
    const Figures figures(e2e::NameOf(sound.Stack()));
    const int failed = options.idle ? MeasureIdle(options, sound, figures) : 0;
    if (options.latency) MeasureLatency(sound, figures);
    if (options.streamCost) MeasureStreamCost(options, sound, figures);
    return failed;
}

}  // namespace
}  // namespace kubrano::bench

int main(int argc, char** argv) {
    using namespace kubrano::bench;
    // As the game does, before any thread runs: the cue latency and the stream's
    // cost are measured through the real player in this process.
    kubrano::ApplyProcessSettings();
    std::string game = KUBRANO_BINARY;
    std::string stackName = "pulseaudio";
    int seconds = 10;
    bool noIdle = false;
    bool noLatency = false;
    bool noStreamCost = false;
    const IntOption numbers[] = {{"seconds", "length of each idle and stream measurement", seconds, 1, 3600}};
    const SwitchOption switches[] = {{"no-idle", "skip the wake-up figures", noIdle},
                                     {"no-latency", "skip the cue latency figures", noLatency},
                                     {"no-stream-cost", "skip the open stream's cost", noStreamCost}};
    const TextOption texts[] = {{"game", "the program to measure (another build, for comparison)", game},
                                {"stack", "pipewire, pipewire-pulse, pulseaudio or alsa", stackName}};
    if (const auto stop =
            ParseOptions(argc, argv,
                         "Wake-ups of the idle game beside a bare Qt window, cue latency and\n"
                         "the open stream's cost, on a private X server and a private sound stack.",
                         numbers, switches, texts))
        return *stop;
    const auto stack = kubrano::e2e::StackNamed(stackName);
    if (!stack) return std::fprintf(stderr, "bench_idle: no stack named %s\n", stackName.c_str()), 2;
    const Options options{QString::fromStdString(game), std::chrono::seconds(seconds), !noIdle, !noLatency,
                          !noStreamCost};
    try {
        const kubrano::e2e::XServer display;
        if (!display.Running()) throw std::runtime_error("Xvfb did not start");
        const PrivateSoundStack sound(*stack);
        // Everything started from here on, this program included, uses the private servers.
        setenv("DISPLAY", display.Display().toLocal8Bit().constData(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        sound.Export();
        unsetenv("WAYLAND_DISPLAY");
        QGuiApplication app(argc, argv);
        return Run(options, sound);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_idle: %s\n", error.what());
        return 1;
    }
}
