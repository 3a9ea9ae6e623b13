#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kubrano {

// Interleaved signed 16-bit samples in the output's rate and channel layout.
using SampleBuffer = std::vector<std::int16_t>;

// Sums any number of playbacks of a fixed set of cues into an output buffer.
// Start may be called from any thread at any time and never waits; Mix belongs
// to the one thread that fills the output (the audio callback).
class Mixer {
public:
    explicit Mixer(std::vector<SampleBuffer> cues);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Replaces the cues, as many as before. Belongs to the thread that mixes,
    // before its first Mix: a start made meanwhile plays the new cue.
    void SetCues(std::vector<SampleBuffer> cues);

    // Asks for a new playback of cue `index`; it begins with the next Mix.
    // Unknown cues are ignored, and the next Mix drops a start of an empty one.
    void Start(int index);

    // Overwrites `out` with the sum of all playbacks, clamped to 16 bits, and
    // moves them on; playbacks that reach their end are dropped. Returns
    // whether any playback sounded in `out`.
    bool Mix(std::span<std::int16_t> out);

    // Moves every playback on by `samples` without mixing it, as the time that
    // passes while nothing can be heard; starts still waiting stay waiting.
    // Belongs to the mixing side, as Mix.
    void Skip(std::size_t samples);
    // Begins the waiting starts, as the next Mix would, without mixing: a cue
    // started while nothing can be heard runs on unheard. Belongs to the
    // mixing side, as Mix.
    void BeginStarts();

    // Whether starts of cues with samples wait for the next Mix. Belongs to
    // the threads that read the cues (the mixing side).
    bool Pending() const;
    // Forgets the starts no Mix has taken yet: cues that can no longer be
    // heard in time. Callable from any thread.
    void DropPending();

    // While muted, playbacks go on in silence: a cue is not held back to
    // sound later. Callable from any thread.
    void SetMuted(bool muted);
    bool Muted() const;

    // Playbacks still sounding (starts taken by the last Mix included).
    std::size_t ActiveVoices() const;

    // Playbacks begun by Mix so far, and those played to their end; callable
    // from any thread.
    std::uint64_t Begun() const;
    std::uint64_t Finished() const;

private:
    // Playbacks started in the same Mix are identical, so one voice carries them all.
    struct Voice {
        std::size_t cue;
        std::size_t position;
        std::int64_t count;
    };

    void MixChunk(std::span<std::int16_t> out);
    void DropEnded();

    std::vector<SampleBuffer> cues_;                   // only the mixing side reads them
    std::vector<std::atomic<std::uint32_t>> pending_;  // starts asked for, per cue
    std::vector<Voice> voices_;
    std::vector<std::int64_t> sum_;  // wide enough that no number of voices wraps
    std::atomic<bool> muted_{false};
    std::atomic<std::uint64_t> begun_{0};
    std::atomic<std::uint64_t> finished_{0};
};

}  // namespace kubrano
