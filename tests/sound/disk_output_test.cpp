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

// The samples of the stream's format, whole frames, that sound in `span`.
std::ptrdiff_t SamplesIn(std::chrono::steady_clock::duration span) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(span).count() * 96;
}

// Everything written to an opened FIFO until its writer closes it.
std::vector<char> ReadToTheEnd(int fd) {
    std::vector<char> bytes;
    char buffer[4096];
    for (ssize_t got; fd >= 0 && (got = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    if (fd >= 0) close(fd);
    return bytes;
}
std::vector<char> ReadToTheEnd(const std::filesystem::path& fifo) {
    return ReadToTheEnd(open(fifo.c_str(), O_RDONLY));
}

SampleBuffer AsSamples(const std::vector<char>& bytes) {
    SampleBuffer samples(bytes.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return samples;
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

    // A stream's output against cue `index` heard with one jump, as after an
    // output that stalled: silence, the cue from its start up to some sample,
    // then from a later sample to its end, then silence. Where it jumped.
    struct Jump {
        std::ptrdiff_t from;  // the cue's first sample not heard before the jump
        std::ptrdiff_t to;    // the cue's sample heard right after it
    };
    static Jump ExpectCueWithAJumpThenSilence(int index, const SampleBuffer& heard) {
        const SampleBuffer cue = LoadCue(CueWave(index), {48000, 2});
        const std::ptrdiff_t firstHeard = FirstSound(heard);
        const std::ptrdiff_t firstInCue = FirstSound(cue);
        std::ptrdiff_t inOrder = 0;  // heard in order from the cue's first sound
        while (firstHeard + inOrder < static_cast<std::ptrdiff_t>(heard.size()) &&
               firstInCue + inOrder < static_cast<std::ptrdiff_t>(cue.size()) &&
               heard[static_cast<std::size_t>(firstHeard + inOrder)] ==
                   cue[static_cast<std::size_t>(firstInCue + inOrder)])
            ++inOrder;
        // The rest lined up on the cue's last sound.
        const std::ptrdiff_t shift = LastSound(heard) - LastSound(cue);
        EXPECT_EQ(shift % 2, 0) << "lined up between the channels of a frame";
        for (std::ptrdiff_t i = firstHeard + inOrder; i < static_cast<std::ptrdiff_t>(heard.size()); ++i) {
            const std::ptrdiff_t at = i - shift;
            const bool inCue = at >= 0 && at < static_cast<std::ptrdiff_t>(cue.size());
            if (heard[static_cast<std::size_t>(i)] != (inCue ? cue[static_cast<std::size_t>(at)] : 0)) {
                ADD_FAILURE() << "cue " << index << " differs from its sample " << at
                              << " on, after the jump";
                break;
            }
        }
        return {firstInCue + inOrder, firstHeard + inOrder - shift};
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
    auto reader = std::async(std::launch::async, [&] { ReadToTheEnd(fifo); });
    EXPECT_EQ(reader.wait_for(20s), std::future_status::ready);
    EXPECT_TRUE(test::Eventually([] { return SDL_WasInit(SDL_INIT_AUDIO) == 0; }));
    std::filesystem::remove(fifo);
}

// Both cues wait 0.8 s for a device far slower than any healthy one: the
// short one's time has passed by then and it is not heard, the long one is
// heard from where it would be.
TEST_F(SoundDiskOutput, CuesThatWaitedLongForTheDeviceAreHeardOnlyFromWhereTheyWouldBe) {
    const std::filesystem::path fifo = std::filesystem::path(testing::TempDir()) / "kubrano-slow-output";
    ASSERT_TRUE(WriteToFifo(fifo));
    std::vector<char> bytes;
    std::thread reader;
    std::chrono::steady_clock::duration waited{};
    {
        CuePlayer player;
        player.Start();
        ASSERT_TRUE(test::Settled(player));
        const auto started = std::chrono::steady_clock::now();
        player.PlayCue(CueSteineWeg);
        player.PlayCue(CueOhoh);
        std::this_thread::sleep_for(800ms);
        ASSERT_EQ(player.Output(), SoundOutput::Opening);
        waited = std::chrono::steady_clock::now() - started;
        reader = std::thread([&] { bytes = ReadToTheEnd(fifo); });
        ASSERT_TRUE(PlayedAndClosed(player, 0));
        EXPECT_EQ(player.CuesPlayedToEnd(), 2u) << "the short cue's time passed: over, unheard";
    }
    reader.join();
    const Heard heard = ExpectCueToItsEndThenSilence(CueOhoh, AsSamples(bytes));
    EXPECT_GE(heard.from, SamplesIn(waited)) << "the long cue was heard from before where it would be";
    EXPECT_LE(heard.from, SamplesIn(waited + 500ms));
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
    ExpectWholeCueThenSilence(CueOhoh, AsSamples(bytes));
    std::filesystem::remove(fifo);
}

// The output takes the first buffers, then asks for nothing for 1.5 s, as
// one suspended or stalled: the cue then goes on from where it would be,
// and a cue started during the stall whose time has passed by then is not
// heard at all, neither summed with the first nor later.
TEST_F(SoundDiskOutput, CueOnAnOutputThatStalledLongGoesOnFromWhereItWouldBe) {
    const std::filesystem::path fifo = std::filesystem::path(testing::TempDir()) / "kubrano-stalled-output";
    ASSERT_TRUE(WriteToFifo(fifo));
    constexpr auto Stall = 1500ms;
    std::vector<char> bytes;
    std::thread reader([&] {
        const int fd = open(fifo.c_str(), O_RDONLY);
        std::this_thread::sleep_for(Stall);  // the writer fills the pipe, then waits
        bytes = ReadToTheEnd(fd);
    });
    {
        CuePlayer player(QuickClose);
        player.Start();
        EXPECT_TRUE(test::Settled(player));
        player.PlayCue(CueOhoh);
        std::this_thread::sleep_for(300ms);
        player.PlayCue(CueSteineWeg);  // 671 ms long: over when the output goes on
        EXPECT_TRUE(PlayedAndClosed(player, 1)) << "the stream did not close after the output went on";
        EXPECT_EQ(player.CuesPlayedToEnd(), 2u);
    }
    reader.join();
    const Jump jump = ExpectCueWithAJumpThenSilence(CueOhoh, AsSamples(bytes));
    EXPECT_GE(jump.to - jump.from, SamplesIn(Stall - 500ms)) << "heard on from where it stood";
    EXPECT_LE(jump.to - jump.from, SamplesIn(Stall + 500ms));
    std::filesystem::remove(fifo);
}

// SDL finds the device gone (here every write to it fails) and goes on
// calling back into nothing, as its PulseAudio driver does once the server
// has gone: the stream is closed as lost, the cue's rest runs on unheard, and
// the next cue opens another stream on whatever is there then.
TEST_F(SoundDiskOutput, StreamWhoseDeviceSdlFindsGoneClosesAndTheNextCueOpensAnother) {
    WriteTo("/dev/full");
    CuePlayer player(NoCloseOnSilence);  // only the loss closes it
    player.Start();
    ASSERT_TRUE(test::Settled(player));
    player.PlayCue(CueSteineWeg);
    ASSERT_TRUE(
        test::Eventually([&] { return player.LastCueBegan() != std::chrono::steady_clock::time_point{}; }));
    EXPECT_TRUE(test::Eventually([&] { return player.Output() == SoundOutput::Closed; }))
        << "the lost stream stayed open";

    WriteTo(std::filesystem::path(testing::TempDir()) / "kubrano-after-loss.raw");
    std::filesystem::remove(output_);
    std::this_thread::sleep_for(LengthOf(CueSteineWeg));  // its time passes meanwhile
    player.PlayCue(CueStart);
    ASSERT_TRUE(test::Eventually([&] { return player.CuesPlayedToEnd() == 2; }));
    // The stream stays open: the cue is written out once its buffers of silence follow.
    const std::size_t written =
        (LoadCue(CueWave(CueStart), {48000, 2}).size() + 10 * 1024) * sizeof(std::int16_t);
    ASSERT_TRUE(test::Eventually([&] {
        std::error_code error;
        return std::filesystem::file_size(output_, error) >= written;
    }));
    ExpectWholeCueThenSilence(CueStart);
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
