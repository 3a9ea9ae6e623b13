#include "window/display/window_frames.h"

#include <cstdlib>

namespace kubrano {

bool LeaveFramesToCompositor(bool compositorDrawsFrames, const EnvironmentLookup& environment) {
    if (!compositorDrawsFrames) return false;
    // Turning frames off or on, a frame plug-in, a buffer integration: each a choice of the user's.
    for (const char* name : {"QT_WAYLAND_DISABLE_WINDOWDECORATION", "QT_WAYLAND_DECORATION",
                             "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"})
        if (environment(name)) return false;
    return true;
}

void ApplyFrameChoice(bool compositorDrawsFrames) {
    if (LeaveFramesToCompositor(compositorDrawsFrames, ProcessEnvironment))
        setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1", 0);
}

}  // namespace kubrano
