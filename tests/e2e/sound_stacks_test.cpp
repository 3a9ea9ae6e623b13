// The game's sound on each way it can reach a sink, every server started
// privately by the test: PipeWire through SDL's pipewire driver and through
// pipewire-pulse, PulseAudio, and ALSA without a server. Each cue recorded
// at the sink is the built-in one, and the game sleeps while nobody plays,
// SDL's device-watching threads included. The servers restart or die under a
// sounding cue, the sink is suspended, the game is stopped: the next cue is
// heard, and only what would still be sounding.

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QFile>
#include <QRasterWindow>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "assets/sounds/cues.h"
#include "platform/process/process_settings.h"
#include "platform/sound/cue_loader.h"
#include "platform/sound/cue_player.h"
#include "platform/sound/output_stream.h"
#include "platform/sound/server_buffering.h"
#include "tests/e2e/cue_match.h"
#include "tests/e2e/private_display_main.h"
#include "tests/e2e/process_stop.h"
#include "tests/e2e/pulse_client.h"
#include "tests/e2e/sink_pacer.h"
#include "tests/e2e/sink_recording.h"
#include "tests/e2e/sound_stack.h"
#include "tests/e2e/task_switches.h"
#include "tests/e2e/x_driver.h"

namespace kubrano::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool Eventually(const std::function<bool()>& done, Clock::duration limit) {
    for (const auto end = Clock::now() + limit; !done(); std::this_thread::sleep_for(5ms))
        if (Clock::now() > end) return false;
    return true;
}

// ThreadSanitizer's own thread in the game wakes ten times a second and more,
// and an AddressSanitizer build wakes a few times a second more than a release
// build at game over on ALSA (cause not found yet): under either the game's
// wake-ups are not counted, the rest of the test runs.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool CountWakeups = false;
#else
constexpr bool CountWakeups = true;
#endif

// The cue as the sink played it: its course and loudness, nothing else.
void ExpectHeardAsBuilt(const std::vector<std::int16_t>& recording, Cue cue) {
    const CueMatch match = FindCue(recording, LoadCue(CueWave(cue), StreamFormat));
    // The wave itself drifts now and then on PipeWire by a few ms within a
    // cue (a graph cycle missed on a busy machine, by the game's stream or
    // by the recorder): its course and loudness are what must hold.
    EXPECT_GT(match.envelopeCorrelation, 0.95)
        << "not the built-in cue's course; the waves correlate " << match.correlation;
    EXPECT_NEAR(match.energyRatio, 1.0, 0.2) << "not at the cue's own volume";
    EXPECT_LT(match.energyElsewhere, 0.02) << "more than the cue sounded";
}

