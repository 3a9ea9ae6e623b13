#include "game_tick.h"

#include "rules/landing.h"
#include "rules/steering.h"
#include "window/timer/game_timer.h"

namespace kubrano {
namespace {

// Passes every service on and notes whether the game ended meanwhile.
class EndWatch : public WindowServices {
public:
    explicit EndWatch(WindowServices& inner) : inner_(inner) {}
    bool ended = false;

    void ZeichneFeld() override { inner_.ZeichneFeld(); }
    void DrawGameOver() override { inner_.DrawGameOver(); }
    void ClearBoardSurface() override { inner_.ClearBoardSurface(); }
    void PlayCue(int index) override { inner_.PlayCue(index); }
    void StopTimer() override {
        ended = true;
        inner_.StopTimer();
    }
    void PauseHalfSecond() override { inner_.PauseHalfSecond(); }

private:
    WindowServices& inner_;
};

// Turns and the drop stop the timer around themselves, so the next tick
// comes a full interval after they finished.
template <typename Action>
void WithTimerStopped(GameTimer& timer, Action action) {
    timer.SetEnabled(false);
    action();
    timer.SetEnabled(true);
}

}  // namespace

void DXMainTimerTimer(TickParts& parts) {
    GameState& state = parts.state;

    parts.window.ZeichneFeld();
    parts.showCounters(state.Lines, state.Score);

    const InputStates input = parts.sampleInput();
    if (input[StateLeft]) NachLinks(state);
    if (input[StateRight]) NachRechts(state);
    if (input[StateUp]) WithTimerStopped(parts.timer, [&] { RotateRechts(state); });
    if (input[StateDown]) WithTimerStopped(parts.timer, [&] { RotateLinks(state); });
    if (input[StateButton1]) {
        parts.timer.SetEnabled(false);
        EndWatch watch(parts.window);
        Runterdamit(state, watch, parts.pieces);
        if (!watch.ended) parts.timer.SetEnabled(true);  // an ended game stays ended
    }

    if (state.Ticks % GravityPeriod == 0) {
        CheckBlock(state, parts.window, parts.pieces);
        BlockRunter(state);
    }

    ++state.Ticks;
    if (state.Ticks % SpeedUpPeriod == 0 && parts.timer.Interval() > SpeedUpBound)
        parts.timer.SetInterval(parts.timer.Interval() - SpeedUpStep);
    if (state.Ticks == TicksWrap) state.Ticks = 1;
}

}  // namespace kubrano
