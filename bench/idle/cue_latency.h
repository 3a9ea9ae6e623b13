#pragma once
// How long a cue takes from PlayCue to its first samples handed to the sound
// server, through the real cue player on whatever server PULSE_SERVER names.

#include <vector>

namespace kubrano::bench {

struct Latencies {
    double p50 = 0;  // milliseconds
    double p90 = 0;
    double max = 0;
    int measured = 0;  // starts that were heard at all
};

// `starts` cues, each into a running stream or, with `openFirst`, into a
// closed one that has to be opened for it.
Latencies MeasureCueLatency(bool openFirst, int starts);

}  // namespace kubrano::bench
