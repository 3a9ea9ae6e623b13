#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kubrano::sounds {

// One sine partial of a tone: frequency as a multiple of the tone's fundamental.
struct Partial {
    double ratio;
    double amplitude;
};

// A point of a level contour: time in seconds, level in dB below full scale.
struct LevelPoint {
    double time;
    double db;
};

double DbToAmplitude(double db);
double AmplitudeToDb(double amplitude);

std::size_t SampleAt(double seconds, int rate);

// A tone on a fundamental that may glide (f0 of the time in seconds). Partial k
// starts at phase spread * pi * k^2 / n: 0 lines all partials up (peaky, buzzy),
// 1 gives Schroeder phases (flattest). Partials at or above Nyquist are left out.
std::vector<double> Tone(std::size_t count, int rate, const std::function<double(double)>& f0,
                         std::span<const Partial> partials, double spread);

// Uniform noise from a fixed seed, smoothed by a one-pole low-pass (0 = white).
std::vector<double> Noise(std::size_t count, std::uint32_t seed, double smoothing);

// The contour's level as an amplitude at time t, eased between its points.
double ContourAmplitude(std::span<const LevelPoint> contour, double t);

double Rms(std::span<const double> samples);
double Peak(std::span<const double> samples);

// Scales the samples so that their RMS is the given level.
void ScaleToLevel(std::span<double> samples, double db);

// Linear fade-in over the first and fade-out over the last samples.
void Ramp(std::span<double> samples, std::size_t in, std::size_t out);

// Adds source into target starting at sample `at` (clipped at the end of target).
void MixInto(std::span<double> target, std::span<const double> source, std::size_t at);

// Builds a cue for phase spreads 0..1 and keeps the one whose loudest quantized
// sample comes closest to the target peak.
std::vector<double> TuneToPeak(const std::function<std::vector<double>(double)>& make, double peakDb,
                               int bits);

}  // namespace kubrano::sounds
