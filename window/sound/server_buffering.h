#pragma once
// How much of the stream waits at the sound server, for PulseAudio's client
// library (which pipewire-pulse's clients use too).

namespace kubrano {

// Asks the server to hold four of the stream's buffers, leaving a value the
// user set. Call in main() before any thread exists: the environment is not
// thread-safe.
void ExportServerBuffering();

}  // namespace kubrano
