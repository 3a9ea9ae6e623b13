// Polling the first joystick through SDL2, without SDL's event queue.

#include "platform/joystick/joystick.h"

#include <atomic>

#include "platform/devices/sdl_library.h"
#include "platform/devices/sdl_subsystem.h"
#include "platform/devices/wakeup.h"

namespace kubrano {

namespace {

constexpr int ButtonCount = 32;
// How long the program's end waits for a start stuck in a device's open.
constexpr std::chrono::milliseconds Patience{300};

}  // namespace

struct Joystick::Link {
    std::atomic<bool> ready{false};
    const std::shared_ptr<Gate> startOver = std::make_shared<Gate>();
    Wakeup stop;
};

struct Joystick::Device {
    explicit Device(SDL_Joystick* handle) : handle(handle) {}
    ~Device() { LoadedSdl()->JoystickClose(handle); }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    SDL_Joystick* const handle;
};

Joystick::Joystick(const ThreadMaker& makeThread)
    : link_(std::make_shared<Link>()),
      starter_(
          [link = link_] {
              // Only our own subsystem: the sound starts and stops audio on its
              // own, so one failing cannot take the other with it.
              const bool started = StartSdlSubsystem(SDL_INIT_JOYSTICK);
              // We poll; joystick events would only pile up in a queue nobody reads.
              if (started) InSdlTurn([] { LoadedSdl()->JoystickEventState(SDL_IGNORE); });
              link->ready = started;
              link->startOver->Open();
              if (!started) return;
              link->stop.Wait();
              StopSdlSubsystem(SDL_INIT_JOYSTICK);
          },
          Patience, makeThread) {
    if (!starter_.Started()) link_->startOver->Open();  // no start to wait for
}

Joystick::~Joystick() {
    device_.reset();
    link_->stop.Signal();
}

bool Joystick::Ready() const { return link_->ready; }

std::shared_ptr<Gate> Joystick::StartOver() const { return link_->startOver; }

InputStates Joystick::Sample() {
    if (!Ready()) {
        return {};
    }
    // Ready: the starting thread has loaded SDL.
    const SdlFunctions& sdl = *LoadedSdl();
    sdl.JoystickUpdate();
    if (device_ && !sdl.JoystickGetAttached(device_->handle)) {
        device_.reset();
    }
    if (!device_ && sdl.NumJoysticks() > 0) {
        if (SDL_Joystick* const handle = sdl.JoystickOpen(0)) {
            device_ = std::make_unique<Device>(handle);
            // A fresh device reports its current position on the next update.
            sdl.JoystickUpdate();
        }
    }
    if (!device_) {
        return {};
    }

    SDL_Joystick* const handle = device_->handle;
    InputStates states;
    if (sdl.JoystickNumAxes(handle) > 0) {
        const int x = MapAxis(sdl.JoystickGetAxis(handle, 0));
        states.set(StateLeft, x < 0);
        states.set(StateRight, x > 0);
    }
    if (sdl.JoystickNumAxes(handle) > 1) {
        const int y = MapAxis(sdl.JoystickGetAxis(handle, 1));
        states.set(StateUp, y < 0);
        states.set(StateDown, y > 0);
    }
    const int buttons = sdl.JoystickNumButtons(handle);
    for (int i = 0; i < ButtonCount && i < buttons; ++i) {
        states.set(StateButton(i + 1), sdl.JoystickGetButton(handle, i) != 0);
    }
    return states;
}

}  // namespace kubrano
