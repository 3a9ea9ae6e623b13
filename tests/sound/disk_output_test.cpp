// Runs with SDL's disk driver (environment set by CTest): the device's mixed
// output lands in SDL_DISKAUDIOFILE at 48 kHz stereo, faster than real time.
// Every open of the stream starts the file afresh.
#include "platform/sound/cue_player.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "assets/sounds/cues.h"
#include "platform/devices/gate.h"
#include "platform/sound/cue_loader.h"

#include "subsystems.h"

namespace kubrano {
namespace {

using namespace std::chrono_literals;

// Short, so that tests go through many closes and opens.
constexpr auto QuickClose = 30ms;
// So long that a stream closes only for another reason than a silence.
constexpr auto NoCloseOnSilence = std::chrono::hours(1);

// How long cue `index` sounds in real time.
std::chrono::milliseconds LengthOf(int index) {
    return std::chrono::milliseconds(LoadCue(CueWave(index), {48000, 2}).size() / 96);
}

class SoundDiskOutput : public testing::Test {
protected:
    void SetUp() override {
        const char* file = std::getenv("SDL_DISKAUDIOFILE");
        if (file == nullptr) {
            GTEST_SKIP() << "needs SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE";
        }
        output_ = file;
    }

    // Points the disk driver somewhere else; only while no stream opens.
    void WriteTo(const std::filesystem::path& file) {
        output_ = file;
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }

    // Points the disk driver at a new FIFO, whose open for writing blocks until
    // someone reads it; false if there is none.
    bool WriteToFifo(const std::filesystem::path& fifo) {
        std::filesystem::remove(fifo);
        if (mkfifo(fifo.c_str(), 0600) != 0) return false;
        WriteTo(fifo);
        return true;
    }

    SampleBuffer ReadOutput() const {
        std::ifstream in(output_, std::ios::binary);
        std::error_code error;
        SampleBuffer samples(std::filesystem::file_size(output_, error) / sizeof(std::int16_t));
        in.read(reinterpret_cast<char*>(samples.data()),
                static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
        return samples;
    }

    // The stream was opened for the cue and has closed again after it.
    static bool PlayedAndClosed(const CuePlayer& player, std::uint64_t playedBefore) {
        return test::Eventually([&] {
            return player.CuesPlayedToEnd() > playedBefore && player.Output() == SoundOutput::Closed;
        });
    }

    // Where a stream's output (the last one's by default) stands against cue
    // `index`: it must be silence, then the cue from some place in it to its
    // end, then silence.
    struct Heard {
        std::ptrdiff_t from;   // the cue's sample at which the sound began
        std::ptrdiff_t shift;  // the output's sample i carries the cue's sample i - shift
    };
    Heard ExpectCueToItsEndThenSilence(int index) const {
        return ExpectCueToItsEndThenSilence(index, ReadOutput());
    }
    static Heard ExpectCueToItsEndThenSilence(int index, const SampleBuffer& heard) {
        const SampleBuffer cue = LoadCue(CueWave(index), {48000, 2});
        const std::ptrdiff_t firstHeard = FirstSound(heard);
        if (firstHeard == static_cast<std::ptrdiff_t>(heard.size())) {
            ADD_FAILURE() << "cue " << index << " not heard";
            return {-1, 0};
        }
        // Lined up on the cue's last sound.
        const Heard place{0, LastSound(heard) - LastSound(cue)};
        EXPECT_EQ(place.shift % 2, 0) << "lined up between the channels of a frame";
        for (std::ptrdiff_t i = firstHeard; i < static_cast<std::ptrdiff_t>(heard.size()); ++i) {
            const std::ptrdiff_t at = i - place.shift;
            const bool inCue = at >= 0 && at < static_cast<std::ptrdiff_t>(cue.size());
            if (heard[static_cast<std::size_t>(i)] != (inCue ? cue[static_cast<std::size_t>(at)] : 0)) {
                ADD_FAILURE() << "cue " << index << " differs from its sample " << at << " on";
                break;
            }
        }
        return {firstHeard - place.shift, place.shift};
    }

    // A stream's output (the last one's by default): the cue whole, after at most
    // the few buffers of silence SDL writes before the stream is let run, then
    // only silence.
    void ExpectWholeCueThenSilence(int index) const { ExpectWholeCueThenSilence(index, ReadOutput()); }
    static void ExpectWholeCueThenSilence(int index, const SampleBuffer& output) {
        const Heard heard = ExpectCueToItsEndThenSilence(index, output);
        EXPECT_EQ(heard.from, FirstSound(LoadCue(CueWave(index), {48000, 2}))) << "cue " << index << " cut";
        EXPECT_GE(heard.shift, 0);
        EXPECT_LE(heard.shift, 8 * 1024) << "cue " << index << " began late in its stream";
    }

    static std::ptrdiff_t FirstSound(const SampleBuffer& samples) {
        return std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; }) -
               samples.begin();
    }
    static std::ptrdiff_t LastSound(const SampleBuffer& samples) {
        return samples.rend() -
               std::find_if(samples.rbegin(), samples.rend(), [](std::int16_t s) { return s != 0; }) - 1;
    }

