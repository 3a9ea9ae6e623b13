#pragma once
// What the sound thread does next with an open stream, from what it knows of
// it: a rule on plain data, so that stalls, losses and a stopped process can
// be told apart without a real server.
//
// A stream is lost when SDL says so (its PulseAudio and ALSA drivers report
// the device as stopped, and go on calling back) or, on a driver that says
// nothing when its server goes (SDL 2.26's pipewire driver just stops calling
// back), when it asks for no buffer for a while although something is to be
// heard. On the other drivers an output that asks for nothing is suspended or
// stalled, and comes back: SDL could not even close it before then (its
// PulseAudio driver waits in the stream's close until the sink resumes).

#include <chrono>
#include <optional>

namespace kubrano {

using StreamClock = std::chrono::steady_clock;

// How long a stream on a driver that loses in silence may go without asking
// for a buffer, while something is to be heard, before it counts as lost.
inline constexpr std::chrono::milliseconds Unanswered{1000};

struct OpenStream {
    bool lost = false;           // the driver said the device is gone
    bool lostInSilence = false;  // the driver says nothing when its server goes
    bool muted = false;
    bool toHear = false;                     // playbacks were left after the last buffer, or starts wait
    StreamClock::time_point lastSounding;    // the last buffer with a playback in it, or the open
    StreamClock::time_point lastAnswer;      // the last buffer the output asked for, or the open
    StreamClock::time_point watchedSince;    // since when the sound thread has watched without a break
    std::chrono::milliseconds closeAfter{};  // a stream in which nothing sounded for this long closes
};

enum class StreamAction {
    Wait,         // sleep until `until` or a wake-up
    AwaitBuffer,  // sleep until the next buffer says it came, at most until `until` if given
    Close,        // nothing is to be heard, or nothing can be
    Lose,         // the stream is gone: close it, and find the output afresh for the next cue
};

struct StreamStep {
    StreamAction action;
    std::optional<StreamClock::time_point> until;
};

StreamStep NextStep(const OpenStream& stream, StreamClock::time_point now);

// Since when the sound thread has watched the stream without a break, once a
// wait meant to end at `due` has ended at `now`. A wait that ended long after
// its time says the thread was held up (the process was stopped, the machine
// overloaded), not the stream: the stream then gets its full time again.
StreamClock::time_point WatchedSince(StreamClock::time_point before, StreamClock::time_point due,
                                     StreamClock::time_point now);

}  // namespace kubrano
