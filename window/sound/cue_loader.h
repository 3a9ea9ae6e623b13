#pragma once

#include <cstdint>
#include <span>

#include "window/sound/mixer.h"

namespace kubrano {

// The rate and channel count of an output; samples are always signed 16-bit.
struct OutputFormat {
    int rate;
    int channels;
};

// Decodes a RIFF WAVE file and converts it to the output format (mono is copied
// to every channel). Empty when the bytes are not a wave file SDL can read.
SampleBuffer LoadCue(std::span<const std::uint8_t> wave, OutputFormat format);

}  // namespace kubrano
