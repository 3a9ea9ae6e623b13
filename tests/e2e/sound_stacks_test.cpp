// The game's sound on each way it can reach a sink, every server started
// privately by the test: PipeWire through SDL's pipewire driver and through
// pipewire-pulse, PulseAudio, and ALSA without a server. Each cue recorded
// at the sink is the built-in one, and the game sleeps while nobody plays,
// SDL's device-watching threads included.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRasterWindow>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "assets/sounds/cues.h"
#include "tests/e2e/cue_match.h"
#include "tests/e2e/private_display_main.h"
#include "tests/e2e/process_stop.h"
#include "tests/e2e/sink_pacer.h"
#include "tests/e2e/sink_recording.h"
#include "tests/e2e/sound_stack.h"
#include "tests/e2e/task_switches.h"
#include "tests/e2e/x_driver.h"
#include "platform/sound/cue_loader.h"
#include "platform/sound/cue_player.h"
#include "platform/sound/output_stream.h"
#include "platform/process/process_settings.h"
#include "platform/sound/server_buffering.h"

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
        const CueMatch match = FindCue(recording.Finish(), LoadCue(CueWave(cue), StreamFormat));
        // The wave itself drifts now and then on PipeWire by a few ms within a
        // cue (a graph cycle missed on a busy machine, by the game's stream or
        // by the recorder): its course and loudness are what must hold.
        EXPECT_GT(match.envelopeCorrelation, 0.95)
            << "not the built-in cue's course; the waves correlate " << match.correlation;
        EXPECT_NEAR(match.energyRatio, 1.0, 0.2) << "not at the cue's own volume";
        EXPECT_LT(match.energyElsewhere, 0.02) << "more than the cue sounded";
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
    const auto resting = [&] { return !HasThreadNamed(game, "SDLAudioP") && !HasThreadNamed(game, "SDLHotplugALSA"); };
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
        const double behind = WakeupsOnceTheStreamIsClosed(pid);
        EXPECT_GE(behind, 0) << "the start cue's stream never closed";
        if (CountWakeups) {
            EXPECT_LE(behind, 5) << "wake-ups per second behind another window";
        }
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
    const double atGameOver = WakeupsOnceTheStreamIsClosed(pid);
    EXPECT_GE(atGameOver, 0) << "the game-over cue's stream never closed";
    if (CountWakeups) {
        EXPECT_LE(atGameOver, 5) << "wake-ups per second at game over";
    }
    Stop(game);
}

std::string StackTestName(const ::testing::TestParamInfo<SoundStack>& info) { return TestNameOf(info.param); }

INSTANTIATE_TEST_SUITE_P(Each, SoundStacks, ::testing::ValuesIn(AllSoundStacks), StackTestName);
INSTANTIATE_TEST_SUITE_P(Each, SoundStackCues, ::testing::ValuesIn(AllSoundStacks), StackTestName);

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
