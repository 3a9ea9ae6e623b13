#pragma once
// Who draws the window frames, and so through which display server the
// program shows its windows in a Wayland session.
//
// Qt 6.4's Wayland client draws frames of its own only through a GL buffer
// integration, which maps a GL driver of tens of megabytes into a program that
// paints on the CPU, and its frames look like no desktop's. Where the
// compositor offers to draw frames (sway, KDE), Qt is told to leave them to it.
// Where it does not (GNOME, Weston) but runs an X server for older programs,
// the windows go there: the desktop's window manager frames and places them,
// and no GL driver is loaded. Unless the compositor would enlarge that X
// server's windows (a scaled output laid out in logical pixels: Weston with
// --scale, GNOME with scale-monitor-framebuffer), which blurs every pixel:
// there the windows stay on Wayland, drawn at the output's scale, and Qt's
// frames with their GL driver are the price of a sharp picture.

#include <functional>

#include "platform/display/display_check.h"

namespace kubrano {

// Each route but Qt's own sets one of Qt's variables (process_settings.h).
enum class FrameRoute {
    AsQtChooses,       // X11, or Wayland with the frames Qt's settings give (Qt's own unless told)
    CompositorFrames,  // native Wayland, frames drawn by the compositor: QT_WAYLAND_DISABLE_WINDOWDECORATION
    X11Frames,         // the Wayland session's X server, frames drawn by its window manager: QT_QPA_PLATFORM
};

// The route for the display Qt will reach first. `x11Reachable` connects to
// the session's X server and is asked only where that route is in question.
// A choice of the user's always wins: a platform named in QT_QPA_PLATFORM, or
// any of Qt's Wayland frame, buffer and shell settings, even an empty one.
FrameRoute ChooseFrameRoute(DisplayKind reached, const CompositorTraits& compositor,
                            const EnvironmentLookup& environment, const std::function<bool()>& x11Reachable);

}  // namespace kubrano
