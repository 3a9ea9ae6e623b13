#pragma once
// Stand-ins for the game's devices and a window for the keyboard to belong to.

#include <memory>
#include <string>
#include <vector>

#include <QTest>
#include <QWidget>

#include "game/game_loop.h"
#include "game/game_services.h"
#include "platform/sound/cue_sink.h"

namespace kubrano::test {

// Keeps every cue started and the last mute.
class RecordingCues : public CueSink {
public:
    std::vector<Cue> played;
    bool muted = false;

    void PlayCue(Cue cue) override { played.push_back(cue); }
    void SetMuted(bool on) override { muted = on; }
};

// The real services, also writing down what the rules asked for, in order.
class RecordingServices : public GameServices {
public:
    using GameServices::GameServices;
    std::vector<std::string> calls;

    void ZeichneFeld() override {
        calls.push_back("draw");
        GameServices::ZeichneFeld();
    }
    void DrawGameOver() override {
        calls.push_back("banner");
        GameServices::DrawGameOver();
    }
    void ClearBoardSurface() override {
        calls.push_back("clear");
        GameServices::ClearBoardSurface();
    }
    void PlayCue(Cue cue) override {
        calls.push_back("cue" + std::to_string(cue));
        GameServices::PlayCue(cue);
    }
    void StopTimer() override {
        calls.push_back("stop");
        GameServices::StopTimer();
    }
    void PauseHalfSecond() override {
        calls.push_back("pause");
        GameServices::PauseHalfSecond();
    }
};

// Makes a game loop's services recording ones, and says where they are.
inline GameLoopSeams::MakeServices Recording(RecordingServices*& made) {
    return [&made](const GameState& state, FieldDrawing& drawing, CueSink& cues, GameTimer& timer,
                   GameServices::Pause pause) {
        auto services = std::make_unique<RecordingServices>(state, drawing, cues, timer, std::move(pause));
        made = services.get();
        return services;
    };
}

// A shown, active top-level window: input is read only while the main window is active.
inline void Activate(QWidget& window) {
    window.resize(100, 100);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

}  // namespace kubrano::test
