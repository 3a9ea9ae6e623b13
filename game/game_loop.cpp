/*
 * Runs one game on a timer: each tick shows the state the tick before left, then applies input,
 * then gravity, then the speed-up. The rules functions change the shared state_ and are handed
 * services_, whose count of ended games is how the loop learns that a drop or a landing finished
 * the game. A tick can therefore stop or restart the very timer that is running it.
 */
#include "game/game_loop.h"

#include <QApplication>
#include <QLabel>

#include "game/speeds.h"
#include "rules/landing.h"
#include "rules/pieces.h"
#include "rules/steering.h"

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

std::unique_ptr<GameServices> RealServices(const GameState& state, FieldDrawing& drawing, CueSink& cues,
                                           GameTimer& timer, GameServices::Pause pause) {
    return std::make_unique<GameServices>(state, drawing, cues, timer, std::move(pause));
}

}  // namespace

// The initialisers lean on the declaration order: services_ and pacing_ take the timer, and in
// destruction pacing_ goes before it, clearing its callback while the timer still exists.
GameLoop::GameLoop(GameLoopParts parts, GameLoopSeams seams)
    : parts_(parts),
      pieces_(seams.pieces ? std::move(*seams.pieces) : PieceSource()),
      DXMainTimer([this] { TimerTick(); }, StoredInterval, std::move(seams.clock)),
      services_((seams.services ? seams.services : RealServices)(state_, parts.drawing, parts.cues,
                                                                 DXMainTimer, std::move(seams.pause))),
      pacing_(DXMainTimer, parts.drawing, state_) {}

void GameLoop::NewGame() {
    ResetGame(state_);
    DXMainTimer.SetInterval(NewGameInterval);
    DXMainTimer.SetEnabled(true);
    parts_.cues.PlayCue(CueStart);
    NeuerBlock(state_, pieces_);
    HauRein(state_, pieces_);
}

void GameLoop::DXMainTimerTimer() {
    const int endedBefore = services_->GamesEnded();
    services_->ZeichneFeld();
    ShowNumber(parts_.lines, state_.Lines);
    ShowNumber(parts_.score, state_.Score);

    parts_.input.Update();
    const InputStates held = parts_.input.States();
    if (held[StateLeft]) NachLinks(state_);
    if (held[StateRight]) NachRechts(state_);
    if (held[StateUp]) WithTimerStopped(DXMainTimer, [&] { RotateRechts(state_); });
    if (held[StateDown]) WithTimerStopped(DXMainTimer, [&] { RotateLinks(state_); });
    if (held[StateButton1]) {
        DXMainTimer.SetEnabled(false);
        const int ended = services_->GamesEnded();
        Runterdamit(state_, *services_, pieces_);
        if (services_->GamesEnded() == ended) DXMainTimer.SetEnabled(true);  // an ended game stays ended
    }

    // With a period of 3 this runs at counts 0, 3 and 6, and CheckBlock sees the piece before it
    // falls.
    if (state_.Ticks % GravityPeriod == 0) {
        CheckBlock(state_, *services_, pieces_);
        BlockRunter(state_);
    }

    ++state_.Ticks;
    if (state_.Ticks % SpeedUpPeriod == 0 && DXMainTimer.Interval() > SpeedUpBound)
        DXMainTimer.SetInterval(DXMainTimer.Interval() - SpeedUpStep);
    // The wrap comes after the speed-up test, so that test sees the unwrapped count.
    if (state_.Ticks == TicksWrap) state_.Ticks = 1;

    // The count was taken before anything ran, so an end in the drop or in CheckBlock is reported
    // once, after the tick's other work is done.
    if (services_->GamesEnded() != endedBefore && gameOver_) gameOver_();
}

void GameLoop::OnGameOver(std::function<void()> report) { gameOver_ = std::move(report); }

void GameLoop::TimerTick() {
    if (QApplication::activePopupWidget()) return;
    pacing_.RunTick([this] { DXMainTimerTimer(); });
}

}  // namespace kubrano
