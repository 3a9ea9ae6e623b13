/*
 * Draws colour-keyed pictures as row copies. The constructor scans each picture once and records
 * its stretches of non-key pixels as runs; drawing clips each run to the destination and copies it
 * whole. The surface overload only forwards to the image one, once the surface is ready.
 */
#include "shell/draw/picture_list.h"

#include <algorithm>
#include <cstring>

#include "shell/draw/draw_surface.h"

namespace kubrano {

namespace {

constexpr QRgb RgbOnly = 0x00FFFFFF;

}  // namespace

PictureList::PictureList(const std::array<KeyedPicture, PictureCount>& pictures) {
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        Prepared& prepared = pictures_[i];
        prepared.image = pictures[i].image.convertToFormat(QImage::Format_RGB32);
        // Alpha is masked off here and in the row tests, since RGB32 pixels carry 0xFF there and a
        // key given without alpha would never match.
        const QRgb key = pictures[i].transparent & RgbOnly;
        const QImage& image = prepared.image;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            int x = 0;
            while (x < image.width()) {
                if ((row[x] & RgbOnly) == key) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < image.width() && (row[x] & RgbOnly) != key) ++x;
                // A 16-pixel row with the key colour only at columns 0 and 15 gives one run, start
                // 1 and length 14.
                prepared.runs.push_back({y, start, x - start});
            }
        }
    }
}

void PictureList::DrawPicture(int index, DrawSurface& dest, int x, int y) const {
    if (dest.ReadyToDraw()) DrawPicture(index, dest.BackBuffer(), x, y);
}

void PictureList::DrawPicture(int index, QImage& dest, int x, int y) const {
    if (index < 0 || index >= PictureCount || dest.isNull()) return;
    if (dest.format() != QImage::Format_RGB32) return;
    const Prepared& picture = pictures_[static_cast<std::size_t>(index)];
    const int width = dest.width();
    const int height = dest.height();
    uchar* bits = dest.bits();
    const qsizetype stride = dest.bytesPerLine();
    for (const Run& run : picture.runs) {
        const int destY = y + run.y;
        if (destY < 0 || destY >= height) continue;
        const int from = std::max(x + run.x, 0);
        const int to = std::min(x + run.x + run.length, width);
        if (from >= to) continue;
        // Subtracting x turns the clipped column back into a picture column: with x = -5 and a run
        // at 2 of length 6, from is 0 and to is 3, so picture columns 5 to 7 are copied.
        const auto* source = reinterpret_cast<const QRgb*>(picture.image.constScanLine(run.y)) + (from - x);
        auto* target = reinterpret_cast<QRgb*>(bits + destY * stride) + from;
        std::memcpy(target, source, static_cast<std::size_t>(to - from) * sizeof(QRgb));
    }
}

}  // namespace kubrano
