#pragma once
// How much of the stream waits at the sound server, for PulseAudio's client
// library (which pipewire-pulse's clients use too).

#include "window/sound/output_stream.h"

namespace kubrano {

// Four buffers, in the whole milliseconds PulseAudio's variable takes, rounded
// up so that the server's least request is still one whole buffer.
inline constexpr int ServerHeldMs = (4 * BufferFrames * 1000 + StreamFormat.rate - 1) / StreamFormat.rate;

// Asks the server to hold four of the stream's buffers, leaving a value the
// user set. Call in main() before any thread exists: the environment is not
// thread-safe.
void ExportServerBuffering();

}  // namespace kubrano
