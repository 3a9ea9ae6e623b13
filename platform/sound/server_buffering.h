#pragma once
// How much of the stream waits at the sound server, for PulseAudio's client
// library (which pipewire-pulse's clients use too): PULSE_LATENCY_MSEC.
//
// SDL asks the server to hold just one buffer, which the server then refills
// in quarters (its least request is a quarter of what it holds): SDL's
// thread woke for every quarter and the server's sink ran as often. Four
// buffers make each request one whole buffer, and the sink runs once per
// buffer. SDL still hands over a buffer every 10 ms, so a cue reaches the
// server as soon as before; it is heard up to 40 ms later, which a game's cue
// can afford.

#include "platform/sound/output_stream.h"

namespace kubrano {

// Four buffers, in the whole milliseconds PulseAudio's variable takes.
inline constexpr int ServerHeldMs = 4 * BufferFrames * 1000 / StreamFormat.rate;
static_assert(ServerHeldMs * StreamFormat.rate == 4 * BufferFrames * 1000,
              "the server's least request is one buffer");

}  // namespace kubrano
