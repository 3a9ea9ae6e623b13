#pragma once
// Window services that only record what the rules asked for, in order.

#include <string>
#include <vector>

#include "rules/piece_source.h"
#include "rules/services.h"

namespace kubrano::test {

class FakeWindow : public WindowServices {
public:
    std::vector<std::string> calls;
    bool timerRunning = true;

    void ZeichneFeld() override { calls.push_back("draw"); }
    void DrawGameOver() override { calls.push_back("banner"); }
    void ClearBoardSurface() override { calls.push_back("clear"); }
    void PlayCue(Cue cue) override { calls.push_back("cue" + std::to_string(cue)); }
    void StopTimer() override {
        calls.push_back("stop");
        timerRunning = false;
    }
    void PauseHalfSecond() override { calls.push_back("pause"); }
};

// Only notices that the timer was stopped: for long runs where a call log would grow without bound.
class QuietWindow : public WindowServices {
public:
    bool timerRunning = true;

    void ZeichneFeld() override {}
    void DrawGameOver() override {}
    void ClearBoardSurface() override {}
    void PlayCue(Cue) override {}
    void StopTimer() override { timerRunning = false; }
    void PauseHalfSecond() override {}
};

// Always the same piece type (1..7).
inline PieceSource Always(int type) {
    return PieceSource([type] { return type - 1; });
}

}  // namespace kubrano::test
