#pragma once
// The first attached joystick, read through SDL2 and reduced to input states.
//
// Sample() reads the joystick whenever it is called; keeping it quiet while
// the main window is not the active window is the caller's job: the input
// component calls Sample() only then and uses an empty sample otherwise.

#include <cstdint>
#include <memory>

#include "platform/devices/gate.h"
#include "platform/devices/leavable_thread.h"
#include "rules/input_state.h"

namespace kubrano {

class Joystick {
public:
    // Starts SDL's joystick subsystem on a thread of its own, made by
    // `makeThread`, since opening a device may block. Until it runs, or if it
    // or its thread cannot start, every sample is empty; there is no message.
    explicit Joystick(const ThreadMaker& makeThread = MakeSystemThread);
    // Stops the subsystem, waiting only a moment if its start hangs.
    ~Joystick();
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    // Polls once: picks up a joystick plugged in since the last call, drops
    // one pulled out, and returns the states of the first attached joystick:
    // X axis left/right, Y axis up (forward) / down (back), buttons 1..32.
    // Z axis and hats set nothing. Empty when no joystick is attached.
    InputStates Sample();

    // Whether the subsystem has started and samples read the joystick.
    bool Ready() const;

    // Opens once the start is over, whether the subsystem runs or not (or
    // its thread could not be made), for another device thread to wait at:
    // SDL's starts take turns, and after its own the joystick needs no turn
    // until it stops. While a device's open hangs it stays shut, and holds up
    // whoever waits at it.
    std::shared_ptr<Gate> StartOver() const;

    // Maps a raw SDL axis value to -1000..1000: 0 up to half way from the
    // centre to either end, then linear to ±1000 at the ends. Any position
    // past half way reads at least ±1.
    static int MapAxis(std::int16_t raw);

private:
    struct Device;  // the open SDL joystick
    struct Link;    // what the window thread shares with the starting thread

    std::unique_ptr<Device> device_;
    std::shared_ptr<Link> link_;
    LeavableThread starter_;  // last: goes first, after the destructor has told it to stop
};

}  // namespace kubrano
