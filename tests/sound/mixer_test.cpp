#include "platform/sound/mixer.h"

#include <gtest/gtest.h>

#include <thread>

namespace kubrano {
namespace {

// A cue longer than the mixer's internal chunk, with no two neighbours alike.
SampleBuffer Ramp(std::size_t length) {
    SampleBuffer cue(length);
    for (std::size_t i = 0; i < length; ++i) {
        cue[i] = static_cast<std::int16_t>(static_cast<int>(i * 37 % 2001) - 1000);
    }
    return cue;
}

SampleBuffer Constant(std::size_t length, std::int16_t value) { return SampleBuffer(length, value); }

SampleBuffer MixFor(Mixer& mixer, std::size_t length) {
    SampleBuffer out(length, 12345);  // not silence: Mix must overwrite every sample
    mixer.Mix(out);
    return out;
}

class SoundMixerChunks : public testing::TestWithParam<std::size_t> {};

TEST_P(SoundMixerChunks, PlaysOneCueSampleExactThenSilence) {
    const SampleBuffer cue = Ramp(3000);
    Mixer mixer({cue});
    mixer.Start(0);
    SampleBuffer heard;
    while (heard.size() < cue.size() + 500) {
        const SampleBuffer part = MixFor(mixer, GetParam());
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
    Mixer mixer({a, b});
    mixer.Start(0);
    const SampleBuffer first = MixFor(mixer, 100);
    mixer.Start(0);
    mixer.Start(0);  // same buffer: both start on the same sample
    mixer.Start(1);
    const SampleBuffer rest = MixFor(mixer, 3100);
    EXPECT_EQ(mixer.ActiveVoices(), 0u);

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
        Mixer mixer({Constant(400, level)});
        // 300 playbacks one sample apart, then 100000 more all at once.
        SampleBuffer heard;
        for (int i = 0; i < 300; ++i) {
            mixer.Start(0);
            heard.push_back(MixFor(mixer, 1)[0]);
        }
        for (int i = 0; i < 100000; ++i) {
            mixer.Start(0);
        }
        const SampleBuffer burst = MixFor(mixer, 10);
        heard.insert(heard.end(), burst.begin(), burst.end());

        const int limit = level > 0 ? 32767 : -32768;
        EXPECT_EQ(heard[0], level);
        for (std::size_t i = 1; i < heard.size(); ++i) {
            ASSERT_EQ(heard[i], limit) << "level " << level << " sample " << i;
        }
    }
}

TEST(SoundMixer, PlaybackEndsAfterItsLastSample) {
    Mixer mixer({Ramp(2000)});
    mixer.Start(0);
    MixFor(mixer, 1999);
    EXPECT_EQ(mixer.ActiveVoices(), 1u);
    MixFor(mixer, 1);
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
    EXPECT_EQ(MixFor(mixer, 600), SampleBuffer(600, 0));
}

TEST(SoundMixer, MutedPlaybacksRunOnInSilence) {
    const SampleBuffer cue = Ramp(1000);
    Mixer mixer({cue});
    mixer.Start(0);
    mixer.SetMuted(true);
    EXPECT_EQ(MixFor(mixer, 600), SampleBuffer(600, 0));
    mixer.SetMuted(false);
    // Unmuted, the playback goes on where it stands, not from the start.
    EXPECT_EQ(MixFor(mixer, 400), SampleBuffer(cue.begin() + 600, cue.end()));
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
}

// With the stream closed the sound thread moves the playbacks on itself: a
// skip moves those sounding on unheard, and a start begun without mixing runs
// on unheard from then on.
TEST(SoundMixer, PlaybacksRunOnUnheardWithoutMixing) {
    const SampleBuffer cue = Ramp(1000);
    Mixer mixer({cue});
    mixer.Start(0);
    MixFor(mixer, 100);
    mixer.Start(0);
    mixer.Skip(300);
    EXPECT_TRUE(mixer.Pending()) << "a skip begins no start";
    const SampleBuffer heard = MixFor(mixer, 600);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i], cue[400 + i] + cue[i]) << i;
    }

    mixer.Start(0);
    mixer.BeginStarts();
    EXPECT_FALSE(mixer.Pending());
    EXPECT_EQ(mixer.Begun(), 3u);
    mixer.Skip(250);
    EXPECT_EQ(MixFor(mixer, 100)[0], cue[850] + cue[250]);
    EXPECT_EQ(mixer.Finished(), 1u);
    mixer.Skip(1000);  // past both ends: they count as played through, unheard
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
    EXPECT_EQ(mixer.Finished(), 3u);
}

