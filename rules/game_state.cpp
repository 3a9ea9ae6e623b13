/*
 * Resets a GameState in place for a new game, hidden rows included.
 */
#include "rules/game_state.h"

namespace kubrano {

void ResetGame(GameState& state) {
    state.Feld.Fill(Leer);
    state.Vorschau.Fill(Leer);
    state.Lines = 0;
    state.Score = 0;
    state.Ticks = 3;
}

}  // namespace kubrano
