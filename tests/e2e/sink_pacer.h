#pragma once
// PulseAudio's null sink renders two seconds ahead while it idles and does not
// take that back when a new stream asks for less: a fresh stream's second
// buffer waits up to two seconds, and a short one runs dry and breaks up. A
// sound card's sink rewinds instead. Another stream playing silence at low
// latency keeps the null sink as prompt as a card's.

#include <QString>
#include <optional>

#include "tests/e2e/spawned_process.h"

namespace kubrano::e2e {

class SinkPacer {
public:
    // Plays silence to the server at `address` until destroyed; returns once it plays.
    explicit SinkPacer(const QString& address);

private:
    std::optional<SpawnedProcess> pacat_;
};

}  // namespace kubrano::e2e
