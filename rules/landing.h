#pragma once
// Gravity, landing, game over and the drop.

#include "rules/game_state.h"
#include "rules/piece_source.h"
#include "rules/services.h"

namespace kubrano {

// CheckBlock's answer for the last falling cell it examined.
inline constexpr int StillFalling = 1;
inline constexpr int Rested = 0;          // came to rest, or the game ended
inline constexpr int NothingFalling = 2;  // no falling cell in rows 0..20

void BlockRunter(GameState& state);
int CheckBlock(GameState& state, WindowServices& window, PieceSource& pieces);
void BlockFest(GameState& state);
void Runterdamit(GameState& state, WindowServices& window, PieceSource& pieces);

}  // namespace kubrano
