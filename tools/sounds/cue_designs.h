/*
 * Gives three sound cues their format, fixed sample count and generating function; count over rate
 * is the duration, so 7398 samples at 11025 per second last about 0.67 s.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "tools/sounds/wave_file.h"

namespace kubrano::sounds {

// Each design returns exactly its cue's samples, in [-1, 1].
inline constexpr PcmFormat SteineWegFormat{11025, 16};
inline constexpr std::size_t SteineWegSamples = 7398;
std::vector<double> MakeSteineWeg();

inline constexpr PcmFormat OhohFormat{11025, 8};
inline constexpr std::size_t OhohSamples = 36982;
std::vector<double> MakeOhoh();

inline constexpr PcmFormat StartFormat{8000, 8};
inline constexpr std::size_t StartSamples = 16922;
std::vector<double> MakeStart();

}  // namespace kubrano::sounds
