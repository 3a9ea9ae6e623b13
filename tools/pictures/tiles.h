#pragma once

#include <QImage>

namespace kubrano {

// The four 16x16 cell tiles, 24-bit RGB. Leer and the tile frames are the
// colours the drawing code keys out.
QImage MakeLeerTile();
QImage MakeBlockTile();
QImage MakeGesetztTile();
QImage MakeGekreuztTile();

}  // namespace kubrano
