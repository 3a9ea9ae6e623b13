#pragma once
// The stream to the sound server: an SDL audio device whose callback mixes
// the cues. Opened and closed on the sound thread only.

#include <bit>
#include <cstdint>
#include <string_view>

#include "platform/sound/cue_channel.h"
#include "platform/sound/cue_loader.h"

namespace kubrano {

// The format the cues are converted to at start-up; SDL converts further if
// the device wants another.
inline constexpr OutputFormat StreamFormat{48000, 2};

// 10 ms: a cue starts within one buffer of PlayCue, and SDL's audio thread
// wakes at most 100 times a second while the stream is open.
inline constexpr int BufferFrames = 480;

// 10.7 ms on SDL's pipewire driver. PipeWire cuts its graph's cycle down to
// a power of two (480 to 256), and that driver hands over whole buffers
// whatever the cycle: a buffer that straddled two cycles had to be ready up to
// a cycle sooner, and a busy machine put gaps into cues. The PulseAudio
// servers keep 480: they hold four buffers in whole milliseconds, which no
// power of two fits, and SDL then woke for two buffers at a time.
inline constexpr int PipeWireBufferFrames = 512;
static_assert(std::has_single_bit(static_cast<unsigned>(PipeWireBufferFrames)));

// The buffer for the audio driver SDL chose, by its name.
int BufferFramesOn(std::string_view driver);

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
    // Whether the open stream's driver says nothing when its server goes away:
    // SDL 2.26's pipewire driver just stops calling back, where the others
    // report the device as stopped.
    bool LostInSilence() const;

    // What the callback is handed.
    struct Feed {
        CueChannel& channel;
        std::uint32_t device = 0;  // set before the callback first runs
        // SDL raises the threads it starts for its callback to time-critical,
        // but SDL's pipewire driver calls back on a thread of PipeWire's
        // client library, at the priority of any other: a busy machine then
        // put gaps into cues. The first callback raises its thread as SDL
        // would have.
        bool raiseThread = false;
    };

private:
    Feed feed_;
    std::uint32_t device_ = 0;
    bool lostInSilence_ = false;
};

}  // namespace kubrano
