#pragma once
// The sound cues built into the program.

#include <cstdint>
#include <span>

namespace kubrano {

// The built-in sound cues as complete RIFF WAVE files, in the order of the
// list in CMakeLists.txt.
inline constexpr int SteineWegWave = 0;  // rows cleared
inline constexpr int OhohWave = 1;       // game over
inline constexpr int StartWave = 2;      // new game
inline constexpr int CueCount = 3;

// The bytes of cue `index`; empty for an index outside 0..CueCount-1.
std::span<const std::uint8_t> CueWave(int index);

}  // namespace kubrano
