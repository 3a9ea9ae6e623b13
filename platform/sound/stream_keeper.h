#pragma once
// The sound thread's work: starts SDL's audio, opens the stream when a cue
// waits and closes it again after a silence, or at once when muted, so that an
// idle game, or one behind another application, costs the sound server and
// the CPU nothing. A stream found lost (stream_watch.h) is closed, and the
// next cue opens one on whatever server is there then.

#include "platform/sound/cue_channel.h"

namespace kubrano {

// Runs until `channel.leaving` is set and the wake-up signalled; then closes
// the stream and stops SDL's audio.
void KeepStream(CueChannel& channel);

}  // namespace kubrano