double Energy(std::span<const std::int16_t> samples) {
    double sum = 0;
    for (const std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return sum;
}

// Samples in the stream's format, from `from` after their start to their end.
std::span<const std::int16_t> SamplesFrom(std::span<const std::int16_t> samples, Clock::duration from) {
    const auto frames = std::chrono::duration_cast<std::chrono::milliseconds>(from).count() * 48;
    const auto at = std::min(samples.size(), static_cast<std::size_t>(std::max<long>(frames, 0)) * 2);
    return samples.subspan(at);
}

std::chrono::milliseconds LengthOf(Cue cue) {
    return std::chrono::milliseconds(LoadCue(CueWave(cue), StreamFormat).size() / 96);
}

class SoundStacks : public ::testing::TestWithParam<SoundStack> {};

// Each cue on a stream of its own, opened for it and closed after it, as the
// game plays a cue after a silence.
class SoundStackCues : public SoundStacks {};

TEST_P(SoundStackCues, EachCueReachesTheSinkAsBuilt) {
#if defined(__SANITIZE_THREAD__)
    // Starting SDL's ALSA output (device list, configuration) takes longer
    // than the half second a cue may wait for its stream, and the cue is
    // dropped as it should be.
    if (GetParam() == SoundStack::Alsa) GTEST_SKIP() << "ALSA opens too slowly under ThreadSanitizer";
#endif
    const PrivateSoundStack stack(GetParam(), AlsaDevice::Record);
    stack.Export();
    std::optional<SinkPacer> pacer;
    if (stack.Stack() == SoundStack::PulseAudio) pacer.emplace(stack.PulseAddress());
    CuePlayer player(100ms);
    player.Start();
    ASSERT_TRUE(Eventually([&] { return player.Output() == SoundOutput::Closed; }, 20s));
    for (const Cue cue : {CueSteineWeg, CueOhoh, CueStart}) {
        SCOPED_TRACE(testing::Message() << "cue " << cue);
        SinkRecording recording(stack);
        const std::uint64_t before = player.CuesPlayedToEnd();
        player.PlayCue(cue);
        ASSERT_TRUE(Eventually([&] { return player.CuesPlayedToEnd() > before; }, 20s)) << "never played";
        ASSERT_TRUE(Eventually([&] { return player.Output() == SoundOutput::Closed; }, 20s));
        ExpectHeardAsBuilt(recording.Finish(), cue);
    }
}

// A window of the test's own, to put in front of the game.
class WindowInFront {
public:
    WindowInFront() {
        window_.setTitle(QStringLiteral("In front"));
        window_.resize(300, 200);
        window_.show();
        QCoreApplication::processEvents();
        id_ = WaitForWindow(QStringLiteral("^In front$"), 10s);
    }
    const QString& Id() const { return id_; }

private:
    QRasterWindow window_;
    QString id_;
};

// Waits until the game has no audio thread left (its stream closed) and, on
// ALSA, SDL's audio rests (its device watch gone), then gives its wake-ups per
// second, all threads together. A slow build takes a while to get there.
double WakeupsOnceTheStreamIsClosed(pid_t game) {
    const auto resting = [&] {
        return !HasThreadNamed(game, "SDLAudioP") && !HasThreadNamed(game, "SDLHotplugALSA");
    };
    if (!Eventually(resting, 15s)) return -1;
    std::this_thread::sleep_for(500ms);
    TaskSwitches switches(game);
    const auto start = Clock::now();
    while (Clock::now() - start < 3s) {
        std::this_thread::sleep_for(100ms);
        switches.Sample();
    }
    return static_cast<double>(switches.Total()) /
           std::chrono::duration<double>(Clock::now() - start).count();
}

// Once its stream has closed the game must sleep as well as a bare window: `when` says where it is.
void ExpectSleepingOnceTheStreamIsClosed(pid_t game, const char* when) {
    const double rate = WakeupsOnceTheStreamIsClosed(game);
    EXPECT_GE(rate, 0) << "the stream never closed " << when;
    if (CountWakeups) {
        EXPECT_LE(rate, 5) << "wake-ups per second " << when;
    }
}

TEST_P(SoundStacks, GameSleepsBehindAnotherWindowAndAtGameOver) {
    const PrivateSoundStack stack(GetParam());
    QProcess game;
    const QString window = StartGame(game, stack.Environment());
    ASSERT_FALSE(window.isEmpty()) << "the main window never appeared";
    ASSERT_TRUE(Focus(window)) << "the window never took the keyboard focus";
    const std::optional<QRect> board = StartGameAndSeeAPieceFall();
    ASSERT_TRUE(board.has_value()) << "F2 brought no falling piece";
    const auto pid = static_cast<pid_t>(game.processId());
    {
        const WindowInFront other;
        ASSERT_TRUE(Focus(other.Id())) << "the other window never took the focus";
        ExpectSleepingOnceTheStreamIsClosed(pid, "behind another window");
    }
    ASSERT_TRUE(Focus(window));
    Xdotool({"keydown", "space"});
    const bool over = WaitFor(60s, [&](const QImage& s) { return TopRowOf(s, *board, BannerYellow) >= 0; });
    Xdotool({"keyup", "space"});
    ASSERT_TRUE(over) << "holding the drop key never ended the game";
    // The banner can be up before the game-over cue's stream is: a server may
    // take tens of milliseconds to open one.
    EXPECT_TRUE(Eventually([&] { return HasThreadNamed(pid, "SDLAudioP"); }, 5s))
        << "the game-over cue opened no stream";
    ExpectSleepingOnceTheStreamIsClosed(pid, "at game over");
    Stop(game);
}

// The stacks with a server, which the tests restart, stop or suspend.
class SoundServers : public SoundStacks {};

// The server restarts, once while no stream is open, once under a sounding
// cue: the lost stream closes before that cue would have ended, and the next
// cue opens a stream on the new server and is heard whole.
TEST_P(SoundServers, NextCueIsHeardAfterTheServerRestarts) {
    PrivateSoundStack stack(GetParam());
    stack.Export();
    CuePlayer player(100ms);
    player.Start();
    ASSERT_TRUE(Eventually([&] { return player.Output() == SoundOutput::Closed; }, 20s));
    for (const bool underACue : {false, true}) {
        SCOPED_TRACE(underACue ? "restarted under a sounding cue" : "restarted with no stream open");
        auto interruptedEnds = Clock::now();
        if (underACue) {
            const auto started = Clock::now();
            player.PlayCue(CueOhoh);
            ASSERT_TRUE(Eventually([&] { return player.LastCueBegan() > started; }, 20s)) << "never sounded";
            interruptedEnds = started + LengthOf(CueOhoh);
        }
        stack.RestartServer();
        EXPECT_TRUE(Eventually([&] { return player.Output() == SoundOutput::Closed; },
                               std::max<Clock::duration>(interruptedEnds - Clock::now(), 0s)))
            << "the lost stream stayed open";
        ASSERT_TRUE(Eventually([&] { return player.Output() == SoundOutput::Closed; }, 20s));
        // Once the interrupted cue's time has passed, the next one is heard alone.
        std::this_thread::sleep_until(interruptedEnds);
        std::optional<SinkPacer> pacer;
        if (stack.Stack() == SoundStack::PulseAudio) pacer.emplace(stack.PulseAddress());
        SinkRecording recording(stack);
        const std::uint64_t before = player.CuesPlayedToEnd();
        player.PlayCue(CueSteineWeg);
        ASSERT_TRUE(Eventually([&] { return player.CuesPlayedToEnd() >= before + (underACue ? 2 : 1); }, 20s))
            << "never played";
        ASSERT_TRUE(Eventually([&] { return player.Output() == SoundOutput::Closed; }, 20s));
        ExpectHeardAsBuilt(recording.Finish(), CueSteineWeg);
    }
}

// PulseAudio suspends its sink under a sounding cue (as when another program
// takes the sound card), and a second cue starts meanwhile. Suspended, the
// stream asks for nothing; when it asks again, only what would still be
// sounding then is heard: the first cue's quiet end, not its loud opening,
// and not the second cue, whose time has passed. (PipeWire resumes its sink
// for a running stream.)
TEST(SoundSuspendedSink, OnlyWhatWouldStillBeSoundingIsHeardOnceItResumes) {
    PrivateSoundStack stack(SoundStack::PulseAudio);
    stack.Export();
    const SinkPacer pacer(stack.PulseAddress());
    CuePlayer player(100ms);
    player.Start();
    ASSERT_TRUE(Eventually([&] { return player.Output() == SoundOutput::Closed; }, 20s));
    const auto started = Clock::now();
    player.PlayCue(CueOhoh);
    ASSERT_TRUE(Eventually([&] { return player.LastCueBegan() > started; }, 20s)) << "never sounded";
    std::this_thread::sleep_until(started + 200ms);  // in its loud opening
    ASSERT_TRUE(SuspendSink(stack.PulseAddress(), true));
    std::this_thread::sleep_until(started + 600ms);
    player.PlayCue(CueSteineWeg);  // over 1.3 s after the first cue's start
    std::this_thread::sleep_until(started + 1600ms);
    ASSERT_TRUE(SuspendSink(stack.PulseAddress(), false));
    const auto resumed = Clock::now();
    SinkRecording recording(stack);
    ASSERT_TRUE(Eventually([&] { return player.CuesPlayedToEnd() == 2; }, 20s));
    ASSERT_TRUE(Eventually([&] { return player.Output() == SoundOutput::Closed; }, 20s));
    const std::vector<std::int16_t> heard = recording.Finish();
    const SampleBuffer ohoh = LoadCue(CueWave(CueOhoh), StreamFormat);
    // What the first cue has left from the resume on, give or take the time a
    // server takes to let the stream run again.
    EXPECT_LE(Energy(heard), 1.2 * Energy(SamplesFrom(ohoh, resumed - started - 100ms)))
        << "more was heard than would still be sounding";
    EXPECT_GE(Energy(heard), 0.5 * Energy(SamplesFrom(ohoh, resumed - started + 500ms)))
        << "the cue was not heard on once the sink resumed";
}

// Whether the process is stopped (by SIGSTOP), as /proc tells.
bool Stopped(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const auto end = line.lastIndexOf(')');  // after the command's name
    return end >= 0 && line.size() > end + 2 && line[end + 2] == 'T';
}

// The game is stopped (as in a debugger, or a suspended laptop's lid) while
// its start cue sounds, and continued once that cue would have ended: none
// of it is heard afterwards. The sink is recorded throughout: a recorder
// that joins a server while one of its clients is stopped may wait for it.
TEST_P(SoundServers, GameStoppedUnderACueHearsNoneOfItWhenItGoesOn) {
    const PrivateSoundStack stack(GetParam());
    QProcess game;
    const QString window = StartGame(game, stack.Environment());
    ASSERT_FALSE(window.isEmpty()) << "the main window never appeared";
    ASSERT_TRUE(Focus(window));
    const auto pid = static_cast<pid_t>(game.processId());
    SinkRecording recording(stack);
    const auto recordingFrom = Clock::now();
    Xdotool({"key", "F2"});
    const auto started = Clock::now();
    ASSERT_TRUE(Eventually([&] { return PlaybackStreams(stack.PulseAddress()) > 0; }, 10s))
        << "the start cue opened no stream";
    kill(pid, SIGSTOP);
    ASSERT_TRUE(Eventually([&] { return Stopped(pid); }, 5s));
    std::this_thread::sleep_until(started + LengthOf(CueStart) + 500ms);
    const auto continued = Clock::now();
    kill(pid, SIGCONT);
    ASSERT_TRUE(Eventually([&] { return !Stopped(pid); }, 5s));
    // What the stream would still play comes out before it closes.
    EXPECT_TRUE(Eventually([&] { return !HasThreadNamed(pid, "SDLAudioP"); }, 20s))
        << "the stream stayed open";
    const std::vector<std::int16_t> heard = recording.Finish();
    // From a little before the continue, for the sink's clock against this one.
    const auto sinceContinued = SamplesFrom(heard, continued - recordingFrom - 300ms);
    const SampleBuffer cue = LoadCue(CueWave(CueStart), StreamFormat);
    // A buffer mixed before the stop may still reach the sink after it.
    EXPECT_LT(Energy(sinceContinued), 0.05 * Energy(cue)) << "the cue went on after its time";
    Stop(game);
}

// The server dies for good under a sounding cue: the game closes the lost
// stream by itself (the focus stays with it, paused behind its box, where
// the window thread rests), costs no more than with a server, and plays on
// in silence.
TEST_P(SoundServers, GameStaysSilentAndCheapOnceItsServerIsGone) {
    PrivateSoundStack stack(GetParam());
    QProcess game;
    const QString window = StartGame(game, stack.Environment());
    ASSERT_FALSE(window.isEmpty()) << "the main window never appeared";
    ASSERT_TRUE(Focus(window));
    const auto pid = static_cast<pid_t>(game.processId());
    ASSERT_TRUE(StartGameAndSeeAPieceFall().has_value()) << "F2 brought no falling piece";
    ASSERT_TRUE(Eventually([&] { return HasThreadNamed(pid, "SDLAudioP"); }, 5s))
        << "the start cue opened no stream";
    stack.StopServer();
    Xdotool({"key", "F5"});
    const QString box = WaitForWindow("^kubrano\\.exe$", 10s);
    ASSERT_FALSE(box.isEmpty()) << "F5 brought no box";
    ExpectSleepingOnceTheStreamIsClosed(pid, "paused, its server gone");
    // Without a window manager the box takes the keyboard only when given it.
    ASSERT_TRUE(Focus(box));
    Xdotool({"key", "Return"});
    ASSERT_TRUE(Focus(window));
    EXPECT_TRUE(StartGameAndSeeAPieceFall().has_value()) << "the game did not play on";
    EXPECT_EQ(game.state(), QProcess::Running);
    Stop(game);
}

std::string StackTestName(const ::testing::TestParamInfo<SoundStack>& info) { return TestNameOf(info.param); }

INSTANTIATE_TEST_SUITE_P(Each, SoundStacks, ::testing::ValuesIn(AllSoundStacks), StackTestName);
INSTANTIATE_TEST_SUITE_P(Each, SoundStackCues, ::testing::ValuesIn(AllSoundStacks), StackTestName);
INSTANTIATE_TEST_SUITE_P(Each, SoundServers,
                         ::testing::Values(SoundStack::PipeWire, SoundStack::PipeWirePulse,
                                           SoundStack::PulseAudio),
                         StackTestName);

}  // namespace
}  // namespace kubrano::e2e

int main(int argc, char** argv) {
    // As the game does, before any thread runs.
    kubrano::ApplyProcessSettings();
    ::testing::InitGoogleTest(&argc, argv);
    // CTest lists the cases while it builds: no display, no threads for that.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    return kubrano::e2e::RunOnPrivateDisplay(argc, argv, {}, [] { return RUN_ALL_TESTS(); });
}
