/*
 * Passes the rules' calls on to the drawing, the cue sink and the timer, and counts the timer
 * stops so that the tick can tell an ended game from a pause of its own.
 */
#include "game/game_services.h"

#include <thread>
#include <utility>

namespace kubrano {

GameServices::GameServices(const GameState& state, FieldDrawing& drawing, CueSink& cues, GameTimer& timer,
                           Pause pause)
    : state_(state), drawing_(drawing), cues_(cues), timer_(timer), pause_(std::move(pause)) {}

void GameServices::ZeichneFeld() { drawing_.ZeichneFeld(state_); }
void GameServices::DrawGameOver() { drawing_.DrawGameOver(); }
void GameServices::ClearBoardSurface() { drawing_.ClearBoardSurface(); }
void GameServices::PlayCue(Cue cue) { cues_.PlayCue(cue); }

// Only stops made through here count. The tick switches the timer off directly around its own
// actions, which leaves the count alone.
void GameServices::StopTimer() {
    timer_.SetEnabled(false);
    ++gamesEnded_;
}

void GameServices::PauseHalfSecond() { pause_(std::chrono::milliseconds{500}); }

int GameServices::GamesEnded() const { return gamesEnded_; }

void GameServices::SleepFor(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace kubrano
