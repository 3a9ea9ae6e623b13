#pragma once
// Finding a built-in cue in what a sink played.

#include <cstdint>
#include <span>

namespace kubrano::e2e {

struct CueMatch {
    // Of the cue with the recording where the two line up best: 1 for the
    // same wave at any volume, near 0 for another sound.
    double correlation = 0;
    // Of the two loudness curves there, in 10 ms steps: 1 when the cue's
    // course is heard as built, even if its fine structure drifts by a few ms.
    double envelopeCorrelation = 0;
    // The recording's energy there over the cue's: 1 at the cue's own volume.
    double energyRatio = 0;
    // The recording's energy outside that stretch over the cue's: 0 when
    // nothing but the cue sounded.
    double energyElsewhere = 0;
};

// Both interleaved stereo at the same rate; the channels are summed. A
// recording shorter than the cue matches nothing.
CueMatch FindCue(std::span<const std::int16_t> recording, std::span<const std::int16_t> cue);

}  // namespace kubrano::e2e
