#include "platform/devices/quiet_alsa.h"

#include <dlfcn.h>

namespace kubrano {
namespace {

// ALSA's handler type: file, line, function, error number, then a printf format.
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void Ignore(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaDiagnostics() {
    // Only an ALSA that is already in the process: the game does not load it itself.
    void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (alsa == nullptr) return;
    if (const auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(Ignore);
    dlclose(alsa);  // drops only the reference taken here; SDL keeps ALSA loaded
}

}  // namespace kubrano
