#pragma once

#include <optional>
#include <string>

// What a window's screen can hold: the surfaces need every raw 5-6-5 pixel
// exactly, and Qt's widgets need a screen its raster painting has a format for.

class QWidget;

namespace kubrano {

// Bits per pixel and per colour channel; -1 where the platform does not say.
struct PixelFormat {
    int depth = -1;
    int red = -1;
    int green = -1;
    int blue = -1;
};

// The format of the window the widget lies in, once that window exists.
PixelFormat PixelFormatOf(const QWidget& widget);

// Shows every raw 5-6-5 pixel as it is: 16 bits or more, no channel narrower
// than the raw one. Unknown values do not count against it.
bool HoldsRawPixels(const PixelFormat& format);

// Qt paints widgets on it at all. Below 15 bits (colour-indexed or 3-3-2
// screens) its backing store gets a null image, a paint device without a
// paint engine, and every paint fails with a warning.
bool PaintsAtAll(const PixelFormat& format);

// Why Qt cannot paint on the screen the windows open on, as one line for
// standard error; nothing when it can. Once the application object exists.
std::optional<std::string> UnpaintableScreen();

}  // namespace kubrano
