#pragma once
// SDL, loaded when a device thread first needs it rather than with the
// program: SDL brings some thirty sound, input and display libraries with it,
// and mapping them all held up the window's first frame.

#include <SDL.h>

namespace kubrano {

// The SDL functions the game calls, by their names without the prefix.
// clang-format off
#define KUBRANO_SDL_FUNCTIONS(X)                                                                  \
    X(InitSubSystem) X(QuitSubSystem) X(SetHint) X(SetHintWithPriority) X(TLSCleanup)             \
    X(RWFromConstMem) X(LoadWAV_RW) X(FreeWAV) X(BuildAudioCVT) X(ConvertAudio)                  \
    X(OpenAudioDevice) X(PauseAudioDevice) X(CloseAudioDevice) X(GetCurrentAudioDriver)           \
    X(GetNumAudioDevices) X(GetAudioDeviceStatus) X(SetThreadPriority)                            \
    X(NumJoysticks) X(JoystickOpen) X(JoystickClose) X(JoystickUpdate) X(JoystickEventState)      \
    X(JoystickGetAttached) X(JoystickNumAxes) X(JoystickGetAxis) X(JoystickNumButtons)            \
    X(JoystickGetButton)
// clang-format on

struct SdlFunctions {
#define KUBRANO_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
    KUBRANO_SDL_FUNCTIONS(KUBRANO_SDL_MEMBER)
#undef KUBRANO_SDL_MEMBER
};

// What is made in SDL, and around it, once it is loaded: the process's
// settings (process_settings.h) give it, once, before any thread can load SDL.
using SdlConfiguration = void (*)(const SdlFunctions& sdl);
void ConfigureSdlOnLoad(SdlConfiguration configure);

// Loads SDL on the first call, from any thread, and keeps it to the end of the
// process. Null when it cannot be loaded: the game then plays without sound
// and joystick, and says nothing.
//
// The configuration runs once, before any caller gets the functions: SDL
// reads its hints from any thread without a lock, so nothing may change them
// once a device thread runs. The one exception is the audio driver's hint,
// whose value only the audio's start reads and changes, in its turn
// (StartSdlAudioOn).
const SdlFunctions* LoadSdl();

// The functions if SDL has been loaded; never loads it.
const SdlFunctions* LoadedSdl();

}  // namespace kubrano
