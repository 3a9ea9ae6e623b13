// Raw values, the colour key and clipping of pictures, the vblank grid and
// the whole-pixel scale: the pieces below the drawing services.

#include <chrono>

#include <gtest/gtest.h>

#include "shell/draw/draw_surface.h"
#include "shell/draw/picture_list.h"
#include "shell/draw/raw_pixel.h"
#include "shell/draw/vblank.h"
#include "tests/draw/test_pictures.h"

namespace kubrano {
namespace {

using namespace std::chrono_literals;

struct RawCase {
    std::uint32_t raw;
    QRgb shown;
};

TEST(DrawPixels, RawValuesShowAsTheir565Colour) {
    const RawCase cases[] = {
        {0, 0xFF000000},        // cleared board: black
        {5, 0xFF000029},        // background: RGB(0, 0, 41)
        {0xFFFF, 0xFFFFFFFF},   // every field full
        {0xF800, 0xFFFF0000},   // red field only
        {0x07E0, 0xFF00FF00},   // green field (6 bits) only
        {0x10005, 0xFF000029},  // bits above the 16-bit pixel are not shown
    };
    for (const RawCase& c : cases) EXPECT_EQ(RawToRgb(c.raw), c.shown) << "raw " << c.raw;
}

// A 4 x 2 picture keyed on `key`, its pixels given left to right, top row first.
PictureList OnePicture(const std::array<QRgb, 8>& pixels, QRgb key) {
    QImage image(4, 2, QImage::Format_RGB32);
    for (int i = 0; i < 8; ++i) image.setPixel(i % 4, i / 4, pixels[static_cast<std::size_t>(i)]);
    std::array<KeyedPicture, PictureCount> set;
    set.fill({image, key});
    return PictureList(set);
}

QImage Filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(DrawPixels, ColourKeyLeavesOutOnlyTheExactTransparentColour) {
    constexpr QRgb Dest = 0xFF102030;
    constexpr QRgb NearKey = 0xFF00002A;  // one step from the key: drawn
    const PictureList list = OnePicture({test::Background, test::Black, NearKey, test::Background,
                                         test::Yellow, test::Background, test::Background, test::White},
                                        test::Background);
    QImage dest = Filled(6, 4, Dest);
    list.DrawPicture(0, dest, 1, 1);

    const QRgb expected[4][6] = {
        {Dest, Dest, Dest, Dest, Dest, Dest},
        {Dest, Dest, test::Black, NearKey, Dest, Dest},
        {Dest, test::Yellow, Dest, Dest, test::White, Dest},
        {Dest, Dest, Dest, Dest, Dest, Dest},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(dest.pixel(x, y), expected[y][x]) << x << "," << y;
}

TEST(DrawPixels, PicturesAreClippedToTheDestination) {
    const auto set = test::TestPictureSet();
    const PictureList list(set);
    struct Case {
        int x, y;
    };
    // Corners half off each side, and wholly outside.
    const Case cases[] = {{-8, -8}, {120, -8}, {-8, 312}, {120, 312}, {128, 0}, {0, 320}, {-16, 0}, {0, -16}};
    for (const Case& c : cases) {
        QImage dest = Filled(128, 320, test::Background);
        list.DrawPicture(Gesetzt, dest, c.x, c.y);
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 128; ++x) {
                const int px = x - c.x;
                const int py = y - c.y;
                const bool inside = px >= 0 && px < 16 && py >= 0 && py < 16;
                const QRgb tile = inside ? set[Gesetzt].image.pixel(px, py) : test::Black;
                const QRgb want = tile == test::Black ? test::Background : tile;
                ASSERT_EQ(dest.pixel(x, y), want) << "at " << c.x << "," << c.y << " pixel " << x << "," << y;
            }
    }
}

TEST(DrawPixels, NumbersOutsideTheListDrawNothing) {
    const PictureList list(test::TestPictureSet());
    for (int index : {-1, PictureCount, 99}) {
        QImage dest = Filled(16, 16, test::Background);
        list.DrawPicture(index, dest, 0, 0);
        EXPECT_EQ(dest, Filled(16, 16, test::Background)) << index;
    }
}

TEST(DrawVBlank, PeriodComesFromTheRefreshRateOrSixtyHertz) {
    EXPECT_EQ(RefreshPeriod(60.0), 16'666'667ns);
    EXPECT_EQ(RefreshPeriod(144.0), 6'944'444ns);
    EXPECT_EQ(RefreshPeriod(0.0), 16'666'667ns);
    EXPECT_EQ(RefreshPeriod(-1.0), 16'666'667ns);
}

TEST(DrawVBlank, NextBlankIsTheFirstGridBoundaryStrictlyAfterNow) {
    using Clock = std::chrono::steady_clock;
    constexpr auto Period = 10ms;
    struct Case {
        Clock::duration now, next;
    };
    const Case cases[] = {
        {0ns, 10ms},  // on a boundary: wait a whole period
        {1ns, 10ms}, {9'999'999ns, 10ms}, {10ms, 20ms}, {1'000'005'000'000ns, 1'000'010'000'000ns},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextVBlank(Clock::time_point{c.now}, Period), Clock::time_point{c.next}) << c.now.count();
}

}  // namespace
}  // namespace kubrano
