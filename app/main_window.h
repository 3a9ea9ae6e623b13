#pragma once
// The main window FAnwendung: creates the game's parts, lays them out, builds
// the menu and runs its commands. The game loop runs on the window's parts.

#include <memory>
#include <optional>

#include <QLabel>
#include <QMainWindow>

#include "game/game_loop.h"
#include "platform/joystick/joystick.h"
#include "platform/sound/cue_player.h"
#include "platform/sound/cue_sink.h"
#include "rules/piece_source.h"
#include "shell/draw/draw_surface.h"
#include "shell/draw/field_drawing.h"
#include "shell/input/input_sampler.h"

class QAction;
class QMenu;

namespace kubrano {

// What tests replace; the defaults are the real ones.
struct MainWindowSeams {
    std::optional<PieceSource> pieces;  // default: seeded from the clock
    TimerClock clock = SteadyTimerClock();
    VBlankWaiter vblank;                                 // default: the screen's vertical blank
    GameServices::Pause pause = GameServices::SleepFor;  // the pause of a clearance
    std::unique_ptr<CueSink> sound;                      // default: the sound device
    InputSampler::JoystickSource joystick;               // default: the first joystick
    ThreadMaker deviceThreads = MakeSystemThread;        // the sound's and the joystick's
};

class TFAnwendung : public QMainWindow {
public:
    explicit TFAnwendung(MainWindowSeams seams = {});
    ~TFAnwendung() override;

    // The splash window that "Splash" shows; created after this window.
    void SetSplash(QWidget* splash);

    // The client area, in Qt's pixels, inside a frame of device pixels (none
    // where the compositor draws it and does not tell): see size_rule.h.
    QSize ClientSizeFor(const std::optional<QMargins>& frame) const;

    // Menu commands.
    void MMNewClick();
    void MMPauseClick();
    void MMHilfeClick();
    void MMSplashClick();
    void MMCloseClick();

    // For tests.
    const GameState& State() const { return game_.State(); }
    GameTimer& Timer() { return game_.Timer(); }
    DrawSurface& BoardSurface() { return DXDraw1; }
    DrawSurface& PreviewSurface() { return DXDVorschau; }
    QLabel& ScoreLabel() { return lScore; }
    QLabel& LinesLabel() { return lLines; }
    const InputSampler& Input() const { return DXEingabe; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void StartDevicesSoon();
    void StartDevices();
    void BuildContents();
    void BuildMenu();
    void ShowMessage(const QString& text);

    QWidget* splash_ = nullptr;

    // Components, created with the window in this order.
    CuePlayer* player_ = nullptr;         // DXSound1 where no test stands in for it; set while making it
    std::unique_ptr<CueSink> DXSound1;    // the sound device with its cue list
    bool ownJoystick_ = false;            // no test stands in for the joystick
    ThreadMaker deviceThreads_;           // how the devices make their threads
    std::unique_ptr<Joystick> joystick_;  // made when the devices start
    bool devicesDue_ = false;             // their start is queued or done
    QWidget content_;                     // the client area below the menu; parent of everything below
    QLabel Label1;
    QLabel lScore;
    QLabel Label2;
    QLabel lLines;
    DrawSurface DXDraw1;
    DrawSurface DXDVorschau;
    FieldDrawing drawing_;  // the drawing services with the picture list DXImageList1
    InputSampler DXEingabe;
    GameLoop game_;  // GameState with the timer DXMainTimer, over the parts above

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
