#pragma once

#include <cstdint>
#include <span>

namespace kubrano {

// The built-in sound cues as complete RIFF WAVE files:
// 0 "SteineWeg" (rows cleared), 1 "Ohoh" (game over), 2 "Start" (new game).
inline constexpr int CueCount = 3;

// The bytes of cue `index`; empty for an index outside 0..CueCount-1.
std::span<const std::uint8_t> CueWave(int index);

}  // namespace kubrano
