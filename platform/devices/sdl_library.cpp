#include "platform/devices/sdl_library.h"

#include <dlfcn.h>

#include <atomic>
#include <optional>

namespace kubrano {
namespace {

// SDL 2's name on every Linux system.
constexpr const char* SdlName = "libSDL2-2.0.so.0";

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Given before any thread exists, read once SDL is loaded.
SdlConfiguration& Configuration() {
    static SdlConfiguration configure = nullptr;
    return configure;
}

std::optional<SdlFunctions> Open() {
    // Never closed: threads that SDL started may outlive every user of it.
    void* const library = dlopen(SdlName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    SdlFunctions functions;
#define KUBRANO_SDL_FIND(name) \
    if (!Find(library, "SDL_" #name, functions.name)) return std::nullopt;
    KUBRANO_SDL_FUNCTIONS(KUBRANO_SDL_FIND)
#undef KUBRANO_SDL_FIND
    if (const SdlConfiguration configure = Configuration()) configure(functions);
    return functions;
}

// Set once SDL is loaded, so that LoadedSdl() never has to load it.
std::atomic<const SdlFunctions*>& Loaded() {
    static std::atomic<const SdlFunctions*> loaded{nullptr};
    return loaded;
}

}  // namespace

void ConfigureSdlOnLoad(SdlConfiguration configure) { Configuration() = configure; }

const SdlFunctions* LoadSdl() {
    // The library is process-wide; so is what was found in it, loaded and published once.
    static const std::optional<SdlFunctions> functions = Open();
    static const SdlFunctions* const published = [] {
        const SdlFunctions* const found = functions ? &*functions : nullptr;
        Loaded().store(found, std::memory_order_release);
        return found;
    }();
    return published;
}

const SdlFunctions* LoadedSdl() { return Loaded().load(std::memory_order_acquire); }

}  // namespace kubrano
