#include "tools/pictures/icon.h"

#include <cmath>

namespace kubrano {
namespace {

constexpr int Size = 32;

// Palette entries; the icon keeps to a 16-colour palette.
enum Ink : uint {
    Clear,
    Outline,
    OutlineShade,
    Glass,
    Liquid,
    LiquidDeep,
    LiquidSurface,
    Highlight,
    Glint,
};

QList<QRgb> Palette() {
    QList<QRgb> palette(16, qRgba(0, 0, 0, 0));
    palette[Outline] = qRgb(200, 200, 200);
    palette[OutlineShade] = qRgb(150, 150, 160);
    palette[Glass] = qRgb(228, 240, 244);
    palette[Liquid] = qRgb(0, 0, 140);
    palette[LiquidDeep] = qRgb(0, 0, 90);
    palette[LiquidSurface] = qRgb(40, 80, 200);
    palette[Highlight] = qRgb(150, 255, 255);
    palette[Glint] = qRgb(255, 255, 255);
    return palette;
}

// Flask geometry, in pixel units with pixel centres at half steps.
constexpr double BodyX = 16.0;
constexpr double BodyY = 22.0;
constexpr double BodyRadius = 9.4;
constexpr double NeckLeft = 13.0;
constexpr double NeckRight = 19.0;
constexpr double NeckTop = 3.0;
constexpr double RimLeft = 11.0;
constexpr double RimRight = 21.0;
constexpr double RimTop = 1.0;
constexpr double RimBottom = 3.0;
constexpr double LiquidTop = 9.0;

bool InFlask(int x, int y) {
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    const bool body = std::hypot(cx - BodyX, cy - BodyY) <= BodyRadius;
    const bool neck = cx >= NeckLeft && cx <= NeckRight && cy >= NeckTop && cy <= BodyY;
    const bool rim = cx >= RimLeft && cx <= RimRight && cy >= RimTop && cy <= RimBottom;
    return body || neck || rim;
}

bool OnEdge(int x, int y) {
    return !InFlask(x - 1, y) || !InFlask(x + 1, y) || !InFlask(x, y - 1) || !InFlask(x, y + 1);
}

Ink InsideInk(int x, int y) {
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    if (cy < LiquidTop) {
        return Glass;
    }
    if (cy < LiquidTop + 1.0) {
        return LiquidSurface;
    }
    const double dx = cx - BodyX;
    const double dy = cy - BodyY;
    const double r = std::hypot(dx, dy);
    const double angle = std::atan2(dy, dx);
    // A crescent of light along the upper left of the belly, as on a lit sphere.
    const bool crescent = r > 5.5 && r < 7.8 && angle > -2.75 && angle < -1.75;
    if (crescent) {
        return Highlight;
    }
    // A glint and two small bubbles.
    if ((x == 11 && y == 19) || (x == 15 && y == 11)) {
        return Glint;
    }
    if ((x == 17 && y == 13) || (x == 19 && y == 20) || (x == 16 && y == 24)) {
        return Highlight;
    }
    // The lower right of the belly lies in its own shadow.
    const bool shadow = r > 5.0 && angle > -0.2 && angle < 2.2;
    return shadow ? LiquidDeep : Liquid;
}

}  // namespace

QImage MakeIcon() {
    QImage icon(Size, Size, QImage::Format_Indexed8);
    icon.setColorTable(Palette());
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            uint ink = Clear;
            if (InFlask(x, y)) {
                ink = OnEdge(x, y) ? ((x + y > 40) ? OutlineShade : Outline) : InsideInk(x, y);
            }
            icon.setPixel(x, y, ink);
        }
    }
    return icon;
}

}  // namespace kubrano
