#pragma once
// The 36 input states: four directions and 32 buttons, numbered as their bits.

#include <bitset>

namespace kubrano {

enum InputState : int {
    StateUp = 0,
    StateDown = 1,
    StateLeft = 2,
    StateRight = 3,
    StateButton1 = 4,  // button n is state n + 3
    StateButton32 = 35,
};

inline constexpr int InputStateCount = 36;
using InputStates = std::bitset<InputStateCount>;

constexpr InputState StateButton(int n) { return static_cast<InputState>(n + 3); }

}  // namespace kubrano
