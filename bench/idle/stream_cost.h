#pragma once
// What an open stream costs while a cue sounds: SDL's audio thread and the
// sound server, beside a reference player (pacat, or pw-play on PipeWire)
// playing the same samples at the same latency in the same run.

#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <chrono>
#include <vector>

#include "bench/idle/process_load.h"

namespace kubrano::bench {

struct GameStreamCost {
    double audioThread = 0;   // wake-ups/s of SDL's audio thread (named SDLAudioP…)
    double soundThreads = 0;  // wake-ups/s of all this process's threads but the main one
    Load server;
};

// Start cues one after another for `span` through the real cue player in this
// process, so that one always sounds, and measure meanwhile. The player's
// stream has closed again when this returns.
GameStreamCost MeasureGameStream(const std::vector<pid_t>& server, std::chrono::milliseconds span);

// The reference player: `program` with `arguments`, followed by a wave file
// of the start cue repeated for a little longer than `span`.
Load MeasureReferenceStream(const QString& program, const QStringList& arguments,
                            const std::vector<pid_t>& server, std::chrono::milliseconds span);

}  // namespace kubrano::bench
