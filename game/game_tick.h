#pragma once
// One tick of the game timer: the game's main loop, one step at a time.

#include "rules/game_state.h"
#include "rules/piece_source.h"
#include "game/game_services.h"
#include "shell/input/input_sampler.h"
#include "platform/timer/game_timer.h"

class QLabel;

namespace kubrano {

// Draws, shows the counters, applies the sampled input, lets the piece fall on
// every third tick and speeds the timer up every 420 ticks.
void DXMainTimerTimer(GameState& state, PieceSource& pieces, GameServices& services, GameTimer& timer,
                      InputSampler& input, QLabel& lLines, QLabel& lScore);

// What the game timer runs: a tick, unless a menu is pulled down, which holds
// the game still until it closes. Every part must outlive the timer.
GameTimer::Handler TickHandler(GameState& state, PieceSource& pieces, GameServices& services,
                               GameTimer& timer, InputSampler& input, QLabel& lLines, QLabel& lScore);

}  // namespace kubrano
