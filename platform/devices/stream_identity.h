#pragma once
// Who the game's sound stream belongs to, as desktops' sound settings show it:
// the program's name and icon, its desktop entry, what the stream carries and
// its role, by which volume is remembered per application.

#include <string>

#include "platform/environment/environment.h"

namespace kubrano {

inline constexpr const char* DesktopEntryId = "io.github.kubrano.Kubrano";  // also the icon's name
inline constexpr const char* StreamAppName = "Kubrano";
inline constexpr const char* StreamName = "Spielgeräusche";
inline constexpr const char* StreamRole = "game";

// PipeWire's stream properties (PIPEWIRE_PROPS) with the icon, the desktop
// entry and the role that PulseAudio's client library takes from the
// environment's PULSE_PROP_ variables.
std::string PipeWireProperties(const EnvironmentLookup& environment);

}  // namespace kubrano
