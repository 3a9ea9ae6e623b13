#pragma once
// What play can never produce, checked by the soak test and the fuzzer.
// Each check returns an empty string when the state is sound, else what is wrong.

#include <string>

#include "rules/game_state.h"

namespace kubrano::test {

// Cell values 0..3, no crossed cell left behind, no fixed cell in a hidden
// row, and exactly four falling cells while the game runs.
std::string BoardFault(const GameState& state, bool running);

// Lines grow by 0..4 and Score by exactly 100 per landing plus the clearing
// score, or neither moves.
std::string CounterFault(const GameState& before, const GameState& after);

}  // namespace kubrano::test
