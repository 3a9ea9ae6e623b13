#pragma once
// Where the game's cues go: the sound device, or a recorder in tests.

#include "rules/services.h"

namespace kubrano {

class CueSink {
public:
    virtual ~CueSink() = default;

    // Starts a new playback over any still sounding and returns at once.
    virtual void PlayCue(Cue cue) = 0;
    // While another application is in front: playbacks go on unheard.
    virtual void SetMuted(bool muted) = 0;
};

}  // namespace kubrano
