#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kubrano::sounds {

// Mono PCM stored as 16-bit signed or 8-bit unsigned samples.
struct PcmFormat {
    int rate;
    int bits;  // 16 or 8
};

// Quantizes samples in [-1, 1] (clipped beyond) into a RIFF WAVE file with one
// 16-byte PCM fmt chunk and one data chunk.
std::vector<std::uint8_t> EncodeWave(std::span<const double> samples, PcmFormat format);

// The value a sample in [-1, 1] takes after quantizing, back in [-1, 1]; lets the
// designs measure exactly what ends up in the file.
double Quantized(double sample, int bits);

}  // namespace kubrano::sounds
