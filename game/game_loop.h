#pragma once
// The game loop: the one game and the pieces it draws from, the services the
// rules call, and the game timer whose tick moves the game on, reading the
// input and showing the counters. The main window makes one over its
// widgets; the tests and the soak make their own.

#include <functional>
#include <memory>
#include <optional>

#include "game/frame_pacing.h"
#include "game/game_services.h"
#include "platform/sound/cue_sink.h"
#include "platform/timer/game_timer.h"
#include "rules/game_state.h"
#include "rules/piece_source.h"
#include "shell/draw/field_drawing.h"
#include "shell/input/input_sampler.h"

class QLabel;

namespace kubrano {

// The window's parts the loop works through; all outlive the loop.
struct GameLoopParts {
    FieldDrawing& drawing;  // board and preview
    CueSink& cues;          // the sound device
    InputSampler& input;    // keyboard and joystick
    QLabel& lines;          // lLines
    QLabel& score;          // lScore
};

// What tests replace; the defaults are the real ones.
struct GameLoopSeams {
    // The services the rules call, made over the loop's own game and timer.
    using MakeServices = std::function<std::unique_ptr<GameServices>(
        const GameState&, FieldDrawing&, CueSink&, GameTimer&, GameServices::Pause)>;

    std::optional<PieceSource> pieces;  // default: seeded from the clock
    TimerClock clock = SteadyTimerClock();
    GameServices::Pause pause = GameServices::SleepFor;  // the pause of a clearance
    MakeServices services;                               // default: GameServices itself
};

class GameLoop {
public:
    // The timer starts enabled at the stored interval, as it is stored.
    explicit GameLoop(GameLoopParts parts, GameLoopSeams seams = {});
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // "Neues Spiel": a fresh game at the first speed, the timer on, the Start
    // cue, a piece chosen into the preview and brought in.
    void NewGame();

    // One tick: draws, shows the counters, applies the sampled input, lets
    // the piece fall on every third tick and speeds the timer up every 420
    // ticks. The timer runs it unless a menu is pulled down, which holds the
    // game still until it closes.
    void DXMainTimerTimer();

    // Called at the end of the tick in which the rules ended a game.
    void OnGameOver(std::function<void()> report);

    GameState& State() { return state_; }
    const GameState& State() const { return state_; }
    PieceSource& Pieces() { return pieces_; }
    GameTimer& Timer() { return DXMainTimer; }
    GameServices& Services() { return *services_; }

private:
    void TimerTick();

    GameLoopParts parts_;
    GameState state_;
    PieceSource pieces_;
    // The timer's ticks call into the services: made first, they are in place
    // before the first tick, which only the event loop can run.
    GameTimer DXMainTimer;
    std::unique_ptr<GameServices> services_;
    FramePacing pacing_;
    std::function<void()> gameOver_;
};

}  // namespace kubrano
