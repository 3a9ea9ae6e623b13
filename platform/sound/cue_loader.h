#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/sound/mixer.h"

namespace kubrano {

// Working room for SDL's in-place conversion, kept from one cue to the next.
// SDL asks for many times the input and touches much of it: a fresh, zeroed
// buffer for every cue cost more than the conversion itself.
class ConversionRoom {
public:
    // At least `bytes` of uninitialised room; earlier contents are not kept.
    std::span<std::uint8_t> AtLeast(std::size_t bytes);

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
};

// Decodes a RIFF WAVE file and converts it to the output format (mono is copied
// to every channel). Empty when the bytes are not a wave file SDL can read, or
// there is no memory to convert it in.
SampleBuffer LoadCue(std::span<const std::uint8_t> wave, OutputFormat format, ConversionRoom& room);
SampleBuffer LoadCue(std::span<const std::uint8_t> wave, OutputFormat format);

}  // namespace kubrano
