#include "platform/sound/mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kubrano {
namespace {

using namespace std::chrono_literals;
using Clock = Mixer::Clock;

// One sample a millisecond: a cue's positions read as the time it has sounded.
constexpr OutputFormat PerMillisecond{1000, 1};
// Some moment of the steady clock.
const Clock::time_point T0 = Clock::time_point{} + 1h;

// A cue longer than the mixer's internal chunk, with no two neighbours alike.
SampleBuffer Ramp(std::size_t length) {
    SampleBuffer cue(length);
    for (std::size_t i = 0; i < length; ++i) {
        // Values stay within -1000 to 1000, so the few overlaps summed below cannot reach the
        // 16-bit limits. Neighbours differ by 37, or by 1964 where the remainder wraps.
        cue[i] = static_cast<std::int16_t>(static_cast<int>(i * 37 % 2001) - 1000);
    }
    return cue;
}

SampleBuffer Constant(std::size_t length, std::int16_t value) { return SampleBuffer(length, value); }

// The mixer as an output drives it: each buffer is asked for at `now`, which
// moves on by the buffer's length, as a steady output's clock would.
class Output {
public:
    explicit Output(std::vector<SampleBuffer> cues) : mixer(std::move(cues), PerMillisecond) {}

    SampleBuffer Mix(std::size_t length) {
        SampleBuffer out(length, 12345);  // not silence: Mix must overwrite every sample
        mixer.Mix(out, now);
        now += std::chrono::milliseconds(length);
        return out;
    }
    void Start(int cue) { mixer.Start(cue, now); }
    // Time passes without a buffer: the output is suspended, or stalls.
    void Stall(Clock::duration span) { now += span; }
    // Time passes with no stream: the sound thread runs the playbacks on.
    void RunOn(Clock::duration span) {
        Stall(span);
        mixer.RunOn(now);
    }

