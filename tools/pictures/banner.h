#pragma once

#include <QImage>
#include <QRawFont>

namespace kubrano {

// The 128x16 game-over banner, 24-bit RGB: yellow capitals on the dark blue
// that the drawing code keys out, edges smoothed in sixteenths.
QImage MakeGameOverBanner(const QRawFont& font);

}  // namespace kubrano
