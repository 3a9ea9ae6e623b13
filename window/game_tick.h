#pragma once
// One tick of the game timer: the game's main loop, one step at a time.

#include <functional>

#include "rules/game_state.h"
#include "rules/piece_source.h"
#include "rules/services.h"
#include "window/input_state.h"

namespace kubrano {

class GameTimer;

// What the tick works on besides the game state; all owned by the main window.
struct TickParts {
    GameState& state;
    WindowServices& window;
    PieceSource& pieces;
    GameTimer& timer;
    std::function<InputStates()> sampleInput;                // Update, then States
    std::function<void(int lines, int score)> showCounters;  // the two labels
};

// Draws, shows the counters, applies the sampled input, lets the piece fall on
// every third tick and speeds the timer up every 420 ticks.
void DXMainTimerTimer(TickParts& parts);

inline constexpr int GravityPeriod = 3;
inline constexpr int SpeedUpPeriod = 420;
inline constexpr int SpeedUpStep = 4;
inline constexpr int SpeedUpBound = 13;
inline constexpr int TicksWrap = 100000;

}  // namespace kubrano
