#pragma once
// Crossing out, removing and scoring full rows.

#include "rules/game_state.h"
#include "rules/services.h"

namespace kubrano {

void KillLines(GameState& state, WindowServices& window);
void RunterSetzen(GameState& state, WindowServices& window);

// Points for n rows cleared at once.
constexpr int ClearScore(int n) { return 800 * n * n; }

}  // namespace kubrano
