#pragma once
// What the window thread and the sound thread share: the mixer with the
// converted cues, the wake-up and where the output stream stands.

#include <atomic>
#include <chrono>
#include <vector>

#include "platform/devices/wakeup.h"
#include "platform/sound/mixer.h"

namespace kubrano {

enum class SoundOutput {
    Starting,     // SDL's audio is being started
    Closed,       // no stream: nothing sounds, a cue opens it
    Opening,      // a cue waits for the stream
    Open,         // the stream runs
    Unavailable,  // no audio at all: cues are ignored
};

// A steady-clock moment that one thread writes and others read.
class SharedMoment {
public:
    using Clock = std::chrono::steady_clock;

    void Store(Clock::time_point at) {
        ticks_.store(at.time_since_epoch().count(), std::memory_order_relaxed);
    }
    Clock::time_point Load() const {
        return Clock::time_point(Clock::duration(ticks_.load(std::memory_order_relaxed)));
    }

private:
    std::atomic<Clock::rep> ticks_{0};
};

struct CueChannel {
    CueChannel(std::vector<SampleBuffer> cues, OutputFormat format, std::chrono::milliseconds closeAfter)
        : mixer(std::move(cues), format), closeAfter(closeAfter) {}

    Mixer mixer;
    // A stream in which nothing has sounded for this long is closed.
    const std::chrono::milliseconds closeAfter;
    // A cue waits for the stream, an awaited buffer came, the stream was lost, the mute changed, the
    // player left.
    Wakeup wakeup;
    std::atomic<bool> leaving{false};
    std::atomic<SoundOutput> output{SoundOutput::Starting};
    std::atomic<bool> sounding{false};        // playbacks were left after the last buffer
    std::atomic<bool> awaitingBuffer{false};  // the next buffer signals the wake-up
    std::atomic<bool> lost{false};            // SDL said the open stream's device is gone
    SharedMoment lastSounding;                // the last buffer with a playback in it, or the open
    SharedMoment lastAnswer;                  // the last buffer the output asked for, or the open
    SharedMoment lastBegun;                   // the last buffer in which a playback began
};

}  // namespace kubrano