    std::filesystem::path output_;
};

TEST_F(SoundDiskOutput, NoStreamUntilACueAndClosedAfterIt) {
    CuePlayer player;
    player.Start();
    ASSERT_TRUE(test::Settled(player));
    EXPECT_EQ(player.Output(), SoundOutput::Closed) << "a stream without a cue";
    std::filesystem::remove(output_);

    player.PlayCue(CueSteineWeg);
    ASSERT_TRUE(PlayedAndClosed(player, 0)) << "the stream did not close after a silence";
    ExpectWholeCueThenSilence(0);
}

// The sound thread makes its first SDL call when the player starts, or once
// the gate it was started after opens.
TEST_F(SoundDiskOutput, CueStartedBeforeTheSoundThreadIsHeardWholeOnceItRuns) {
    for (const bool behindAGate : {false, true}) {
        SCOPED_TRACE(behindAGate ? "behind a gate" : "without a gate");
        const auto gate = behindAGate ? std::make_shared<Gate>() : nullptr;
        CuePlayer player;
        player.PlayCue(CueOhoh);
        EXPECT_EQ(player.Output(), SoundOutput::Starting);
        player.Start(gate);
        if (gate) {
            // Time enough to convert the cues and start the audio, were the thread free to.
            std::this_thread::sleep_for(200ms);
            EXPECT_EQ(player.Output(), SoundOutput::Starting);
            EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio started before the gate opened";
            gate->Open();
        }
        ASSERT_TRUE(PlayedAndClosed(player, 0));
        ExpectWholeCueThenSilence(CueOhoh);
    }
}

TEST_F(SoundDiskOutput, PlayerThatGoesFirstTakesItsThreadFromTheGate) {
    const auto gate = std::make_shared<Gate>();
    {
        CuePlayer player;
        player.Start(gate);
    }
    // A thread left behind at the gate would hold it still, and start SDL's
    // audio whenever it opens.
    EXPECT_EQ(gate.use_count(), 1) << "the sound thread was left waiting at its gate";
}

TEST_F(SoundDiskOutput, CueStartedWhileClosedIsHeardWholeAfterReopen) {
    CuePlayer player(QuickClose);
    player.Start();
    ASSERT_TRUE(test::Settled(player));
    for (const Cue cue : {CueStart, CueSteineWeg, CueOhoh}) {
        const std::uint64_t before = player.CuesPlayedToEnd();
        ASSERT_EQ(player.Output(), SoundOutput::Closed);
        player.PlayCue(cue);
        ASSERT_TRUE(PlayedAndClosed(player, before));
        ExpectWholeCueThenSilence(cue);
    }
}

TEST_F(SoundDiskOutput, ManyCuesAcrossClosesAndOpensLoseNothing) {
    CuePlayer player(QuickClose);
    player.Start();
    ASSERT_TRUE(test::Settled(player));
    // Gaps that land cues on a running stream, one that is closing, a closed one
    // and one still opening (the disk driver plays about ten times real time).
    const std::chrono::milliseconds gaps[] = {0ms, 3ms, 45ms, 1ms, 120ms, 20ms, 90ms, 200ms};
    constexpr int Cues = 80;
    int seenClosed = 0;
    for (int i = 0; i < Cues; ++i) {
        if (player.Output() == SoundOutput::Closed) ++seenClosed;
        player.PlayCue(i % 5 == 4 ? CueStart : CueSteineWeg);
        std::this_thread::sleep_for(gaps[i % std::size(gaps)]);
    }
    EXPECT_TRUE(test::Eventually([&] { return player.CuesPlayedToEnd() >= Cues; }));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(player.CuesPlayedToEnd(), std::uint64_t{Cues});
    EXPECT_GE(seenClosed, 5) << "the test never caught the stream closed";
}

TEST_F(SoundDiskOutput, CueStartedBeforeABlockedCallerSoundsMeanwhile) {
    CuePlayer player;
    player.Start();
    ASSERT_TRUE(test::Settled(player));
    const auto started = std::chrono::steady_clock::now();
    player.PlayCue(CueSteineWeg);
    std::this_thread::sleep_for(500ms);  // the caller's thread sleeps, as in a clearance's pause
    EXPECT_GT(player.LastCueBegan(), started);
    EXPECT_LT(player.LastCueBegan(), started + 500ms) << "the cue waited for its caller";
}

TEST_F(SoundDiskOutput, DeviceThatFailsToReopenLeavesPlayerSilentUntilItIsBack) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "kubrano-reopen";
    std::filesystem::create_directories(folder);
    WriteTo(folder / "output.raw");
    CuePlayer player(QuickClose);
    player.Start();
    ASSERT_TRUE(test::Settled(player));
    player.PlayCue(CueSteineWeg);
    ASSERT_TRUE(PlayedAndClosed(player, 0));