TEST(SoundMixer, IgnoresUnknownAndEmptyCues) {
    Mixer mixer({Ramp(10), SampleBuffer{}});
    for (const int index : {-1, 1, 2, 1000}) {
        mixer.Start(index);
    }
    EXPECT_EQ(MixFor(mixer, 20), SampleBuffer(20, 0));
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
}

// The sound thread converts the cues after the window has started; a cue
// started before they arrive is heard whole once they do.
TEST(SoundMixer, StartsBeforeTheCuesArriveAreHeardOnceTheyAre) {
    Mixer mixer(std::vector<SampleBuffer>(2));
    mixer.Start(1);
    EXPECT_FALSE(mixer.Pending()) << "nothing to play yet";
    mixer.SetCues({Ramp(10), Ramp(30)});
    EXPECT_TRUE(mixer.Pending());
    EXPECT_EQ(MixFor(mixer, 40), [] {
        SampleBuffer expected = Ramp(30);
        expected.resize(40, 0);
        return expected;
    }());
}

// What the sound thread reads to decide when the stream may close.
TEST(SoundMixer, ReportsWaitingSoundingAndFinishedPlaybacks) {
    Mixer mixer({Ramp(100), Ramp(30)});
    SampleBuffer out(64);
    EXPECT_FALSE(mixer.Pending());
    EXPECT_FALSE(mixer.Mix(out)) << "nothing started, nothing sounds";

    mixer.Start(0);
    mixer.Start(1);
    mixer.Start(1);
    EXPECT_TRUE(mixer.Pending());
    EXPECT_EQ(mixer.Begun(), 0u);
    EXPECT_TRUE(mixer.Mix(out));
    EXPECT_FALSE(mixer.Pending());
    EXPECT_EQ(mixer.Begun(), 3u);
    EXPECT_EQ(mixer.Finished(), 2u) << "both playbacks of the short cue ended in the first buffer";
    EXPECT_TRUE(mixer.Mix(out)) << "the last 36 samples of the long cue";
    EXPECT_EQ(mixer.Finished(), 3u);
    EXPECT_FALSE(mixer.Mix(out));
}

TEST(SoundMixer, DroppedStartsAreNeverHeard) {
    Mixer mixer({Ramp(100)});
    mixer.Start(0);
    mixer.Start(0);
    mixer.DropPending();
    EXPECT_FALSE(mixer.Pending());
    EXPECT_EQ(MixFor(mixer, 200), SampleBuffer(200, 0));
    EXPECT_EQ(mixer.Begun(), 0u);

    mixer.Start(0);  // later starts play as usual
    EXPECT_EQ(MixFor(mixer, 100), Ramp(100));
    EXPECT_EQ(mixer.Finished(), 1u);
}

TEST(SoundMixer, StartsFromAnotherThreadAreNeverLost) {
    constexpr int Starts = 20000;
    Mixer mixer({SampleBuffer{1}});
    std::atomic<bool> done = false;
    std::thread window([&] {
        for (int i = 0; i < Starts; ++i) {
            mixer.Start(0);
        }
        done = true;
    });
    long total = 0;
    SampleBuffer out(64);
    for (bool last = false; !last;) {
        last = done;
        mixer.Mix(out);
        for (const std::int16_t s : out) total += s;
    }
    window.join();
    EXPECT_EQ(total, Starts);
}

}  // namespace
}  // namespace kubrano
