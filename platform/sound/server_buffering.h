#pragma once
// How much of the stream waits at the sound server, for PulseAudio's client
// library (which pipewire-pulse's clients use too).

#include "platform/sound/output_stream.h"

namespace kubrano {

// Four buffers, in the whole milliseconds PulseAudio's variable takes.
inline constexpr int ServerHeldMs = 4 * BufferFrames * 1000 / StreamFormat.rate;
static_assert(ServerHeldMs * StreamFormat.rate == 4 * BufferFrames * 1000, "the server's least request is one buffer");

// Asks the server to hold four of the stream's buffers, leaving a value the
// user set. Call in main() before any thread exists: the environment is not
// thread-safe.
void ExportServerBuffering();

}  // namespace kubrano
