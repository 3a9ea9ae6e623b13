/*
 * Installs an empty error handler in the ALSA library, in builds that have it.
 */
#include "window/sound/quiet_alsa.h"

#ifdef KUBRANO_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace kubrano {

#ifdef KUBRANO_HAVE_ALSA
namespace {

// A null handler would bring back ALSA's own printing, so silence takes a real function.
void Ignore(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaDiagnostics() { snd_lib_error_set_handler(Ignore); }
#else
void QuietAlsaDiagnostics() {}
#endif

}  // namespace kubrano
