#pragma once
// Raw back-buffer values are 16-bit 5-6-5 pixels; the back buffer itself is RGB.

#include <cstdint>

#include <QColor>

namespace kubrano {

// Empty cells and tile borders: dark blue RGB(0, 0, 41).
inline constexpr std::uint32_t BackgroundRaw = 5;
// What a cleared board holds until the next redraw: black.
inline constexpr std::uint32_t ClearedRaw = 0;

// Decodes the low 16 bits as a 5-6-5 pixel, widening each field by repeating
// its top bits, so 0 stays black, full fields give 255 and blue 5 gives 41.
constexpr QRgb RawToRgb(std::uint32_t raw) {
    const std::uint32_t r5 = (raw >> 11) & 0x1F;
    const std::uint32_t g6 = (raw >> 5) & 0x3F;
    const std::uint32_t b5 = raw & 0x1F;
    const std::uint32_t r = (r5 << 3) | (r5 >> 2);
    const std::uint32_t g = (g6 << 2) | (g6 >> 4);
    const std::uint32_t b = (b5 << 3) | (b5 >> 2);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

}  // namespace kubrano
