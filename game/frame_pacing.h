#pragma once
// Frame pacing: when a tick's picture first reaches the screen, and from when
// its vertical-blank waits count.
//
// A tick's first act is its redraw, which shows nothing before the next
// vertical blank. So the game timer wakes the loop at that blank, once,
// instead of at the tick's due time and again at the blank; and the redraw
// counts its waits from the tick's due time, as if the thread had woken then
// and waited.

#include <functional>

#include "platform/timer/game_timer.h"
#include "rules/game_state.h"
#include "shell/draw/field_drawing.h"

namespace kubrano {

class FramePacing {
public:
    // Gives `timer` its first wait: the first blank at which a redraw of
    // `state` by `drawing` shows anything. All three outlive this object.
    FramePacing(GameTimer& timer, FieldDrawing& drawing, const GameState& state);
    // Takes the first wait back from the timer.
    ~FramePacing();
    FramePacing(const FramePacing&) = delete;
    FramePacing& operator=(const FramePacing&) = delete;

    // Runs a tick of the timer: its redraw counts its waits from the tick's start.
    void RunTick(const std::function<void()>& tick);

private:
    GameTimer& timer_;
    FieldDrawing& drawing_;
};

}  // namespace kubrano
