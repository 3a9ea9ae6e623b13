#pragma once
// The stream to the sound server: an SDL audio device whose callback mixes
// the cues. Opened and closed on the sound thread only.

#include <bit>
#include <cstdint>

#include "window/sound/cue_channel.h"
#include "window/sound/cue_loader.h"

namespace kubrano {

// The format the cues are converted to at start-up; SDL converts further if
// the device wants another.
inline constexpr OutputFormat StreamFormat{48000, 2};

// 10.7 ms: a cue starts within one buffer of PlayCue, and SDL's audio thread
// wakes at most 94 times a second while the stream is open.
//
// A power of two, because PipeWire cuts its graph's cycle down to one (it
// made 256 of our former 480), and SDL's pipewire driver hands over whole
// buffers whatever the cycle: a buffer that straddled two cycles had to be
// ready up to a cycle sooner, and a busy machine put gaps into cues.
inline constexpr int BufferFrames = 512;
static_assert(std::has_single_bit(static_cast<unsigned>(BufferFrames)));

class OutputStream {
public:
    explicit OutputStream(CueChannel& channel);
    ~OutputStream();
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    // Opens the default device, held still; false when it cannot be opened.
    bool Open();
    // Lets the opened device run: its callback starts mixing.
    void Play();
    // Stops the callback and closes the device.
    void Close();
    bool IsOpen() const;

private:
    CueChannel& channel_;
    std::uint32_t device_ = 0;
};

}  // namespace kubrano
