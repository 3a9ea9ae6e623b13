#include "window/devices/sdl_subsystem.h"

#include <mutex>

#include "window/devices/sdl_library.h"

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

void StopSdlSubsystem(std::uint32_t flags) {
    const std::lock_guard lock(SdlTurn());
    if (const SdlFunctions* const sdl = LoadedSdl()) sdl->QuitSubSystem(flags);
}

void InSdlTurn(const std::function<void()>& work) {
    const std::lock_guard lock(SdlTurn());
    work();
}

}  // namespace kubrano
