#pragma once
// The sound thread's work: starts SDL's audio, opens the stream when a cue
// waits and closes it again after a silence, so that an idle game costs the
// sound server and the CPU nothing.

#include "platform/sound/cue_channel.h"

namespace kubrano {

// Runs until `channel.leaving` is set and the wake-up signalled; then closes
// the stream and stops SDL's audio.
void KeepStream(CueChannel& channel);

}  // namespace kubrano