    std::filesystem::remove_all(folder);  // the device is gone
    player.PlayCue(CueOhoh);
    player.PlayCue(CueStart);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(player.Output(), SoundOutput::Closed);
    EXPECT_EQ(player.CuesPlayedToEnd(), 1u);

    std::filesystem::create_directories(folder);  // and back: cues sound again, but not the missed ones
    player.PlayCue(CueSteineWeg);
    ASSERT_TRUE(PlayedAndClosed(player, 1));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(player.CuesPlayedToEnd(), 2u);
    ExpectWholeCueThenSilence(0);
    std::filesystem::remove_all(folder);
}

TEST_F(SoundDiskOutput, ShutdownDoesNotWaitForAnOpenThatHangs) {
    const std::filesystem::path fifo = std::filesystem::path(testing::TempDir()) / "kubrano-hung-output";
    ASSERT_TRUE(WriteToFifo(fifo));
    std::chrono::steady_clock::duration shutdown{};
    {
        CuePlayer player;
        player.Start();
        ASSERT_TRUE(test::Settled(player));
        player.PlayCue(CueSteineWeg);
        ASSERT_TRUE(test::Eventually([&] { return player.Output() == SoundOutput::Opening; }));
        std::this_thread::sleep_for(50ms);
        ASSERT_EQ(player.Output(), SoundOutput::Opening);
        const auto leaving = std::chrono::steady_clock::now();
        shutdown = -leaving.time_since_epoch();
    }
    shutdown += std::chrono::steady_clock::now().time_since_epoch();
    EXPECT_LT(shutdown, 2s) << "shutdown waited for the hung open";

    // Once the device answers, the left-behind sound thread closes it and stops SDL's audio.
    auto reader = std::async(std::launch::async, [&] {
        const int fd = open(fifo.c_str(), O_RDONLY);
        char buffer[4096];
        while (read(fd, buffer, sizeof buffer) > 0) {
        }
        close(fd);
    });
    EXPECT_EQ(reader.wait_for(20s), std::future_status::ready);
    EXPECT_TRUE(test::Eventually([] { return SDL_WasInit(SDL_INIT_AUDIO) == 0; }));
    std::filesystem::remove(fifo);
}

TEST_F(SoundDiskOutput, CueThatWaitedTooLongForTheDeviceIsDropped) {
    const std::filesystem::path fifo = std::filesystem::path(testing::TempDir()) / "kubrano-slow-output";
    ASSERT_TRUE(WriteToFifo(fifo));
    std::future<void> reader;
    {
        CuePlayer player;
        player.Start();
        ASSERT_TRUE(test::Settled(player));
        player.PlayCue(CueSteineWeg);
        std::this_thread::sleep_for(800ms);  // a device far slower than any healthy one
        ASSERT_EQ(player.Output(), SoundOutput::Opening);
        reader = std::async(std::launch::async, [&] {
            const int fd = open(fifo.c_str(), O_RDONLY);
            char buffer[4096];
            while (read(fd, buffer, sizeof buffer) > 0) {
            }
            close(fd);
        });
        ASSERT_TRUE(test::Eventually([&] { return player.Output() == SoundOutput::Open; }));
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(player.LastCueBegan(), std::chrono::steady_clock::time_point{})
            << "a cue sounded 0.8 s late";

        player.PlayCue(CueOhoh);  // the device is there now: cues sound as usual
        EXPECT_TRUE(test::Eventually(
            [&] { return player.LastCueBegan() != std::chrono::steady_clock::time_point{}; }));
    }
    EXPECT_EQ(reader.wait_for(20s), std::future_status::ready);
    std::filesystem::remove(fifo);
}

