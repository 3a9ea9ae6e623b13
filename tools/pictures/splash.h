#pragma once

#include <QImage>
#include <QRawFont>

namespace kubrano {

// The 535x217 splash picture in greys: a soft dark star on white, the title
// shooting in at the bottom right, a credit line at the top right.
QImage MakeSplash(const QRawFont& titleFont, const QRawFont& creditFont);

}  // namespace kubrano
