#pragma once
// What the rules need from the window, and nothing else.

namespace kubrano {

// The three sound cues, numbered as the program's built-in cue list.
enum Cue : int { CueSteineWeg = 0, CueOhoh = 1, CueStart = 2 };

class WindowServices {
public:
    virtual ~WindowServices() = default;

    virtual void ZeichneFeld() = 0;        // redraw board and preview
    virtual void DrawGameOver() = 0;       // draw and show the banner
    virtual void ClearBoardSurface() = 0;  // board back buffer to raw value 0
    virtual void PlayCue(Cue cue) = 0;     // start a cue, never wait
    virtual void StopTimer() = 0;          // game timer Enabled := false
    virtual void PauseHalfSecond() = 0;    // block the thread for 500 ms
};

}  // namespace kubrano
