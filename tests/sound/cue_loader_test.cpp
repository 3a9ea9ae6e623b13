/*
 * Checks the conversion of the game's embedded wave cues into 16-bit samples. Cues 0 and 1 are
 * first loaded at 11025 Hz mono and compared with their stored bytes, then all three are converted
 * to 48 kHz stereo and judged by length, channels and loudness. The last tests cover a conversion
 * room reused between cues and input that is no complete wave.
 */
#include "platform/sound/cue_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "assets/sounds/cues.h"

namespace kubrano {
namespace {

// Bytes before the first sample in these waves; the comparisons below index past it.
constexpr std::size_t Header = 44;

TEST(SoundCueLoader, SixteenBitCueAtItsOwnFormatIsUnchanged) {
    const std::span<const std::uint8_t> wave = CueWave(0);
    const SampleBuffer samples = LoadCue(wave, {11025, 1});
    ASSERT_EQ(samples.size(), (wave.size() - Header) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Samples are stored low byte first: 0x34, 0x12 is 0x1234, and 0xff, 0xff becomes -1
        // through the cast.
        const auto stored = static_cast<std::int16_t>(wave[Header + 2 * i] | wave[Header + 2 * i + 1] << 8);
        ASSERT_EQ(samples[i], stored) << i;
    }
}

TEST(SoundCueLoader, EightBitCueIsCentredOnZero) {
    const std::span<const std::uint8_t> wave = CueWave(1);
    const SampleBuffer samples = LoadCue(wave, {11025, 1});
    ASSERT_EQ(samples.size(), wave.size() - Header);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Byte 128 is silence and maps to 0, byte 0 to -32768. The tolerance of one 8-bit step
        // lets 255 become either 32512 or 32767.
        ASSERT_NEAR(samples[i], (wave[Header + i] - 128) * 256, 256) << i;
    }
}

TEST(SoundCueLoader, ConvertsEveryCueToTheOutputRateOnBothChannels) {
    struct Case {
        int cue;
        double seconds;
    };
    for (const Case c : {Case{0, 7398 / 11025.0}, Case{1, 36982 / 11025.0}, Case{2, 16922 / 8000.0}}) {
        const SampleBuffer samples = LoadCue(CueWave(c.cue), {48000, 2});
        ASSERT_EQ(samples.size() % 2, 0u);
        // Cue 0 should give 7398 / 11025 * 48000, about 32209 frames, give or take a millisecond.
        EXPECT_NEAR(static_cast<double>(samples.size() / 2), c.seconds * 48000, 48.0) << "cue " << c.cue;
        long loudness = 0;
        for (std::size_t i = 0; i < samples.size(); i += 2) {
            ASSERT_EQ(samples[i], samples[i + 1]) << "cue " << c.cue << " frame " << i / 2;
            loudness += std::abs(samples[i]);
        }
        // Without this, a buffer of zeros would pass the checks above.
        EXPECT_GT(loudness, 0) << "cue " << c.cue;
    }
}

TEST(SoundCueLoader, ARoomSharedByCuesGivesEachTheSamplesOfAFreshOne) {
    // Largest first: the later cues convert in room that still holds its samples.
    ConversionRoom room;
    for (const int cue : {1, 2, 0, 1}) {
        EXPECT_EQ(LoadCue(CueWave(cue), {48000, 2}, room), LoadCue(CueWave(cue), {48000, 2}))
            << "cue " << cue;
    }
}

TEST(SoundCueLoader, UnreadableBytesGiveAnEmptyCue) {
    const std::vector<std::uint8_t> noise(200, 0x5a);
    EXPECT_TRUE(LoadCue(noise, {48000, 2}).empty());
    EXPECT_TRUE(LoadCue({}, {48000, 2}).empty());
    const std::span<const std::uint8_t> wave = CueWave(0);
    // Cut off inside the header.
    EXPECT_TRUE(LoadCue(wave.first(20), {48000, 2}).empty());
}

}  // namespace
}  // namespace kubrano
