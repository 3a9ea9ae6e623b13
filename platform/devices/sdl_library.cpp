#include "platform/devices/sdl_library.h"

#include <dlfcn.h>

#include <atomic>
#include <optional>

#include "platform/devices/quiet_alsa.h"
#include "platform/devices/stream_identity.h"

namespace kubrano {
namespace {

// SDL 2's name on every Linux system.
constexpr const char* SdlName = "libSDL2-2.0.so.0";

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The settings of the whole process, made before any thread has the functions.
void Configure(const SdlFunctions& sdl) {
    // SDL would otherwise take over SIGINT and SIGTERM from the program; with
    // override priority, so that no environment variable can bring that back.
    sdl.SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    // How the sound server names the game's stream; the user's SDL variables still win.
    sdl.SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, StreamAppName);
    sdl.SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, StreamName);
    sdl.SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, StreamRole);
    // SDL's own choice of driver, until a start asks for one (StartSdlAudioOn).
    // Made here so that the hint exists before any thread reads the list of
    // hints: a later change then touches only this hint's value, which only
    // the audio's start reads, in its turn. Fails, as it should, when the user
    // set SDL_AUDIODRIVER.
    sdl.SetHint(SDL_HINT_AUDIODRIVER, "");
    // ALSA comes with SDL; a missing sound card is not worth a word on stderr.
    QuietAlsaDiagnostics();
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
    Configure(functions);
    return functions;
}

// Set once SDL is loaded, so that LoadedSdl() never has to load it.
std::atomic<const SdlFunctions*>& Loaded() {
    static std::atomic<const SdlFunctions*> loaded{nullptr};
    return loaded;
}

}  // namespace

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
