/*
 * Compares the four cell pictures with drawings made of characters. A TileCase joins a picture to
 * its drawing and to the colour of its inner area, and the one parameterised test turns characters
 * into colours and checks all 256 pixels. Changing a tile therefore means changing its drawing or
 * its inner colour here as well.
 */
#include "assets/pictures/picture_resources.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <map>
#include <ostream>
#include <string>

namespace kubrano {
namespace {

using Rows = std::array<const char*, 16>;

constexpr Rows Plain = {
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "................", "................", "................", "................",
};

// Shared by Block and Gesetzt, which differ just in the inner colour.
constexpr Rows Framed = {
    "################", "#..............#", "#..............#", "#..............#",
    "#..............#", "#..............#", "#..............#", "#..............#",
    "#..............#", "#..............#", "#..............#", "#..............#",
    "#..............#", "#..............#", "#..............#", "################",
};

// A plus sign two pixels thick meeting the frame, and four 2x2 dots.
constexpr Rows Crossed = {
    "################", "#......WW......#", "#.WW...WW...WW.#", "#.WW...WW...WW.#",
    "#......WW......#", "#......WW......#", "#......WW......#", "#WWWWWWWWWWWWWW#",
    "#WWWWWWWWWWWWWW#", "#......WW......#", "#......WW......#", "#......WW......#",
    "#.WW...WW...WW.#", "#.WW...WW...WW.#", "#......WW......#", "################",
};

struct TileCase {
    const char* name;
    Picture picture;
    // Points at one of the constants above, which live as long as the program, so copies of the
    // case stay valid.
    const Rows* rows;
    QRgb inner;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const TileCase& tile, std::ostream* out) { *out << tile.name; }

class PicturesTiles : public ::testing::TestWithParam<TileCase> {};

TEST_P(PicturesTiles, MatchesItsDrawing) {
    const TileCase tile = GetParam();
    const QImage image = LoadPicture(tile.picture);
    ASSERT_FALSE(image.isNull()) << qPrintable(PicturePath(tile.picture));
    // Fatal, because the loops below read 16 by 16 pixels whatever the real size is.
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_FALSE(image.hasAlphaChannel());

    const std::map<char, QRgb> colours = {
        {'#', qRgb(0, 0, 0)}, {'.', tile.inner}, {'W', qRgb(255, 255, 255)}};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The row comes first in the drawing, so y is the outer index: [0][7] is column 7 of
            // the top row.
            const char expected = (*tile.rows)[y][x];
            // A character without an entry makes at() throw, which fails the test, so a typing
            // slip in a drawing cannot pass as some default colour.
            EXPECT_EQ(image.pixel(x, y), colours.at(expected) | 0xff000000u)
                << "pixel (" << x << ", " << y << ") should be '" << expected << "'";
        }
    }
}

// The last argument turns the case name into the test's suffix, so names must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Pictures, PicturesTiles,
                         ::testing::Values(TileCase{"Leer", Picture::Leer, &Plain, qRgb(0, 0, 41)},
                                           TileCase{"Block", Picture::Block, &Framed, qRgb(174, 201, 228)},
                                           TileCase{"Gesetzt", Picture::Gesetzt, &Framed, qRgb(235, 55, 93)},
                                           TileCase{"Gekreuzt", Picture::Gekreuzt, &Crossed,
                                                    qRgb(55, 119, 235)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kubrano
