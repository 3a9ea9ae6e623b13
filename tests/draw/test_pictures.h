#pragma once
// Pictures drawn in the tests and the colours of the built-in set.

#include <optional>
#include <string_view>

#include <QColor>
#include <QImage>

#include "rules/game_state.h"
#include "shell/draw/picture_list.h"
#include "tests/rules/board_text.h"

namespace kubrano::test {

inline constexpr QRgb Background = 0xFF000029;  // RGB(0, 0, 41)
inline constexpr QRgb Black = 0xFF000000;
inline constexpr QRgb Yellow = 0xFFF7FF11;     // RGB(247, 255, 17)
inline constexpr QRgb SteelBlue = 0xFFAEC9E4;  // RGB(174, 201, 228)
inline constexpr QRgb Crimson = 0xFFEB375D;    // RGB(235, 55, 93)
inline constexpr QRgb CrossBlue = 0xFF3777EB;  // RGB(55, 119, 235)
inline constexpr QRgb White = 0xFFFFFFFF;

inline constexpr QRgb Edge = 0xFF7B7F1D;  // RGB(123, 127, 29), a smoothed edge

// Tiles as the game's own. The banner's "letters" are yellow stripes, three
// columns wide every eight columns in rows 3..12, each with an edge column.
std::array<KeyedPicture, PictureCount> TestPictureSet();
std::optional<PictureList> TestPictures();
// The banner's colour at (x, y) where it is not background.
std::optional<QRgb> BannerPixel(int x, int y);

// Where the test expects a drawn board to differ from `expected`, if anywhere.
std::optional<QString> FirstDifference(const QImage& actual, const QImage& expected);

// What a redraw of `state` must leave in a buffer, built pixel by pixel from
// the tile pictures: tile where a tile's inner 14 x 14 lies, background elsewhere.
QImage ExpectedBoard(const GameState& state);
QImage ExpectedPreview(const GameState& state);

}  // namespace kubrano::test
