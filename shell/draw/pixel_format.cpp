/*
 * Reads the depth and channel widths of a widget's screen and window, and judges them against two
 * limits. Painting needs 15 bits; exact raw pixels need 16 and channels of at least 5-6-5, so a
 * 15-bit screen passes the first test and fails the second.
 */
#include "shell/draw/pixel_format.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace kubrano {
namespace {

// A negative width means unknown and passes.
bool AtLeast(int bits, int needed) { return bits < 0 || bits >= needed; }

}  // namespace

PixelFormat PixelFormatOf(const QWidget& widget) {
    PixelFormat format;
    if (const QScreen* screen = widget.screen()) format.depth = screen->depth();
    // The handle is null until the native window exists; the channels then stay -1 and only the
    // depth can fail.
    if (const QWindow* window = widget.window()->windowHandle()) {
        // Where the window system says, the channels of the window's visual.
        const QSurfaceFormat surface = window->format();
        format.red = surface.redBufferSize();
        format.green = surface.greenBufferSize();
        format.blue = surface.blueBufferSize();
    }
    return format;
}

bool HoldsRawPixels(const PixelFormat& format) {
    return AtLeast(format.depth, 16) && AtLeast(format.red, 5) && AtLeast(format.green, 6) &&
           AtLeast(format.blue, 5);
}

bool PaintsAtAll(const PixelFormat& format) { return AtLeast(format.depth, 15); }

std::optional<std::string> UnpaintableScreen() {
    const QScreen* const screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || PaintsAtAll({.depth = screen->depth()})) return std::nullopt;
    return "cannot paint on this screen: its colour depth is " + std::to_string(screen->depth()) +
           " bits per pixel, and the game needs at least 15 (16 or 24 for its pictures)";
}

}  // namespace kubrano
