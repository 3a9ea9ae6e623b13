// The sound thread and the joystick thread start SDL side by side, as the game
// starts them after its first frame, while this thread samples the joystick
// and starts cues as the window thread does. Many rounds, in both orders: a
// race between the threads shows under ThreadSanitizer, a deadlock as a hang.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "rules/services.h"
#include "window/joystick/joystick.h"
#include "window/sound/cue_player.h"

namespace kubrano {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int Rounds = 40;

struct Round {
    bool joystickReady = false;
    bool streamOpened = false;
};

Round StartBothAndPlay(bool soundFirst) {
    std::optional<CuePlayer> player;
    std::optional<Joystick> joystick;
    if (soundFirst) {
        player.emplace(5ms);
        player->Start();
        joystick.emplace();
    } else {
        joystick.emplace();
        player.emplace(5ms);
        player->Start();
    }
    Round round;
    const auto deadline = Clock::now() + 20s;
    while (!(round.joystickReady && round.streamOpened) && Clock::now() < deadline) {
        player->PlayCue(CueStart);
        joystick->Sample();
        round.joystickReady = joystick->Ready();
        round.streamOpened = round.streamOpened || player->DeviceOpen();
        std::this_thread::sleep_for(1ms);
    }
    return round;
}

TEST(DeviceThreads, StartSideBySideWhileTheWindowThreadUsesThem) {
    for (int i = 0; i < Rounds; ++i) {
        const Round round = StartBothAndPlay(i % 2 == 0);
        ASSERT_TRUE(round.joystickReady) << "round " << i;
        ASSERT_TRUE(round.streamOpened) << "round " << i;
    }
}

}  // namespace
}  // namespace kubrano
