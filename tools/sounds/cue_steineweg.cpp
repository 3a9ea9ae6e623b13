// Rows cleared: four bright electronic tones back to back, then a short silence.
#include <array>

#include "tools/sounds/cue_designs.h"
#include "tools/sounds/synth.h"

namespace kubrano::sounds {
namespace {

constexpr int Rate = SteineWegFormat.rate;

// Times are in seconds and the fundamental in Hz. The level is the RMS of the step's whole stretch
// in dB, not its peak.
struct Step {
    double from;
    double to;
    double fundamental;
    std::vector<Partial> partials;
    double level;
};

// A buzzy tone whose energy sits in the given harmonics; the low ones only tint it.
std::vector<Partial> Buzz(int first, int last) {
    std::vector<Partial> partials;
    // Buzz(4, 9) gives harmonics 1 to 3 an amplitude of 0.03 and 4 to 9 the full 1.0.
    for (int k = 1; k < first; ++k) {
        partials.push_back({static_cast<double>(k), 0.03});
    }
    for (int k = first; k <= last; ++k) {
        partials.push_back({static_cast<double>(k), 1.0});
    }
    return partials;
}

std::vector<double> Build(double spread) {
    // Each step begins at the very time the one before ends, so both round to the same sample and
    // neither a gap nor an overlap arises.
    const std::array<Step, 4> steps{{
        {0.000, 0.158, 2093.0, {{1.0, 1.0}, {2.0, DbToAmplitude(11.0)}}, -26.0},
        {0.158, 0.317, 587.0, Buzz(4, 9), -23.0},
        {0.317, 0.480, 2489.0, {{1.0, 1.0}, {4977.0 / 2489.0, DbToAmplitude(5.0)}}, -20.0},
        {0.480, 0.646, 440.0, Buzz(5, 12), -28.0},
    }};
    // Starts out silent; whatever lies after the last step stays zero and forms the closing
    // silence.
    std::vector<double> cue(SteineWegSamples, 0.0);
    const std::size_t edge = SampleAt(0.002, Rate);
    for (const Step& step : steps) {
        const std::size_t begin = SampleAt(step.from, Rate);
        const std::size_t end = SampleAt(step.to, Rate);
        const double f0 = step.fundamental;
        std::vector<double> tone = Tone(
            end - begin, Rate, [f0](double) { return f0; }, step.partials, spread);
        // Two milliseconds of fade at both ends keep the joins from clicking. Fading comes before
        // scaling, so the level set next already accounts for what the fades take away.
        Ramp(tone, edge, edge);
        ScaleToLevel(tone, step.level);
        MixInto(cue, tone, begin);
    }
    return cue;
}

}  // namespace

std::vector<double> MakeSteineWeg() { return TuneToPeak(Build, -14.5, SteineWegFormat.bits); }

}  // namespace kubrano::sounds
