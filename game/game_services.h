#pragma once
// The services the rules call, over the field drawing, the cues and the game timer.

#include <chrono>
#include <functional>

#include "platform/sound/cue_sink.h"
#include "platform/timer/game_timer.h"
#include "rules/game_state.h"
#include "rules/services.h"
#include "shell/draw/field_drawing.h"

namespace kubrano {

class GameServices : public WindowServices {
public:
    using Pause = std::function<void(std::chrono::milliseconds)>;

    // All parts belong to the caller and must outlive this object.
    GameServices(const GameState& state, FieldDrawing& drawing, CueSink& cues, GameTimer& timer,
                 Pause pause = SleepFor);

    void ZeichneFeld() override;
    void DrawGameOver() override;
    void ClearBoardSurface() override;
    void PlayCue(Cue cue) override;
    void StopTimer() override;
    void PauseHalfSecond() override;

    // How many times the rules have ended a game: the end of a game is the
    // timer stopped by the landing check, which nothing else tells apart.
    int GamesEnded() const;

    // Blocks the thread.
    static void SleepFor(std::chrono::milliseconds duration);

private:
    const GameState& state_;
    FieldDrawing& drawing_;
    CueSink& cues_;
    GameTimer& timer_;
    Pause pause_;
    int gamesEnded_ = 0;
};

}  // namespace kubrano
