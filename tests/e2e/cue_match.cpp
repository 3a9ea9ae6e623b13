/*
 * Finds where a cue lies in a recording and measures how well it fits there. Both are mixed to
 * mono, their onsets give a first guess of the lag, and correlation refines it in two passes. The
 * four results are then taken at that one lag, with energies relative to the cue's own.
 */
#include "tests/e2e/cue_match.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace kubrano::e2e {
namespace {

// Sums in double, since two full samples (32767 + 32767) would not fit 16 bits. An odd sample at
// the end is dropped.
std::vector<double> Mono(std::span<const std::int16_t> stereo) {
    std::vector<double> mono(stereo.size() / 2);
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = static_cast<double>(stereo[2 * i]) + static_cast<double>(stereo[2 * i + 1]);
    return mono;
}

double Energy(const std::vector<double>& x, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += x[i] * x[i];
    return sum;
}

// The first sample above a tenth of the loudest: where the sound sets in.
std::ptrdiff_t Onset(const std::vector<double>& x) {
    double peak = 0;
    for (const double v : x) peak = std::max(peak, std::abs(v));
    // In silence nothing is above 0, so the result is the length of the series; FindCue clamps the
    // guess made from it.
    const auto at = std::find_if(x.begin(), x.end(), [peak](double v) { return std::abs(v) > peak / 10; });
    return at - x.begin();
}

// Normalised by both energies, so volume cancels out and the result lies between -1 and 1. The
// cue's energy is passed in because it is the same for every lag. A silent stretch gives 0 instead
// of a division by zero.
double Correlation(const std::vector<double>& recording, const std::vector<double>& cue, std::size_t lag,
                   double cueEnergy) {
    double dot = 0;
    for (std::size_t i = 0; i < cue.size(); ++i) dot += recording[lag + i] * cue[i];
    const double energy = Energy(recording, lag, cue.size());
    return energy > 0 ? dot / std::sqrt(energy * cueEnergy) : 0;
}

// Loudness in steps of `step` samples.
std::vector<double> Envelope(const std::vector<double>& x, std::size_t from, std::size_t count,
                             std::size_t step) {
    std::vector<double> loudness;
    // Only whole steps count: 1000 samples in steps of 480 give two values, and the last 40 are
    // left out.
    for (std::size_t at = from; at + step <= from + count; at += step)
        loudness.push_back(std::sqrt(Energy(x, at, step) / static_cast<double>(step)));
    return loudness;
}

// Pearson's correlation of two series of the same length.
double Pearson(const std::vector<double>& a, const std::vector<double>& b) {
    const auto n = static_cast<double>(a.size());
    double meanA = 0, meanB = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        meanA += a[i] / n;
        meanB += b[i] / n;
    }
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    // A flat curve has no variation to compare and gives 0, as do two empty ones.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

}  // namespace

CueMatch FindCue(std::span<const std::int16_t> recording, std::span<const std::int16_t> cue) {
    const std::vector<double> heard = Mono(recording);
    const std::vector<double> wave = Mono(cue);
    // Also keeps the unsigned subtraction for the last lag from wrapping around.
    if (wave.empty() || heard.size() < wave.size()) return {};
    const double cueEnergy = Energy(wave, 0, wave.size());
    if (cueEnergy == 0) return {};
    // Onsets line the two up to within a few samples, give or take a resampler's
    // delay; the best lag is searched coarsely, then sample by sample.
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(heard.size() - wave.size());
    // With onsets at 5000 in the recording and 200 in the cue the guess is 4800. The clamp keeps
    // the whole cue inside the recording.
    const std::ptrdiff_t guess = std::clamp<std::ptrdiff_t>(Onset(heard) - Onset(wave), 0, last);
    const auto bestAround = [&](std::ptrdiff_t centre, std::ptrdiff_t reach, std::ptrdiff_t step) {
        std::ptrdiff_t best = centre;
        // Below any correlation, so the first lag tried is always taken; on a tie the earlier lag
        // stays.
        double bestCorrelation = -2;
        for (std::ptrdiff_t lag = std::max<std::ptrdiff_t>(0, centre - reach);
             lag <= std::min(last, centre + reach); lag += step) {
            const double c = Correlation(heard, wave, static_cast<std::size_t>(lag), cueEnergy);
            if (c > bestCorrelation) {
                bestCorrelation = c;
                best = lag;
            }
        }
        return best;
    };
    // The coarse pass looks 960 samples to each side in steps of 4, the fine one at the 9 lags
    // around its winner: at most 490 correlations instead of 1921.
    const auto lag = static_cast<std::size_t>(bestAround(bestAround(guess, 960, 4), 4, 1));
    const double matched = Energy(heard, lag, wave.size());
    const double all = Energy(heard, 0, heard.size());
    constexpr std::size_t TenMs = 480;  // at 48 kHz
    // A cue heard at half volume gives an energy ratio of 0.25; one played twice at its own volume
    // gives 1 there and 1 elsewhere.
    return {Correlation(heard, wave, lag, cueEnergy),
            Pearson(Envelope(heard, lag, wave.size(), TenMs), Envelope(wave, 0, wave.size(), TenMs)),
            matched / cueEnergy, (all - matched) / cueEnergy};
}

}  // namespace kubrano::e2e
