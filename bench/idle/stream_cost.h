#pragma once
// What an open stream costs while a cue sounds: SDL's audio thread and the
// sound server, beside a reference player (pacat, or pw-play on PipeWire)
// playing the same samples at the same latency on a twin server at the same
// time.

#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <vector>

#include "bench/idle/process_load.h"

namespace kubrano::bench {

struct ReferencePlayer {
    QString program;
    QStringList arguments;    // the wave file follows them
    QStringList environment;  // "NAME=value" entries that send its sound to `server`
    std::vector<pid_t> server;
};

struct StreamCost {
    double audioThread = 0;   // wake-ups/s of SDL's audio thread (named SDLAudioP…)
    double soundThreads = 0;  // wake-ups/s of all this process's threads but the main one
    Load server;              // the game's server
    Load reference;           // the reference's server over the same span
};

// Starts the reference player, when there is one, on its server with the start
// cue repeated; then starts cues one after another for `span` through the real
// cue player in this process, so that one always sounds, and measures both
// servers meanwhile. The player's stream has closed again when this returns;
// all zero when a stream did not start.
StreamCost MeasureStreams(const std::vector<pid_t>& server, const std::optional<ReferencePlayer>& reference,
                          std::chrono::milliseconds span);

}  // namespace kubrano::bench
