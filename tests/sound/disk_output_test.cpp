// Runs with SDL's disk driver (environment set by CTest): the device's mixed
// output lands in SDL_DISKAUDIOFILE at 48 kHz stereo, faster than real time.
#include "window/sound/cue_player.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "assets/sounds/cues.h"
#include "window/sound/cue_loader.h"

#include "tests/sound/subsystems.h"

namespace kubrano {
namespace {

class SoundDiskOutput : public testing::Test {
protected:
    void SetUp() override {
        const char* file = std::getenv("SDL_DISKAUDIOFILE");
        if (file == nullptr) {
            GTEST_SKIP() << "needs SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE";
        }
        output_ = file;
    }

    std::uintmax_t Written() const {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(output_, error);
        return error ? 0 : size;
    }

    // Waits until the driver has written at least `bytes`; false on time-out.
    bool WaitFor(std::uintmax_t bytes) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Written() < bytes) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    SampleBuffer ReadOutput() const {
        std::ifstream in(output_, std::ios::binary);
        SampleBuffer samples(Written() / sizeof(std::int16_t));
        in.read(reinterpret_cast<char*>(samples.data()),
                static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
        return samples;
    }

    std::filesystem::path output_;
};

TEST_F(SoundDiskOutput, CueAppearsSampleExactAndEnds) {
    const SampleBuffer cue = LoadCue(CueWave(SteineWegWave), {48000, 2});
    ASSERT_FALSE(cue.empty());
    {
        CuePlayer player;
        ASSERT_TRUE(player.DeviceOpen());
        ASSERT_TRUE(WaitFor(64 * 1024)) << "the driver writes nothing";  // some silence first
        player.PlayCue(CueSteineWeg);
        ASSERT_TRUE(WaitFor(Written() + cue.size() * sizeof(std::int16_t) + 64 * 1024));
    }
    const SampleBuffer heard = ReadOutput();

    const auto firstSound = [](const SampleBuffer& samples) {
        return std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; }) -
               samples.begin();
    };
    const std::ptrdiff_t start = firstSound(heard) - firstSound(cue);
    ASSERT_GT(start, 0) << "no silence before the cue";
    ASSERT_LE(static_cast<std::size_t>(start) + cue.size(), heard.size());
    EXPECT_EQ(start % 2, 0) << "starts between the channels of a frame";
    const SampleBuffer played(heard.begin() + start,
                              heard.begin() + start + static_cast<std::ptrdiff_t>(cue.size()));
    EXPECT_EQ(played, cue);
    EXPECT_TRUE(std::all_of(heard.begin() + start + static_cast<std::ptrdiff_t>(cue.size()), heard.end(),
                            [](std::int16_t s) { return s == 0; }))
        << "sound after the cue's end";
}

TEST_F(SoundDiskOutput, LeavesOtherSubsystemsRunning) {
    test::ExpectPlayerLeavesOtherSubsystemsRunning(true);
}

}  // namespace
}  // namespace kubrano
