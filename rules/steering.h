#pragma once
// Sideways moves and quarter turns of the falling cells.

#include "rules/game_state.h"

namespace kubrano {

bool DarfLinks(const GameState& state);
bool DarfRechts(const GameState& state);
void NachLinks(GameState& state);
void NachRechts(GameState& state);
void RotateRechts(GameState& state);  // clockwise as seen on screen
void RotateLinks(GameState& state);   // counter-clockwise

}  // namespace kubrano
