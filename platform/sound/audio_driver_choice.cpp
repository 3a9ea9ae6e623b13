/*
 * Works out from the environment where PipeWire's socket would be and, unless a driver is named,
 * looks for it on disk.
 */
#include "platform/sound/audio_driver_choice.h"

#include <system_error>

namespace kubrano {
namespace fs = std::filesystem;

namespace {

std::optional<std::string> NonEmpty(const EnvironmentLookup& environment, const char* name) {
    auto value = environment(name);
    if (value && value->empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<fs::path> PipeWireSocket(const EnvironmentLookup& environment) {
    const fs::path remote = NonEmpty(environment, "PIPEWIRE_REMOTE").value_or("pipewire-0");
    if (remote.is_absolute()) return remote;
    // The first variable that is set wins: with only XDG_RUNTIME_DIR=/run/user/1000 the result is
    // /run/user/1000/pipewire-0.
    for (const char* folder : {"PIPEWIRE_RUNTIME_DIR", "XDG_RUNTIME_DIR", "USERPROFILE"})
        if (const auto runtime = environment(folder)) return fs::path(*runtime) / remote;
    return std::nullopt;
}

bool PipeWireFirst(const EnvironmentLookup& environment) {
    // SDL takes an empty SDL_AUDIODRIVER as none.
    if (NonEmpty(environment, "SDL_AUDIODRIVER")) return false;
    const auto socket = PipeWireSocket(environment);
    std::error_code error;
    // The error code keeps is_socket from throwing; a failed lookup counts as no socket.
    return socket && fs::is_socket(*socket, error);
}

}  // namespace kubrano
