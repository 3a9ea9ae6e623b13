// The built-in cue files: exact layout and the levels the sound design promises.
#include "assets/sounds/cues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kubrano {
namespace {

// Walks from the last byte to the first, so the byte at the lowest address ends up lowest in the
// value: 11 2B in hex gives 0x2B11, which is 11025. The caller keeps at + size within the span and
// size at 4 or less.
std::uint32_t Le(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

std::string Tag(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// Samples as fractions of full scale, whatever the width.
std::vector<double> Samples(std::span<const std::uint8_t> wave, int bits) {
    std::vector<double> out;
    // Steps over whole samples from the end of the 44-byte header. With 16 bits the data must have
    // an even length, or the last read would pass the end.
    for (std::size_t at = 44; at < wave.size(); at += static_cast<std::size_t>(bits / 8)) {
        // Each width is divided by the size of its most negative value, so both map to -1.0 up to
        // just under 1.0. An 8-bit 255 becomes 127 / 128.
        out.push_back(bits == 16 ? static_cast<std::int16_t>(Le(wave, at, 2)) / 32768.0
                                 : (static_cast<int>(wave[at]) - 128) / 128.0);
    }
    return out;
}

double PeakDb(const std::vector<double>& samples, std::size_t from) {
    double peak = 0.0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        peak = std::max(peak, std::abs(samples[i]));
    }
    // The logarithm of zero is minus infinity, so a silent or empty range reports -200 instead. A
    // peak of 0.5 gives about -6 dB.
    return peak > 0.0 ? 20.0 * std::log10(peak) : -200.0;
}

// The counts depend on each other and are checked against each other: for cue 0, 7398 samples of 2
// bytes make 14796 data bytes, and 44 more make the 14840 of the file.
struct CueFormat {
    int index;
    std::uint32_t rate;
    int bits;
    std::uint32_t samples;
    std::uint32_t dataBytes;
    std::uint32_t fileBytes;
    double peakDb;     // loudest sample
    double quietFrom;  // seconds; from here on no sample is louder than quietDb
    double quietDb;
};

class SoundCueWaves : public testing::TestWithParam<CueFormat> {};

TEST_P(SoundCueWaves, IsPlainPcmWaveOfTheGivenFormat) {
    const CueFormat& cue = GetParam();
    const std::span<const std::uint8_t> wave = CueWave(cue.index);
    // Stops the test on a wrong size, because the reads below use fixed offsets without a bounds
    // check.
    ASSERT_EQ(wave.size(), cue.fileBytes);
    EXPECT_EQ(Tag(wave, 0), "RIFF");
    // The RIFF size leaves out its own tag and size field, hence 8 less than the file: 14832 for
    // cue 0.
    EXPECT_EQ(Le(wave, 4, 4), cue.fileBytes - 8);
    EXPECT_EQ(Tag(wave, 8), "WAVE");
    EXPECT_EQ(Tag(wave, 12), "fmt ");
    EXPECT_EQ(Le(wave, 16, 4), 16u);
    EXPECT_EQ(Le(wave, 20, 2), 1u);  // PCM
    EXPECT_EQ(Le(wave, 22, 2), 1u);  // mono
    EXPECT_EQ(Le(wave, 24, 4), cue.rate);
    // Bytes per second in mono, 22050 for cue 0 at 16 bits.
    EXPECT_EQ(Le(wave, 28, 4), cue.rate * static_cast<std::uint32_t>(cue.bits / 8));
    EXPECT_EQ(Le(wave, 32, 2), static_cast<std::uint32_t>(cue.bits / 8));
    EXPECT_EQ(Le(wave, 34, 2), static_cast<std::uint32_t>(cue.bits));
    EXPECT_EQ(Tag(wave, 36), "data");
    EXPECT_EQ(Le(wave, 40, 4), cue.dataBytes);
    EXPECT_EQ(44 + cue.dataBytes, cue.fileBytes);  // nothing after the data chunk
    EXPECT_EQ(cue.dataBytes / static_cast<std::uint32_t>(cue.bits / 8), cue.samples);
}

TEST_P(SoundCueWaves, PeaksAndEndsQuietAsDesigned) {
    const CueFormat& cue = GetParam();
    const std::vector<double> samples = Samples(CueWave(cue.index), cue.bits);
    EXPECT_NEAR(PeakDb(samples, 0), cue.peakDb, 0.5);
    // The time is turned into a sample index and rounded down. For cue 0, 0.646 s is sample 7122,
    // so the last 276 samples must stay below -48 dB.
    EXPECT_LT(PeakDb(samples, static_cast<std::size_t>(cue.quietFrom * cue.rate)), cue.quietDb);
    // An 8-bit cue may start at most one step from 128, since one step is about 0.0078 and two
    // exceed the limit.
    EXPECT_LT(std::abs(samples.front()), 0.01) << "starts with a click";
}

INSTANTIATE_TEST_SUITE_P(Cues, SoundCueWaves,
                         testing::Values(CueFormat{0, 11025, 16, 7398, 14796, 14840, -14.5, 0.646, -48.0},
                                         CueFormat{1, 11025, 8, 36982, 36982, 37026, -4.0, 3.2, -45.0},
                                         CueFormat{2, 8000, 8, 16922, 16922, 16966, -10.0, 2.1, -40.0}),
                         [](const testing::TestParamInfo<CueFormat>& info) {
                             return "Cue" + std::to_string(info.param.index);
                         });

TEST(SoundCueWave, OutsideTheListIsEmpty) {
    EXPECT_TRUE(CueWave(-1).empty());
    EXPECT_TRUE(CueWave(CueCount).empty());
}

}  // namespace
}  // namespace kubrano
