#pragma once
// The main window FAnwendung: owns the game, its components and the menu.

#include <chrono>
#include <functional>
#include <optional>

#include <QLabel>
#include <QMainWindow>

#include "rules/game_state.h"
#include "rules/piece_source.h"
#include "rules/services.h"
#include "window/draw/draw_surface.h"
#include "window/draw/field_drawing.h"
#include "window/game_tick.h"
#include "window/input/input_sampler.h"
#include "window/joystick/joystick.h"
#include "window/sound/cue_player.h"
#include "window/timer/game_timer.h"

class QAction;
class QMenu;

namespace kubrano {

// What tests replace; the defaults are the real ones.
struct MainWindowSeams {
    std::optional<PieceSource> pieces;  // default: seeded from the clock by FormCreate
    TimerClock clock = SteadyTimerClock();
    VBlankWaiter vblank;  // default: the screen's vertical blank
    std::function<void()> halfSecondPause;
};

class TFAnwendung : public QMainWindow, private WindowServices {
public:
    explicit TFAnwendung(MainWindowSeams seams = {});
    ~TFAnwendung() override;

    // The splash window that "Splash" shows; created after this window.
    void SetSplash(QWidget* splash);

    // Menu commands.
    void MMNewClick();
    void MMPauseClick();
    void MMHilfeClick();
    void MMSplashClick();
    void MMCloseClick();

    // The timer's tick handler.
    void DXMainTimerTimer();

    // For tests and the program's own wiring.
    const GameState& State() const { return state_; }
    GameTimer& Timer() { return DXMainTimer; }
    InputSampler& Input() { return DXEingabe; }
    DrawSurface& BoardSurface() { return DXDraw1; }
    DrawSurface& PreviewSurface() { return DXDVorschau; }
    QLabel& ScoreLabel() { return lScore; }
    QLabel& LinesLabel() { return lLines; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void BuildContents();
    void BuildMenu();
    void ShowMessage(const QString& text);

    // WindowServices, for the rules.
    void ZeichneFeld() override;
    void DrawGameOver() override;
    void ClearBoardSurface() override;
    void PlayCue(int index) override;
    void StopTimer() override;
    void PauseHalfSecond() override;

    GameState state_;
    PieceSource pieces_;
    std::function<void()> halfSecondPause_;
    QWidget* splash_ = nullptr;

    // Components, created with the window in this order.
    CuePlayer DXSound1;  // the sound device with its cue list
    Joystick joystick_;
    GameTimer DXMainTimer;
    QWidget content_;  // the client area below the menu; parent of everything below
    QLabel Label1;
    QLabel lScore;
    QLabel Label2;
    QLabel lLines;
    DrawSurface DXDraw1;
    DrawSurface DXDVorschau;
    FieldDrawing drawing_;  // the three drawing services with the picture list DXImageList1
    InputSampler DXEingabe;
    TickParts tick_;  // what every tick works on: all of the above

    QMenu* MMDatei = nullptr;
    QAction* MMNew = nullptr;
    QAction* MMPause = nullptr;
    QAction* MMClose = nullptr;
    QMenu* MMHelp = nullptr;
    QAction* MMHilfe = nullptr;
    QAction* MMSplash = nullptr;
};

// Carriage returns as line breaks every widget style shows.
QString DisplayText(const char* stored);

}  // namespace kubrano
