/*
 * Runs one step of the game per timer tick: it draws the state the previous tick left, applies the
 * held inputs, then on some ticks checks the landing and lets the piece fall. The services hold
 * the same timer and may stop it in the middle of a tick, so the drop compares their count of
 * ended games before it starts the timer again.
 */
#include "game/game_tick.h"

#include <QApplication>
#include <QLabel>

#include "rules/landing.h"
#include "rules/steering.h"
#include "game/speeds.h"

namespace kubrano {
namespace {

// Plain decimal, left-aligned at the label's place; an unchanged number costs nothing.
void ShowNumber(QLabel& label, int value) {
    const QString text = QString::number(value);
    if (label.text() == text) return;
    label.setText(text);
    label.adjustSize();
}

// Turns and the drop stop the timer around themselves, so the next tick
// comes a full interval after they finished.
template <typename Action>
void WithTimerStopped(GameTimer& timer, Action action) {
    timer.SetEnabled(false);
    action();
    timer.SetEnabled(true);
}

}  // namespace

void DXMainTimerTimer(GameState& state, PieceSource& pieces, GameServices& services, GameTimer& timer,
                      InputSampler& input, QLabel& lLines, QLabel& lScore) {
    services.ZeichneFeld();
    ShowNumber(lLines, state.Lines);
    ShowNumber(lScore, state.Score);

    input.Update();
    const InputStates held = input.States();
    if (held[StateLeft]) NachLinks(state);
    if (held[StateRight]) NachRechts(state);
    if (held[StateUp]) WithTimerStopped(timer, [&] { RotateRechts(state); });
    if (held[StateDown]) WithTimerStopped(timer, [&] { RotateLinks(state); });
    if (held[StateButton1]) {
        timer.SetEnabled(false);
        const int ended = services.GamesEnded();
        Runterdamit(state, services, pieces);
        if (services.GamesEnded() == ended) timer.SetEnabled(true);  // an ended game stays ended
    }

    // Tested before the count goes up, so it holds at counts 0, 3, 6 and so on.
    if (state.Ticks % GravityPeriod == 0) {
        CheckBlock(state, services, pieces);
        BlockRunter(state);
    }

    ++state.Ticks;
    // From 60 ms the interval goes 56, 52 and so on to 16; as 16 is above 13, one more step gives
    // 12, where it stays.
    if (state.Ticks % SpeedUpPeriod == 0 && timer.Interval() > SpeedUpBound)
        timer.SetInterval(timer.Interval() - SpeedUpStep);
    // Back to 1 keeps the rhythm: gravity ran at 99999 and runs next at 3, three ticks later. From
    // 0 it would run on two ticks in a row.
    if (state.Ticks == TicksWrap) state.Ticks = 1;
}

GameTimer::Handler TickHandler(GameState& state, PieceSource& pieces, GameServices& services,
                               GameTimer& timer, InputSampler& input, QLabel& lLines, QLabel& lScore) {
    return [&state, &pieces, &services, &timer, &input, &lLines, &lScore] {
        if (QApplication::activePopupWidget()) return;
        DXMainTimerTimer(state, pieces, services, timer, input, lLines, lScore);
    };
}

}  // namespace kubrano