    Mixer mixer;
    Clock::time_point now = T0;
};

SampleBuffer Slice(const SampleBuffer& cue, std::size_t from, std::size_t length) {
    SampleBuffer part(length, 0);
    for (std::size_t i = 0; i < length && from + i < cue.size(); ++i) part[i] = cue[from + i];
    return part;
}

class SoundMixerChunks : public testing::TestWithParam<std::size_t> {};

TEST_P(SoundMixerChunks, PlaysOneCueSampleExactThenSilence) {
    const SampleBuffer cue = Ramp(3000);
    Output output({cue});
    output.Start(0);
    SampleBuffer heard;
    while (heard.size() < cue.size() + 500) {
        const SampleBuffer part = output.Mix(GetParam());
        heard.insert(heard.end(), part.begin(), part.end());
    }
    SampleBuffer expected = cue;
    expected.resize(heard.size(), 0);
    EXPECT_EQ(heard, expected);
}

INSTANTIATE_TEST_SUITE_P(BufferSizes, SoundMixerChunks, testing::Values(1, 7, 512, 1024, 1500, 4000));

TEST(SoundMixer, OverlappingStartsSum) {
    const SampleBuffer a = Ramp(3000);
    const SampleBuffer b = Constant(50, 7);
    Output output({a, b});
    output.Start(0);
    const SampleBuffer first = output.Mix(100);
    output.Start(0);
    output.Start(0);  // same buffer: both start on the same sample
    output.Start(1);
    const SampleBuffer rest = output.Mix(3100);
    EXPECT_EQ(output.mixer.ActiveVoices(), 0u);

    for (std::size_t i = 0; i < 100; ++i) {
        ASSERT_EQ(first[i], a[i]) << i;
    }
    for (std::size_t i = 0; i < rest.size(); ++i) {
        int sum = 0;
        if (100 + i < a.size()) sum += a[100 + i];
        if (i < a.size()) sum += 2 * a[i];
        if (i < b.size()) sum += b[i];
        ASSERT_EQ(rest[i], sum) << i;
    }
}

TEST(SoundMixer, ManyOverlappingStartsClampWithoutWrapping) {
    for (const std::int16_t level : {std::int16_t{20000}, std::int16_t{-20000}}) {
        Output output({Constant(400, level)});
        // 300 playbacks one sample apart, then 100000 more all at once.
        SampleBuffer heard;
        for (int i = 0; i < 300; ++i) {
            output.Start(0);
            heard.push_back(output.Mix(1)[0]);
        }
        for (int i = 0; i < 100000; ++i) {
            output.Start(0);
        }
        const SampleBuffer burst = output.Mix(10);
        heard.insert(heard.end(), burst.begin(), burst.end());

        const int limit = level > 0 ? 32767 : -32768;
        EXPECT_EQ(heard[0], level);
        for (std::size_t i = 1; i < heard.size(); ++i) {
            ASSERT_EQ(heard[i], limit) << "level " << level << " sample " << i;
        }
        EXPECT_EQ(output.mixer.Begun(), 100300u);
    }
}

TEST(SoundMixer, PlaybackEndsAfterItsLastSample) {
    Output output({Ramp(2000)});
    output.Start(0);
    output.Mix(1999);
    EXPECT_EQ(output.mixer.ActiveVoices(), 1u);
    output.Mix(1);
    EXPECT_EQ(output.mixer.ActiveVoices(), 0u);
    EXPECT_EQ(output.Mix(600), SampleBuffer(600, 0));
}

TEST(SoundMixer, MutedPlaybacksRunOnInSilence) {
    const SampleBuffer cue = Ramp(1000);
    Output output({cue});
    output.Start(0);
    output.mixer.SetMuted(true);
    EXPECT_EQ(output.Mix(600), SampleBuffer(600, 0));
    output.mixer.SetMuted(false);
    // Unmuted, the playback goes on where it stands, not from the start.
    EXPECT_EQ(output.Mix(400), SampleBuffer(cue.begin() + 600, cue.end()));
    EXPECT_EQ(output.mixer.ActiveVoices(), 0u);
}

// The output asks for its next buffer late by each of these, the playback
// having sounded 500 ms of its 3 s: within MaxLateness it is heard late and
// whole, further behind it goes on from where it would be now.
TEST(SoundMixer, PlaybackOnAnOutputThatStalledGoesOnFromWhereItWouldBeNow) {
    const SampleBuffer cue = Ramp(3000);
    const struct {
        std::chrono::milliseconds stall;
        std::size_t heardFrom;
    } cases[] = {{0ms, 500}, {MaxLateness, 500}, {MaxLateness + 1ms, 1001}, {2000ms, 2500}, {2450ms, 2950}};
    for (const auto& [stall, heardFrom] : cases) {
        SCOPED_TRACE(testing::Message() << "a stall of " << stall.count() << " ms");
        Output output({cue});
        output.Start(0);
        for (int i = 0; i < 5; ++i) output.Mix(100);
        output.Stall(stall);
        EXPECT_EQ(output.Mix(100), Slice(cue, heardFrom, 100));
        EXPECT_EQ(output.mixer.Finished(), heardFrom + 100 >= cue.size() ? 1u : 0u);
    }
}

TEST(SoundMixer, PlaybackWhoseTimePassedInAStallIsOverUnheard) {
    Output output({Ramp(3000)});
    output.Start(0);
    output.Mix(100);
    output.Stall(10s);
    EXPECT_EQ(output.Mix(100), SampleBuffer(100, 0));
    EXPECT_EQ(output.mixer.ActiveVoices(), 0u);
    EXPECT_EQ(output.mixer.Finished(), 1u);
}

// Cues started while the output asks for nothing: each is heard from where it
// would be when the output asks again, mixed with the others, not all of them
// at once from their starts; one whose time has passed is not heard at all.
TEST(SoundMixer, StartsThatPiledUpInAStallAreEachHeardFromWhereItWouldBeNow) {
    const SampleBuffer cue = Ramp(2000);
    Output output({cue});
    output.Mix(100);
    for (const auto gap : {100ms, 500ms, 500ms, 450ms, 350ms}) {
        output.Stall(gap);
        output.Start(0);  // at 200, 700, 1200, 1650 and 2000 ms
    }
    output.Stall(200ms);  // the output asks again at 2200 ms
    const SampleBuffer heard = output.Mix(100);
    // From 2000 ms (over), 1500, 1000 and 550 ms in; the last start is 200 ms late, heard whole.
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const int expected = cue[1500 + i] + cue[1000 + i] + cue[550 + i] + cue[i];
        ASSERT_EQ(heard[i], expected) << i;
    }
    EXPECT_EQ(output.mixer.Begun(), 4u);
    EXPECT_EQ(output.mixer.Finished(), 1u) << "the start whose time passed counts as over";
}

// SDL's disk output asks for buffers ten times faster than they play, and a
// server may ask for several at once: an output ahead of the clock is never
// taken for one that stalled.
TEST(SoundMixer, OutputAheadOfTheClockHearsEverySample) {
    const SampleBuffer cue = Ramp(3000);
    Mixer mixer({cue}, PerMillisecond);
    mixer.Start(0, T0);
    SampleBuffer heard;
    for (int i = 0; i < 30; ++i) {
        SampleBuffer out(100);
        mixer.Mix(out, T0 + std::chrono::milliseconds(10 * i));
        heard.insert(heard.end(), out.begin(), out.end());
    }
    EXPECT_EQ(heard, cue);
}

// With the stream closed the sound thread moves the playbacks on itself: they
// run on unheard by the clock, and a start begun without mixing runs on
// unheard from then on.
TEST(SoundMixer, PlaybacksRunOnUnheardWithoutMixing) {
    const SampleBuffer cue = Ramp(1000);
    Output output({cue});
    output.Start(0);
    output.Mix(100);
    output.Start(0);
    output.RunOn(300ms);
    EXPECT_TRUE(output.mixer.Pending()) << "running on begins no start";
    const SampleBuffer heard = output.Mix(600);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i], cue[400 + i] + cue[i]) << i;
    }

    output.Start(0);
    output.mixer.BeginStarts(output.now);
    EXPECT_FALSE(output.mixer.Pending());
    EXPECT_EQ(output.mixer.Begun(), 3u);
    output.RunOn(250ms);
    EXPECT_EQ(output.Mix(100)[0], cue[850] + cue[250]);
    EXPECT_EQ(output.mixer.Finished(), 1u);
    output.RunOn(1s);  // past both ends: they count as played through, unheard
    EXPECT_EQ(output.mixer.ActiveVoices(), 0u);
    EXPECT_EQ(output.mixer.Finished(), 3u);
}

