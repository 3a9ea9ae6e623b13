// Runs with an audio driver that cannot give a device (environment set by CTest).
#include "window/sound/cue_player.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/sound/subsystems.h"

namespace kubrano {
namespace {

TEST(SoundNoDevice, RunsSilentlyAndSaysNothing) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bool open = true;
    {
        CuePlayer player;
        open = player.DeviceOpen();
        // Also numbers that name no cue.
        for (const int index : {0, 1, 2, 2, -1, 3}) {
            player.PlayCue(static_cast<Cue>(index));
        }
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(open);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

TEST(SoundNoDevice, LeavesOtherSubsystemsRunning) { test::ExpectPlayerLeavesOtherSubsystemsRunning(false); }

}  // namespace
}  // namespace kubrano
