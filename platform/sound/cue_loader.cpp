/*
 * Turns a wave file in memory into output samples: SDL decodes it into its own buffer, which is
 * copied into a ConversionRoom, converted there in place and copied out at its final size.
 * Failures on the way give an empty buffer. One room passed to several calls grows to the largest
 * need and is then reused.
 */
#include "platform/sound/cue_loader.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/devices/sdl_library.h"

namespace kubrano {

std::span<std::uint8_t> ConversionRoom::AtLeast(std::size_t bytes) {
    // Growing replaces the block, so spans handed out earlier dangle after a larger request.
    if (bytes > size_) {
        bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
        size_ = bytes;
    }
    return {bytes_.get(), size_};
}

SampleBuffer LoadCue(std::span<const std::uint8_t> wave, OutputFormat format) {
    ConversionRoom room;
    return LoadCue(wave, format, room);
}

SampleBuffer LoadCue(std::span<const std::uint8_t> wave, OutputFormat format, ConversionRoom& room) {
    const SdlFunctions* const sdl = LoadSdl();
    if (sdl == nullptr) return {};
    SDL_RWops* source = sdl->RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
    if (source == nullptr) {
        return {};
    }
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 has SDL close the source, on failure too, so nothing here frees it.
    if (sdl->LoadWAV_RW(source, 1, &spec, &data, &length) == nullptr) {
        return {};
    }
    const std::unique_ptr<Uint8, decltype(sdl->FreeWAV)> decoded(data, sdl->FreeWAV);
    SDL_AudioCVT cvt{};
    if (sdl->BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                           static_cast<Uint8>(format.channels), format.rate) < 0) {
        return {};
    }
    try {
        // SDL converts in place in a buffer len_mult times the input.
        const std::span<std::uint8_t> work =
            room.AtLeast(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(work.data(), decoded.get(), length);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (sdl->ConvertAudio(&cvt) < 0) {
            return {};
        }
        // For example, 1000 bytes of 16-bit mono made stereo at the same rate give a len_cvt of
        // 2000, so 1000 samples.
        const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
        SampleBuffer samples(bytes / sizeof(std::int16_t));
        std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
        return samples;
    } catch (const std::bad_alloc&) {
        // No memory for it: the cue stays silent, as one SDL cannot read.
        return {};
    }
}

}  // namespace kubrano
