#pragma once
// The cell tiles and the banner, colour-keyed: a drawing leaves out every
// pixel of the picture's transparent colour. The picture number of a cell is
// its CellState; number 4 is the game-over banner.

#include <array>
#include <vector>

#include <QColor>
#include <QImage>

namespace kubrano {

class DrawSurface;

inline constexpr int PictureCount = 5;
inline constexpr int GameOverPicture = 4;

struct KeyedPicture {
    QImage image;
    QRgb transparent = 0;  // compared on red, green and blue only
};

class PictureList {
public:
    // Keeps the exact 24-bit colours; works out the opaque runs once, so a
    // drawing is a few row copies and never looks at a transparent pixel.
    explicit PictureList(const std::array<KeyedPicture, PictureCount>& pictures);

    // Top-left corner at (x, y), clipped to the destination; does nothing for
    // a number outside the list or a surface that is not set up.
    void DrawPicture(int index, DrawSurface& dest, int x, int y) const;
    void DrawPicture(int index, QImage& dest, int x, int y) const;

private:
    struct Run {
        int y;
        int x;
        int length;
    };
    struct Prepared {
        QImage image;  // RGB32
        std::vector<Run> runs;
    };

    std::array<Prepared, PictureCount> pictures_;
};

}  // namespace kubrano
