#pragma once
// The main window's size and place. The layout was made for an outer size
// (frame, title bar and menu bar included) on a desktop whose title bars were
// lower than today's: where that size shows every content whole the window
// keeps it; otherwise it takes the least size whose client area holds the
// menu bar and the contents with the margin they keep at their left and top,
// grown only in the direction that is short.
//
// Frame, menu bar and contents are weighed in the same pixels, the screen's
// device pixels: a window manager tells its frame in those, while Qt places
// windows in its own pixels, which are larger on a scaled screen.

#include <optional>

#include <QMargins>
#include <QRect>
#include <QSize>

namespace kubrano {

// What the rule works from.
struct WindowMeasures {
    qreal scale = 1;  // device pixels per pixel of Qt's
    // Around the client area, in device pixels; none where the compositor
    // draws a frame of a size no program can learn.
    std::optional<QMargins> frame;
    int menuBarHeight = 0;  // Qt's pixels
    // Qt's pixels, in the client area below the menu bar; the margin they
    // keep at their left and top is kept below and right of them too.
    QRect contents;
};

// The client area, menu bar included, in Qt's pixels, for a window whose
// layout was made for `outer` (Qt's pixels at scale 1 are the layout's). Where
// the frame is unknown the client area is the least one, as wide as `outer`.
QSize ClientSizeFor(QSize outer, const WindowMeasures& measures);

// The client area's place, in Qt's pixels, that centres the window with its
// frame (device pixels) on `screen` (Qt's pixels, as QScreen gives it). Qt
// keeps a screen's corner and scales distances from it.
QRect CentredClient(const QRect& screen, QSize client, QMargins frame, qreal scale);

// The longest length in Qt's pixels that Qt shows in at most `device` pixels.
int QtLengthWithin(int device, qreal scale);

}  // namespace kubrano
