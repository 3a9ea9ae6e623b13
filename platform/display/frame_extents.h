#pragma once
// The frame a window manager puts around a top-level window, as it tells the
// X server (_NET_FRAME_EXTENTS). Nothing on other window systems, without a
// window manager, or before the window manager has told.

#include <optional>

#include <QByteArray>
#include <QMargins>

class QWidget;

namespace kubrano {

// The frame the window has now.
std::optional<QMargins> FrameExtentsOf(const QWidget& window);

// Before the window is first shown: asks the window manager what frame it
// will give the window and waits a moment for the answer.
std::optional<QMargins> AskFrameExtents(const QWidget& window);

// Whether a native event of the toolkit tells that the window's frame changed.
bool IsFrameExtentsChange(const QByteArray& eventType, const void* message, const QWidget& window);

}  // namespace kubrano
