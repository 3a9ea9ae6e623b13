/*
 * Builds and measures sounds as plain vectors of doubles, with full scale at 1.0. A cue typically
 * starts as a Tone, is shaped by Ramp or a contour, brought to an RMS by ScaleToLevel and laid
 * into place by MixInto. TuneToPeak wraps such a recipe and runs it repeatedly with different
 * partial phases. Nothing here clips the samples themselves; that happens on quantizing, which
 * TuneToPeak consults through Quantized. No state is kept between calls, so the same arguments
 * give the same sound.
 */
#include "tools/sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "tools/sounds/wave_file.h"

namespace kubrano::sounds {

// Amplitude decibels: 20 dB is a factor of ten, so -20 dB gives 0.1 and 0 dB gives 1.
double DbToAmplitude(double db) { return std::pow(10.0, db / 20.0); }

// Zero has no logarithm; -200 dB stands for silence and keeps differences between levels finite.
double AmplitudeToDb(double amplitude) { return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -200.0; }

// Rounds to the nearest sample rather than down: 0.317 s at a rate of 11025 is 3494.925 and
// becomes 3495.
std::size_t SampleAt(double seconds, int rate) {
    return static_cast<std::size_t>(std::lround(seconds * rate));
}

std::vector<double> Tone(std::size_t count, int rate, const std::function<double(double)>& f0,
                         std::span<const Partial> partials, double spread) {
    constexpr double Pi = std::numbers::pi;
    const double n = static_cast<double>(partials.size());
    std::vector<double> offsets;
    for (std::size_t k = 1; k <= partials.size(); ++k) {
        // With three partials and a spread of 1 the offsets are pi/3, 4 pi/3 and 3 pi.
        offsets.push_back(spread * Pi * static_cast<double>(k * k) / n);
    }
    std::vector<double> out(count);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double fundamental = f0(static_cast<double>(i) / rate);
        double sample = 0.0;
        for (std::size_t k = 0; k < partials.size(); ++k) {
            // Tested for each sample because the fundamental may move; a partial that would fold
            // back as a false lower tone is skipped.
            if (partials[k].ratio * fundamental < 0.5 * rate) {
                sample += partials[k].amplitude * std::sin(partials[k].ratio * phase + offsets[k]);
            }
        }
        out[i] = sample;
        // Summing the phase step by step keeps the wave continuous while the frequency changes;
        // computing it from the current frequency times t would make it jump.
        phase += 2.0 * Pi * fundamental / rate;  // no wrapping: partials need not be whole multiples
    }
    return out;
}

std::vector<double> Noise(std::size_t count, std::uint32_t seed, double smoothing) {
    // minstd_rand's sequence is fixed by the standard, unlike the distributions.
    std::minstd_rand engine(seed);
    const double range = static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min());
    std::vector<double> out(count);
    double state = 0.0;
    for (double& sample : out) {
        // Maps the engine's smallest value to -1 and its largest to 1.
        const double white = 2.0 * static_cast<double>(engine() - std::minstd_rand::min()) / range - 1.0;
        // A weighted mean of the old state and the new value, so it stays within -1 and 1 for a
        // smoothing from 0 to 1. At 0.9 each sample moves a tenth of the way to the new value.
        state = smoothing * state + (1.0 - smoothing) * white;
        sample = state;
    }
    return out;
}

double ContourAmplitude(std::span<const LevelPoint> contour, double t) {
    // The contour must not be empty. Before its first point and after its last, the level of that
    // point holds.
    if (t <= contour.front().time) {
        return DbToAmplitude(contour.front().db);
    }
    for (std::size_t i = 1; i < contour.size(); ++i) {
        const LevelPoint& a = contour[i - 1];
        const LevelPoint& b = contour[i];
        if (t <= b.time) {
            // Here t lies after a and no later than b, so the divisor is above zero even if two
            // points share a time.
            const double x = (t - a.time) / (b.time - a.time);
            const double eased = 0.5 - 0.5 * std::cos(std::numbers::pi * x);
            // Eases in dB, not in amplitude: halfway between -24 and -17.3 dB gives -20.65 dB.
            return DbToAmplitude(a.db + (b.db - a.db) * eased);
        }
    }
    return DbToAmplitude(contour.back().db);
}

double Rms(std::span<const double> samples) {
    if (samples.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const double s : samples) {
        sum += s * s;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double Peak(std::span<const double> samples) {
    double peak = 0.0;
    for (const double s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

void ScaleToLevel(std::span<double> samples, double db) {
    const double rms = Rms(samples);
    // Silence has no level to scale from and is left as it is, which also avoids dividing by zero.
    if (rms <= 0.0) {
        return;
    }
    const double gain = DbToAmplitude(db) / rms;
    for (double& s : samples) {
        s *= gain;
    }
}

void Ramp(std::span<double> samples, std::size_t in, std::size_t out) {
    in = std::min(in, samples.size());
    out = std::min(out, samples.size());
    // The outermost sample becomes exactly zero and full level follows after the ramp: a length of
    // 4 gives 0, 0.25, 0.5 and 0.75. Where both ramps overlap, their factors multiply.
    for (std::size_t i = 0; i < in; ++i) {
        samples[i] *= static_cast<double>(i) / static_cast<double>(in);
    }
    for (std::size_t i = 0; i < out; ++i) {
        samples[samples.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
    }
}

void MixInto(std::span<double> target, std::span<const double> source, std::size_t at) {
    for (std::size_t i = 0; i < source.size() && at + i < target.size(); ++i) {
        target[at + i] += source[i];
    }
}

std::vector<double> TuneToPeak(const std::function<std::vector<double>(double)>& make, double peakDb,
                               int bits) {
    constexpr int Steps = 40;
    std::vector<double> best;
    double bestError = 1e9;
    // Tries 41 spreads, 0, 0.025 and so on up to 1. The phases change how high the partials pile
    // up, so the peak can be steered without a gain that would shift the levels the recipe set.
    for (int step = 0; step <= Steps; ++step) {
        std::vector<double> candidate = make(static_cast<double>(step) / Steps);
        double peak = 0.0;
        for (const double s : candidate) {
            peak = std::max(peak, std::abs(Quantized(s, bits)));
        }
        const double error = std::abs(AmplitudeToDb(peak) - peakDb);
        // On a tie the smaller spread stays, as it came first.
        if (error < bestError) {
            bestError = error;
            best = std::move(candidate);
        }
    }
    return best;
}

}  // namespace kubrano::sounds
