#include "platform/devices/sdl_subsystem.h"

#include <mutex>

#include "platform/devices/sdl_library.h"

namespace kubrano {
namespace {

// SDL's own state is process-wide, so is the turn that guards it.
std::mutex& SdlTurn() {
    static std::mutex turn;
    return turn;
}

}  // namespace

bool StartSdlSubsystem(std::uint32_t flags) {
    const std::lock_guard lock(SdlTurn());
    const SdlFunctions* const sdl = LoadSdl();
    return sdl != nullptr && sdl->InitSubSystem(flags) == 0;
}

bool StartSdlAudioOn(const char* driver) {
    const std::lock_guard lock(SdlTurn());
    const SdlFunctions* const sdl = LoadSdl();
    // Refused when SDL_AUDIODRIVER is set: the user's choice stands.
    if (sdl == nullptr || sdl->SetHint(SDL_HINT_AUDIODRIVER, driver) == SDL_FALSE) return false;
    // The hint names that driver alone: SDL starts on it or not at all.
    const bool started = sdl->InitSubSystem(SDL_INIT_AUDIO) == 0;
    sdl->SetHint(SDL_HINT_AUDIODRIVER, "");
    return started;
}

void StopSdlSubsystem(std::uint32_t flags) {
    const std::lock_guard lock(SdlTurn());
    if (const SdlFunctions* const sdl = LoadedSdl()) sdl->QuitSubSystem(flags);
}

void InSdlTurn(const std::function<void()>& work) {
    const std::lock_guard lock(SdlTurn());
    work();
}

}  // namespace kubrano
