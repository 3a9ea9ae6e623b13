#pragma once
// One of SDL's virtual joysticks, plugged in and driven by a test in-process.

#include <SDL.h>

#include <cstdint>

namespace kubrano {

inline constexpr int AxisX = 0;
inline constexpr int AxisY = 1;
inline constexpr int AxisZ = 2;
inline constexpr std::int16_t AxisMin = -32768;
inline constexpr std::int16_t AxisMax = 32767;

// Three axes (X, Y, Z), 32 buttons, one hat. Needs SDL's joystick subsystem
// running for as long as it is plugged in.
class VirtualPad {
public:
    VirtualPad() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 32, 1);
        if (index >= 0) {
            handle_ = SDL_JoystickOpen(index);
        }
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Ok() const { return handle_ != nullptr; }
    void Axis(int axis, std::int16_t value) { SDL_JoystickSetVirtualAxis(handle_, axis, value); }
    void Button(int button, bool down) { SDL_JoystickSetVirtualButton(handle_, button, down ? 1 : 0); }
    void Hat(Uint8 value) { SDL_JoystickSetVirtualHat(handle_, 0, value); }

    void Unplug() {
        if (handle_ == nullptr) {
            return;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(handle_);
        SDL_JoystickClose(handle_);
        handle_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
                return;
            }
        }
    }

private:
    SDL_Joystick* handle_ = nullptr;
};

}  // namespace kubrano
