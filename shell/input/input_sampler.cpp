#include "shell/input/input_sampler.h"

#include <utility>

#include "shell/input/key_bindings.h"

namespace kubrano {

InputSampler::InputSampler(QWidget& mainWindow, JoystickSource joystick)
    : keys_(mainWindow), joystick_(std::move(joystick)) {}

void InputSampler::Update() {
    if (!keys_.MainWindowActive()) {
        // Keys let go in another window must not come back held.
        keys_.ReleaseAll();
        states_.reset();
        return;
    }
    InputStates sample = StatesOfKeys(keys_.Down());
    if (joystick_) {
        sample |= joystick_();
    }
    states_ = sample;
}

InputStates InputSampler::States() const { return states_; }

}  // namespace kubrano
