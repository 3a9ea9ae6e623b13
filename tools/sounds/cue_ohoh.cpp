// Game over: a loud opening, a quiet stretch, then a falling run of short pulses.
#include <array>
#include <cmath>

#include "tools/sounds/cue_designs.h"
#include "tools/sounds/synth.h"

namespace kubrano::sounds {
namespace {

constexpr int Rate = OhohFormat.rate;
constexpr int Pulses = 15;
constexpr double PulsesFrom = 1.12;
constexpr double NoiseUntil = 3.2;

// Harmonics of f0 weighted by a resonance: the strongest partials stay near
// `centre` while the pitch moves.
std::vector<Partial> Resonant(double f0, double centre, double width, int count) {
    std::vector<Partial> partials;
    for (int k = 1; k <= count; ++k) {
        // Distance from the resonance in units of its width. With f0 280, centre 1400 and width
        // 1100, the fifth harmonic gets weight 1 and the first about 0.49.
        const double detune = (k * f0 - centre) / width;
        partials.push_back({static_cast<double>(k), 1.0 / (1.0 + detune * detune)});
    }
    return partials;
}

std::vector<double> Opening(double spread) {
    constexpr std::array<LevelPoint, 3> Level{{{0.0, -19.0}, {0.4, -12.0}, {0.55, -31.0}}};
    const std::size_t count = SampleAt(0.55, Rate);
    // The pitch falls from 300 to 267 over the 0.55 s, while the harmonic weights are computed
    // once, for 280, near the middle of that slide.
    const auto sliding = [](double t) { return 300.0 - 60.0 * t; };
    std::vector<double> tone = Tone(count, Rate, sliding, Resonant(280.0, 1400.0, 1100.0, 19), spread);
    ScaleToLevel(tone, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        tone[i] *= ContourAmplitude(Level, static_cast<double>(i) / Rate);
    }
    Ramp(tone, SampleAt(0.004, Rate), 0);
    return tone;
}

std::vector<double> Floor() {
    constexpr std::array<LevelPoint, 5> Level{
        {{0.55, -60.0}, {0.60, -31.0}, {1.08, -31.0}, {1.20, -42.0}, {NoiseUntil, -60.0}}};
    const std::size_t begin = SampleAt(0.55, Rate);
    std::vector<double> noise = Noise(SampleAt(NoiseUntil, Rate) - begin, 0x4b75u, 0.6);
    ScaleToLevel(noise, 0.0);
    for (std::size_t i = 0; i < noise.size(); ++i) {
        // The contour's times count from the start of the cue, not of the noise, hence the added
        // begin. Build must mix the result in at the same 0.55 s.
        noise[i] *= ContourAmplitude(Level, static_cast<double>(begin + i) / Rate);
    }
    return noise;
}

std::vector<double> Pulse(int index, double spread) {
    const double step = static_cast<double>(index) / (Pulses - 1);
    // Equal steps in ratio rather than in frequency: pulse 0 has 610, pulse 7 about 481 and pulse
    // 14 reaches 380. The resonance stays at 1100, so the weights are worked out anew for each
    // pulse.
    const double f0 = 610.0 * std::pow(380.0 / 610.0, step);
    const double length = 0.08 + 0.01 * (1.0 + std::sin(2.3 * index));
    const std::size_t count = SampleAt(length, Rate);
    std::vector<double> pulse = Tone(
        count, Rate, [f0](double) { return f0; }, Resonant(f0, 1100.0, 250.0, 9), spread);
    ScaleToLevel(pulse, -14.0 - 4.0 * step);
    Ramp(pulse, SampleAt(0.008, Rate), count * 2 / 5);
    return pulse;
}

// Spread reaches the tones of the opening and the pulses; the noise does not depend on it and uses
// a fixed seed.
std::vector<double> Build(double spread) {
    std::vector<double> cue(OhohSamples, 0.0);
    MixInto(cue, Opening(spread), 0);
    MixInto(cue, Floor(), SampleAt(0.55, Rate));
    double onset = PulsesFrom;
    for (int i = 0; i < Pulses; ++i) {
        MixInto(cue, Pulse(i, spread), SampleAt(onset, Rate));
        // Gaps between onsets vary from 0.113 to 0.157 s. The longest pulse lasts 0.10 s, so
        // neighbouring pulses do not overlap.
        onset += 0.135 + 0.022 * std::sin(1.9 * i + 0.5);
    }
    return cue;
}

}  // namespace

// Build is passed as a function, not as finished samples, so that TuneToPeak can supply the
// spread.
std::vector<double> MakeOhoh() { return TuneToPeak(Build, -4.0, OhohFormat.bits); }

}  // namespace kubrano::sounds