TEST_F(SoundDiskOutput, CueOnAnOutputThatStallsIsHeardWholeOnceItGoesOn) {
    const std::filesystem::path fifo = std::filesystem::path(testing::TempDir()) / "kubrano-stalling-output";
    ASSERT_TRUE(WriteToFifo(fifo));
    std::vector<char> bytes;
    std::thread reader([&] {
        const int fd = open(fifo.c_str(), O_RDONLY);
        char buffer[4096];
        bool stalled = false;
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
            bytes.insert(bytes.end(), buffer, buffer + got);
            if (!stalled && bytes.size() > 192000) {
                // A second in, the output asks for nothing for ten times the silence
                // that closes the stream, as a suspended one: the stream must wait.
                stalled = true;
                std::this_thread::sleep_for(10 * QuickClose);
            }
        }
        close(fd);
    });
    {
        CuePlayer player(QuickClose);
        player.Start();
        EXPECT_TRUE(test::Settled(player));
        player.PlayCue(CueOhoh);
        EXPECT_TRUE(PlayedAndClosed(player, 0)) << "the stream did not close after the cue went on";
    }
    reader.join();
    SampleBuffer heard(bytes.size() / sizeof(std::int16_t));
    std::memcpy(heard.data(), bytes.data(), heard.size() * sizeof(std::int16_t));
    ExpectWholeCueThenSilence(CueOhoh, heard);
    std::filesystem::remove(fifo);
}

// Another application is in front: nothing is heard, so no stream is kept
// open for it, yet playbacks run on unheard as time passes.
TEST_F(SoundDiskOutput, MutingClosesTheStreamOfASoundingCue) {
    CuePlayer player(NoCloseOnSilence);
    player.Start();
    ASSERT_TRUE(test::Settled(player));
    player.PlayCue(CueOhoh);
    ASSERT_TRUE(test::Eventually([&] { return player.Output() == SoundOutput::Open; }));
    player.SetMuted(true);
    EXPECT_TRUE(test::Eventually([&] { return player.Output() == SoundOutput::Closed; }))
        << "the stream stayed open for a cue nobody hears";
}

TEST_F(SoundDiskOutput, CueStartedAndEndedWhileMutedOpensNoStream) {
    CuePlayer player(NoCloseOnSilence);
    player.Start();
    ASSERT_TRUE(test::Settled(player));
    std::filesystem::remove(output_);
    player.SetMuted(true);
    player.PlayCue(CueSteineWeg);
    std::this_thread::sleep_for(LengthOf(CueSteineWeg) + 200ms);
    player.SetMuted(false);
    EXPECT_TRUE(test::Eventually([&] { return player.CuesPlayedToEnd() == 1; }));
    EXPECT_EQ(player.Output(), SoundOutput::Closed);
    EXPECT_FALSE(std::filesystem::exists(output_)) << "a stream was opened for a cue nobody could hear";
}

TEST_F(SoundDiskOutput, PlaybackUnmutedBeforeItsEndIsHeardOnFromWhereItStands) {
    CuePlayer player(NoCloseOnSilence);
    player.Start();
    ASSERT_TRUE(test::Settled(player));
    player.SetMuted(true);
    player.PlayCue(CueOhoh);
    std::this_thread::sleep_for(LengthOf(CueOhoh) / 2);
    player.SetMuted(false);
    ASSERT_TRUE(test::Eventually([&] { return player.CuesPlayedToEnd() == 1; }));
    EXPECT_GT(ExpectCueToItsEndThenSilence(CueOhoh).from, FirstSound(LoadCue(CueWave(CueOhoh), {48000, 2})))
        << "heard from its start, as if it had waited for the unmute";
}

TEST_F(SoundDiskOutput, LeavesOtherSubsystemsRunning) {
    test::ExpectPlayerLeavesOtherSubsystemsRunning(SoundOutput::Closed);
}

}  // namespace
}  // namespace kubrano
