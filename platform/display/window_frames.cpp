#include "platform/display/window_frames.h"

namespace kubrano {
namespace {

// Turning frames off or on, a frame plug-in, a buffer integration, a shell: each a choice of the user's.
bool UserChoseWaylandFrames(const EnvironmentLookup& environment) {
    for (const char* name : {"QT_WAYLAND_DISABLE_WINDOWDECORATION", "QT_WAYLAND_DECORATION",
                             "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "QT_WAYLAND_SHELL_INTEGRATION"})
        if (environment(name)) return true;
    return false;
}

}  // namespace

FrameRoute ChooseFrameRoute(DisplayKind reached, const CompositorTraits& compositor,
                            const EnvironmentLookup& environment, const std::function<bool()>& x11Reachable) {
    if (reached != DisplayKind::Wayland || UserChoseWaylandFrames(environment))
        return FrameRoute::AsQtChooses;
    if (compositor.drawsFrames) return FrameRoute::CompositorFrames;
    // Sharp at the screen's density, in Qt's frames, rather than enlarged from the X server.
    if (compositor.scalesX11Windows) return FrameRoute::AsQtChooses;
    // Qt would draw the frames: the X server instead, unless the user named a
    // platform (an empty name is none, to Qt as well).
    const bool platformNamed = !environment("QT_QPA_PLATFORM").value_or("").empty();
    if (platformNamed || !x11Reachable()) return FrameRoute::AsQtChooses;
    return FrameRoute::X11Frames;
}

}  // namespace kubrano
