/*
 * Ties the field drawing to the game timer for as long as the object lives.
 */
#include "game/frame_pacing.h"

namespace kubrano {

FramePacing::FramePacing(GameTimer& timer, FieldDrawing& drawing, const GameState& state)
    : timer_(timer), drawing_(drawing) {
    timer_.SetFirstWait([&drawing, &state](TimerTimePoint due) { return drawing.FirstShow(due, state); });
}

// The callback refers to the drawing and state, so it must go before they do.
FramePacing::~FramePacing() { timer_.SetFirstWait({}); }

void FramePacing::RunTick(const std::function<void()>& tick) {
    drawing_.CountWaitsFrom(timer_.TickStart());
    tick();
    drawing_.CountWaitsFrom(std::nullopt);
}

}  // namespace kubrano