TEST(SoundMixer, IgnoresUnknownAndEmptyCues) {
    Output output({Ramp(10), SampleBuffer{}});
    for (const int index : {-1, 1, 2, 1000}) {
        output.Start(index);
    }
    EXPECT_EQ(output.Mix(20), SampleBuffer(20, 0));
    EXPECT_EQ(output.mixer.ActiveVoices(), 0u);
}

// The sound thread converts the cues after the window has started; a cue
// started before they arrive is heard whole once they do, however long that took.
TEST(SoundMixer, StartsBeforeTheCuesArriveAreHeardOnceTheyAre) {
    Mixer mixer(std::vector<SampleBuffer>(2), PerMillisecond);
    mixer.Start(1, T0);
    EXPECT_FALSE(mixer.Pending()) << "nothing to play yet";
    mixer.SetCues({Ramp(10), Ramp(3000)}, T0 + 5s);
    EXPECT_TRUE(mixer.Pending());
    SampleBuffer out(3000);
    mixer.Mix(out, T0 + 5s + 100ms);
    EXPECT_EQ(out, Ramp(3000));
}

// What the sound thread reads to decide when the stream may close.
TEST(SoundMixer, ReportsWaitingSoundingAndFinishedPlaybacks) {
    Output output({Ramp(100), Ramp(30)});
    SampleBuffer out(64);
    EXPECT_FALSE(output.mixer.Pending());
    EXPECT_FALSE(output.mixer.Mix(out, output.now)) << "nothing started, nothing sounds";

    output.Start(0);
    output.Start(1);
    output.Start(1);
    EXPECT_TRUE(output.mixer.Pending());
    EXPECT_EQ(output.mixer.Begun(), 0u);
    EXPECT_TRUE(output.mixer.Mix(out, output.now));
    EXPECT_FALSE(output.mixer.Pending());
    EXPECT_EQ(output.mixer.Begun(), 3u);
    EXPECT_EQ(output.mixer.Finished(), 2u) << "both playbacks of the short cue ended in the first buffer";
    EXPECT_TRUE(output.mixer.Mix(out, output.now + 64ms)) << "the last 36 samples of the long cue";
    EXPECT_EQ(output.mixer.Finished(), 3u);
    EXPECT_FALSE(output.mixer.Mix(out, output.now + 128ms));
}

TEST(SoundMixer, DroppedStartsAreNeverHeard) {
    Output output({Ramp(100)});
    output.Start(0);
    output.Start(0);
    output.mixer.DropPending();
    EXPECT_FALSE(output.mixer.Pending());
    EXPECT_EQ(output.Mix(200), SampleBuffer(200, 0));
    EXPECT_EQ(output.mixer.Begun(), 0u);

    output.Start(0);  // later starts play as usual
    EXPECT_EQ(output.Mix(100), Ramp(100));
    EXPECT_EQ(output.mixer.Finished(), 1u);
}

// Starts wait in a fixed number of places. When nothing has mixed for longer
// than they hold (starts of many moments while the output stalled), the
// oldest give way and count as over: the newest are heard.
TEST(SoundMixer, OldestWaitingStartsGiveWayWhenTooManyPileUp) {
    Output output({Constant(10000, 1), Constant(10000, 1000)});
    for (int i = 0; i < 99; ++i) {
        output.Start(0);
        output.Stall(1ms);
    }
    output.Start(1);  // the newest
    output.Stall(1ms);
    const SampleBuffer heard = output.Mix(1);
    const std::uint64_t begun = output.mixer.Begun();
    EXPECT_EQ(begun + output.mixer.Finished(), 100u) << "every start counts, heard or given way";
    EXPECT_LT(begun, 100u) << "no start gave way";
    // All within MaxLateness: heard whole, from their starts.
    EXPECT_EQ(heard[0], 1000 + static_cast<int>(begun) - 1) << "the newest start was not heard";
}

TEST(SoundMixer, StartsFromAnotherThreadAreNeverLost) {
    constexpr int Starts = 20000;
    Mixer mixer({SampleBuffer{1}}, PerMillisecond);
    std::atomic<bool> done = false;
    // Every start and buffer at the same moment: however the threads are
    // scheduled, no start is ever late.
    std::thread window([&] {
        for (int i = 0; i < Starts; ++i) {
            mixer.Start(0, T0);
        }
        done = true;
    });
    long total = 0;
    SampleBuffer out(64);
    for (bool last = false; !last;) {
        last = done;
        mixer.Mix(out, T0);
        for (const std::int16_t s : out) total += s;
    }
    window.join();
    EXPECT_EQ(total, Starts);
}

}  // namespace
}  // namespace kubrano
