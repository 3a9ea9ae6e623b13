#pragma once
// Who the game's sound stream belongs to, as desktops' sound settings show it:
// the program's name and icon, its desktop entry, what the stream carries and
// its role, by which volume is remembered per application.

namespace kubrano {

inline constexpr const char* DesktopEntryId = "io.github.kubrano.Kubrano";  // also the icon's name
inline constexpr const char* StreamAppName = "Kubrano";
inline constexpr const char* StreamName = "Spielgeräusche";
inline constexpr const char* StreamRole = "game";

// Hands the icon, the desktop entry and the role to the sound servers' client
// libraries (PulseAudio's and PipeWire's) through their environment, leaving
// whatever the user set there. Call in main() before any thread exists: the
// environment is not thread-safe.
void ExportStreamIdentity();

}  // namespace kubrano
