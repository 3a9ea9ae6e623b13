// New game: one wavering tone that swells three times and fades out.
#include <array>
#include <cmath>
#include <numbers>

#include "tools/sounds/cue_designs.h"
#include "tools/sounds/synth.h"

namespace kubrano::sounds {
namespace {

// The rate that Build renders at and turns sample indices back into seconds with; it comes from
// the format the cue is stored in.
constexpr int Rate = StartFormat.rate;

// Levels run from point to point in dB, and times must ascend for ContourAmplitude to find the
// right pair. The three crests are at 0.45, 1.05 and 1.47 s.
constexpr std::array<LevelPoint, 10> Swells{{
    {0.00, -70.0},
    {0.10, -24.0},
    {0.45, -17.3},
    {0.75, -29.0},
    {1.05, -16.8},
    {1.25, -26.0},
    {1.47, -14.9},
    {1.60, -15.3},
    {1.65, -15.8},
    {2.115, -46.0},
}};

std::vector<double> Build(double spread) {
    const std::array<Partial, 3> partials{
        {{1.0, 1.0}, {2.0, DbToAmplitude(-10.0)}, {3.0, DbToAmplitude(-25.0)}}};
    // Swings between 470 and 480 Hz, 5.3 times a second.
    const auto wavering = [](double t) { return 475.0 + 5.0 * std::sin(2.0 * std::numbers::pi * 5.3 * t); };
    std::vector<double> cue = Tone(StartSamples, Rate, wavering, partials, spread);
    // Bringing the bare tone to an RMS of 1 first makes the contour's dB values read directly as
    // the level at each moment.
    ScaleToLevel(cue, 0.0);
    for (std::size_t i = 0; i < cue.size(); ++i) {
        cue[i] *= ContourAmplitude(Swells, static_cast<double>(i) / Rate);
    }
    return cue;
}

}  // namespace

std::vector<double> MakeStart() { return TuneToPeak(Build, -10.0, StartFormat.bits); }

}  // namespace kubrano::sounds
