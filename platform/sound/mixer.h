#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kubrano {

// Interleaved signed 16-bit samples in the output's rate and channel layout.
using SampleBuffer = std::vector<std::int16_t>;

// The rate and channel count of an output; samples are always signed 16-bit.
struct OutputFormat {
    int rate;
    int channels;
};

// A playback may fall this far behind the steady clock (a stream slow to
// open, a buffer asked for late on a busy machine) and is heard late, whole.
// Further behind (the output suspended or stalled, the process stopped), it
// goes on from where it would be now, and is over if its time has passed.
inline constexpr std::chrono::milliseconds MaxLateness{500};

// Sums any number of playbacks of a fixed set of cues into an output buffer.
// Start may be called from any thread at any time and never waits; Mix belongs
// to the one thread that fills the output (the audio callback).
//
// Playbacks follow the clock: each start keeps its moment, and the mixer
// knows the moment its playbacks have reached, so that whatever the output
// does, only what would still be sounding now is heard, from where it would
// be now. Starts that really overlap are mixed, each from its own place.
class Mixer {
public:
    using Clock = std::chrono::steady_clock;

    // The cues are in the output's format, which the clock's time is counted in.
    Mixer(std::vector<SampleBuffer> cues, OutputFormat format);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Replaces the cues, as many as before. Belongs to the thread that mixes,
    // before its first Mix: a start made meanwhile plays the new cue, and
    // counts from `now`, since it could not be heard before.
    void SetCues(std::vector<SampleBuffer> cues, Clock::time_point now);

    // Asks for a new playback of cue `index`, made at `at`; it begins with the
    // next Mix. Unknown cues are ignored, and the next Mix drops a start of an
    // empty one. Starts of one cue in the same millisecond are one playback
    // heard as many times over.
    void Start(int index, Clock::time_point at);

    // Overwrites `out` with the sum of all playbacks, clamped to 16 bits, as
    // the buffer heard from `now` on, and moves them on; playbacks that reach
    // their end are dropped. Playbacks more than MaxLateness behind the clock
    // first move on to where they would be now, and starts begin where they
    // would be now. Returns whether any playback sounded in `out`.
    bool Mix(std::span<std::int16_t> out, Clock::time_point now);

    // Moves every playback on to where it stands at `now`, unheard, as the
    // time that passes while no stream runs; starts still waiting stay
    // waiting. Belongs to the mixing side, as Mix.
    void RunOn(Clock::time_point now);
    // Begins the waiting starts at `now`, as the next Mix would, without
    // mixing: a cue started while nothing can be heard runs on unheard.
    // Belongs to the mixing side, as Mix.
    void BeginStarts(Clock::time_point now);

    // Whether starts of cues with samples wait for the next Mix. Belongs to
    // the threads that read the cues (the mixing side).
    bool Pending() const;
    // Forgets the starts no Mix has taken yet: cues that can no longer be
    // heard. Callable from any thread.
    void DropPending();

    // While muted, playbacks go on in silence: a cue is not held back to
    // sound later. Callable from any thread.
    void SetMuted(bool muted);
    bool Muted() const;

    // Playbacks still sounding (starts taken by the last Mix included).
    std::size_t ActiveVoices() const;

    // Playbacks begun so far (heard or not: muted, or with no stream), and
    // those at their end; a start whose whole time passed before it could
    // begin counts only as ended. Callable from any thread.
    std::uint64_t Begun() const;
    std::uint64_t Finished() const;

private:
    // Playbacks of one cue begun at the same place are identical, so one voice carries them all.
    struct Voice {
        std::size_t cue;
        std::size_t position;
        std::int64_t count;
    };

    void MixChunk(std::span<std::int16_t> out);
    void Skip(std::size_t samples);
    void DropEnded();
    // The samples, of whole frames, that play in `span`, and how long `samples` play.
    std::size_t SamplesIn(Clock::duration span) const;
    Clock::duration Lasting(std::size_t samples) const;

    std::vector<SampleBuffer> cues_;  // only the mixing side reads them
    const OutputFormat format_;
    const std::size_t cueCount_;  // the same for every set of cues; read by Start
    // Starts asked for and not yet begun: a moment, a cue and a count packed
    // in each, 0 when free (mixer.cpp).
    std::array<std::atomic<std::uint64_t>, 64> pending_{};
    std::vector<Voice> voices_;
    std::vector<std::int64_t> sum_;  // wide enough that no number of voices wraps
    Clock::time_point standsAt_{};   // the moment the playbacks have reached
    std::atomic<bool> muted_{false};
    std::atomic<std::uint64_t> begun_{0};
    std::atomic<std::uint64_t> finished_{0};
};

}  // namespace kubrano
