#pragma once
// The keys of each input state, and the states a set of held keys sets.

#include <array>

#include "rules/input_state.h"
#include "shell/input/virtual_keys.h"

namespace kubrano {

// Three slots per state, each a virtual-key code 1..255 or 0 for no key.
using KeySlots = std::array<int, 3>;
using KeyBindings = std::array<KeySlots, InputStateCount>;

// The fixed bindings of the game.
const KeyBindings& KeyboardAssigns();

// A state is set when any of its slots names a key that is down.
InputStates StatesOfKeys(const VirtualKeys& down, const KeyBindings& bindings = KeyboardAssigns());

}  // namespace kubrano
