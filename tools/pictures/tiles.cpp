/*
 * Draws four small square tiles from flat colours. One is a plain fill; the others start as a
 * black tile whose inside is recoloured, and the last of them then gets a white pattern on top.
 */
#include "tools/pictures/tiles.h"

#include <QColor>

namespace kubrano {
namespace {

constexpr int TileSize = 16;

QImage FilledTile(QColor colour) {
    QImage tile(TileSize, TileSize, QImage::Format_RGB888);
    tile.fill(colour);
    return tile;
}

// A black one-pixel frame around a square of the given colour.
QImage FramedTile(QColor inner) {
    QImage tile = FilledTile(Qt::black);
    // Running from 1 to 14 leaves rows and columns 0 and 15 black as the frame.
    for (int y = 1; y < TileSize - 1; ++y) {
        for (int x = 1; x < TileSize - 1; ++x) {
            tile.setPixelColor(x, y, inner);
        }
    }
    return tile;
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

QImage MakeLeerTile() { return FilledTile(QColor(0, 0, 41)); }

QImage MakeBlockTile() { return FramedTile(QColor(174, 201, 228)); }

QImage MakeGesetztTile() { return FramedTile(QColor(235, 55, 93)); }

QImage MakeGekreuztTile() {
    QImage tile = FramedTile(QColor(55, 119, 235));
    for (int y = 1; y < TileSize - 1; ++y) {
        for (int x = 1; x < TileSize - 1; ++x) {
            const bool cross = InRange(x, 7, 8) || InRange(y, 7, 8);
            // The pairs 2-3 and 12-13 mirror each other about the cross at 7-8, giving one 2x2 dot
            // in each quarter.
            const bool dotColumn = InRange(x, 2, 3) || InRange(x, 12, 13);
            const bool dotRow = InRange(y, 2, 3) || InRange(y, 12, 13);
            if (cross || (dotColumn && dotRow)) {
                tile.setPixelColor(x, y, Qt::white);
            }
        }
    }
    return tile;
}

}  // namespace kubrano
