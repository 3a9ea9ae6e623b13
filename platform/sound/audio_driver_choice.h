#pragma once
// Which of SDL's audio drivers the game asks for first.
//
// SDL 2.26 tries its PulseAudio driver before its PipeWire one. Most desktops
// now run PipeWire, which serves PulseAudio's protocol too, but at a price:
// it sends each request for more sound in two parts, so SDL's thread wakes
// about 1.3 times per buffer, and the server itself wakes four times as often
// as for a stream of PipeWire's own. Where PipeWire runs, the game talks to
// it directly, as later SDL releases do by themselves; where it offers no
// output (a PipeWire that only serves screen sharing beside PulseAudio), or
// the user named a driver in SDL_AUDIODRIVER, SDL chooses as before.

#include <filesystem>
#include <optional>

#include "platform/environment/environment.h"

namespace kubrano {

inline constexpr const char* PipeWireDriver = "pipewire";

// Where PipeWire's client library looks for the daemon: PIPEWIRE_REMOTE
// ("pipewire-0" unless set), in PIPEWIRE_RUNTIME_DIR, XDG_RUNTIME_DIR or
// USERPROFILE unless it is a full path. Nothing without a folder to look in.
std::optional<std::filesystem::path> PipeWireSocket(const EnvironmentLookup& environment);

// Whether to ask for SDL's PipeWire driver first: the user named no driver,
// and PipeWire's socket is there. Trying costs a few milliseconds where no
// daemon answers, so it is not tried where none listens.
bool PipeWireFirst(const EnvironmentLookup& environment);

}  // namespace kubrano
