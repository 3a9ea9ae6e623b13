#pragma once
// Who draws the window frames on Wayland. Qt's Wayland client draws its own
// frames through a GL buffer integration, which maps a GL driver of tens of
// megabytes into a program that paints on the CPU; where the compositor offers
// to draw frames itself, Qt is told to leave them to it.

#include "window/display/display_check.h"

namespace kubrano {

// Whether to set Qt's QT_WAYLAND_DISABLE_WINDOWDECORATION: only where the
// compositor draws frames and the user chose nothing about them with Qt's own
// variables.
bool LeaveFramesToCompositor(bool compositorDrawsFrames, const EnvironmentLookup& environment);

// Sets that variable when LeaveFramesToCompositor says so. Before any thread exists.
void ApplyFrameChoice(bool compositorDrawsFrames);

}  // namespace kubrano
