#include "window/devices/stream_identity.h"

#include <cstdlib>

namespace kubrano {

void ExportStreamIdentity() {
    // SDL's hints name the program and the stream; its PulseAudio output
    // passes on no icon, id or role. PulseAudio's client library, which
    // pipewire-pulse's clients use too, adds these to every stream.
    constexpr int keepTheUsers = 0;
    setenv("PULSE_PROP_application.icon_name", DesktopEntryId, keepTheUsers);
    setenv("PULSE_PROP_application.id", DesktopEntryId, keepTheUsers);
    setenv("PULSE_PROP_media.role", StreamRole, keepTheUsers);
}

}  // namespace kubrano
