#pragma once
// The game's input: keyboard and joystick reduced to the 36 input states.

#include <functional>

#include "rules/input_state.h"
#include "shell/input/key_tracker.h"

class QWidget;

namespace kubrano {

// Samples the keyboard (through the bindings) and an optional joystick
// source. Nothing is read while the main window is not the active window.
class InputSampler {
public:
    using JoystickSource = std::function<InputStates()>;

    explicit InputSampler(QWidget& mainWindow, JoystickSource joystick = {});

    // Takes one fresh sample of all devices and keeps it.
    void Update();
    // The last sample: the states whose keys were down, or which the
    // joystick reported, at the last Update.
    InputStates States() const;

private:
    KeyTracker keys_;
    JoystickSource joystick_;
    InputStates states_;
};

}  // namespace kubrano
