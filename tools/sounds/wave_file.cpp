/*
 * Turns samples into the bytes of a mono WAVE file held in memory; writing them out is left to the
 * caller. EncodeWave lays down the header field by field in the order the format demands, then the
 * samples. Both it and Quantized go through QuantizedInt, so levels measured with Quantized match
 * the stored data exactly.
 */
#include "tools/sounds/wave_file.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kubrano::sounds {
namespace {

constexpr std::uint32_t FmtChunkSize = 16;
// 12 bytes of RIFF header, 8 before the fmt data, its 16, and 8 before the samples.
constexpr std::uint32_t HeaderSize = 44;

// Byte by byte: GCC 12 wrongly warns of an overflow when the characters are inserted as a range.
void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (const char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

// Lowest byte first, dropping those above the count: 0x1234 in two bytes becomes 0x34, 0x12.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

long QuantizedInt(double sample, int bits) {
    const double scale = bits == 16 ? 32768.0 : 128.0;
    const long low = bits == 16 ? -32768 : -128;
    const long high = bits == 16 ? 32767 : 127;
    // The positive side has one step less, so 1.0 scales to 32768 and is cut to 32767, while -1.0
    // fits as -32768.
    return std::clamp(std::lround(sample * scale), low, high);
}

}  // namespace

double Quantized(double sample, int bits) {
    return static_cast<double>(QuantizedInt(sample, bits)) / (bits == 16 ? 32768.0 : 128.0);
}

std::vector<std::uint8_t> EncodeWave(std::span<const double> samples, PcmFormat format) {
    const std::uint32_t bytesPerSample = static_cast<std::uint32_t>(format.bits / 8);
    const auto dataSize = static_cast<std::uint32_t>(samples.size()) * bytesPerSample;
    const auto rate = static_cast<std::uint32_t>(format.rate);

    std::vector<std::uint8_t> out;
    out.reserve(HeaderSize + dataSize);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, hence the 8 bytes less.
    PutLe(out, HeaderSize - 8 + dataSize, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, FmtChunkSize, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, rate, 4);
    PutLe(out, rate * bytesPerSample, 4);
    // The size of one frame, which for mono is one sample.
    PutLe(out, bytesPerSample, 2);
    PutLe(out, static_cast<std::uint32_t>(format.bits), 2);
    PutTag(out, "data");
    PutLe(out, dataSize, 4);
    for (const double sample : samples) {
        const long value = QuantizedInt(sample, format.bits);
        if (format.bits == 16) {
            // The conversion wraps negative values modulo 2^32, so the low two bytes are their
            // two's complement: -2 is stored as 0xFE, 0xFF.
            PutLe(out, static_cast<std::uint32_t>(value), 2);
        } else {
            // Moves -128 to 0, silence to 128 and 127 to 255.
            out.push_back(static_cast<std::uint8_t>(value + 128));  // 8-bit WAVE is unsigned
        }
    }
    return out;
}

}  // namespace kubrano::sounds
