// The sound thread and the joystick thread start SDL side by side, as the game
// starts them after its first frame, while this thread samples the joystick
// and starts cues as the window thread does. Many rounds, the joystick
// started at a growing delay after the sound, so that its start meets every
// step of the sound thread's (converting the cues, starting SDL's audio,
// opening the stream); then as many rounds in the window's own order, the
// sound's whole start while the joystick is sampled. A race between them
// shows under ThreadSanitizer, a deadlock as a hang.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/joystick/joystick.h"
#include "platform/sound/cue_player.h"
#include "rules/services.h"
#include "tests/devices/no_threads.h"
#include "tests/e2e/sound_server.h"

namespace kubrano {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Round {
    bool joystickReady = false;
    bool streamOpened = false;
};

// Samples the joystick and starts cues until both devices run.
Round PlayUntilBothRun(CuePlayer& player, Joystick& joystick) {
    Round round;
    const auto deadline = Clock::now() + 20s;
    while (!(round.joystickReady && round.streamOpened) && Clock::now() < deadline) {
        player.PlayCue(CueStart);
        joystick.Sample();
        round.joystickReady = joystick.Ready();
        round.streamOpened = round.streamOpened || player.DeviceOpen();
        std::this_thread::sleep_for(1ms);
    }
    return round;
}

Round StartBothAndPlay(std::chrono::milliseconds joystickLater) {
    std::optional<CuePlayer> player(std::in_place, 5ms);
    player->Start();
    player->PlayCue(CueStart);
    std::this_thread::sleep_for(joystickLater);
    std::optional<Joystick> joystick(std::in_place);
    return PlayUntilBothRun(*player, *joystick);
}

// As the main window starts them: the joystick first, the sound once the
// joystick's start is over, the whole of it while the joystick is sampled.
Round StartInTheWindowsOrderAndPlay() {
    std::optional<CuePlayer> player(std::in_place, 5ms);
    std::optional<Joystick> joystick(std::in_place);
    player->Start(joystick->StartOver());
    return PlayUntilBothRun(*player, *joystick);
}

void ExpectBothRan(const Round& round, int i) {
    ASSERT_TRUE(round.joystickReady) << "round " << i;
    ASSERT_TRUE(round.streamOpened) << "round " << i;
}

// The joystick's delay grows by `step` from round to round; then rounds in the window's order.
void PlayRounds(int rounds, std::chrono::milliseconds step) {
    for (int i = 0; i < rounds; ++i) ExpectBothRan(StartBothAndPlay(i * step), i);
    for (int i = 0; i < rounds; ++i) ExpectBothRan(StartInTheWindowsOrderAndPlay(), i);
}

// SDL reads the driver's name at every start of its audio. Set before a
// test's first round, while no device thread of this process runs.
void UseSoundDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }

TEST(DeviceThreads, StartSideBySideOnSdlsDummyOutput) {
    UseSoundDriver("dummy");
    PlayRounds(60, 1ms);
}

// A device whose thread cannot be made is as one that cannot be opened: the
// other plays all the same, the sound with no joystick start to wait for.
TEST(DeviceThreads, EitherPlaysWhenTheOtherGetsNoThread) {
    UseSoundDriver("dummy");
    for (const bool joystickThread : {true, false}) {
        for (const bool soundThread : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "joystick thread " << joystickThread << ", sound thread " << soundThread);
            test::NoThreads noThreads;
            const auto maker = [&](bool made) {
                return made ? ThreadMaker(MakeSystemThread) : noThreads.Maker();
            };
            std::optional<CuePlayer> player(std::in_place, 5ms);
            std::optional<Joystick> joystick(std::in_place, maker(joystickThread));
            player->Start(joystick->StartOver(), maker(soundThread));
            EXPECT_EQ(noThreads.Asked(), int{!joystickThread} + int{!soundThread});
            if (!soundThread) {
                EXPECT_EQ(player->Output(), SoundOutput::Unavailable);
            }
            bool opened = false;
            const auto deadline = Clock::now() + 20s;
            while (!((joystick->Ready() || !joystickThread) && (opened || !soundThread)) &&
                   Clock::now() < deadline) {
                player->PlayCue(CueStart);
                joystick->Sample();
                opened = opened || player->DeviceOpen();
                std::this_thread::sleep_for(1ms);
            }
            EXPECT_EQ(joystick->Ready(), joystickThread);
            EXPECT_EQ(opened, soundThread) << "the sound did not play";
        }
    }
}

// A real sound server: its client library runs a thread of its own beside
// SDL's, and opening a stream takes its time.
TEST(DeviceThreads, StartSideBySideOnAPulseAudioServer) {
    const e2e::PrivateSoundServer server;
    setenv("PULSE_SERVER", server.Address().toLocal8Bit().constData(), 1);
    UseSoundDriver("pulseaudio");
    // Left set: a sound thread left behind by its last round may still read it.
    PlayRounds(20, 3ms);
}

}  // namespace
}  // namespace kubrano
