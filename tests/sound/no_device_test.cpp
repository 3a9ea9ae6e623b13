// Runs with an audio driver that cannot give a device (environment set by CTest).
#include "platform/sound/cue_player.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "subsystems.h"

namespace kubrano {
namespace {

TEST(SoundNoDevice, RunsSilentlyAndSaysNothing) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bool open = true;
    std::uint64_t played = 1;
    {
        CuePlayer player;
        player.Start();
        // Also numbers that name no cue.
        for (const int index : {0, 1, 2, 2, -1, 3}) {
            player.PlayCue(static_cast<Cue>(index));
        }
        EXPECT_TRUE(test::Eventually([&] {
            const SoundOutput output = player.Output();
            return output == SoundOutput::Closed || output == SoundOutput::Unavailable;
        }));
        open = player.DeviceOpen();
        played = player.CuesPlayedToEnd();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(open);
    EXPECT_EQ(played, 0u);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

// The driver decides whether audio starts at all: an unknown one does not, the
// disk driver does and fails only to open its file.
TEST(SoundNoDevice, LeavesOtherSubsystemsRunning) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const bool starts = driver != nullptr && std::string(driver) == "disk";
    test::ExpectPlayerLeavesOtherSubsystemsRunning(starts ? SoundOutput::Closed : SoundOutput::Unavailable);
}

}  // namespace
}  // namespace kubrano
