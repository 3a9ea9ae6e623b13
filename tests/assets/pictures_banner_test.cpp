/*
 * Checks the game-over picture by its pixels: size, palette and where the lettering lies. The
 * fixture loads the picture anew for a test and keeps a converted copy, which the helpers read
 * through At. Bounds turns a colour condition into a rectangle and InkIn turns a rectangle into a
 * count, so the tests compare the layout with plain numbers.
 */
#include "assets/pictures/picture_resources.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <array>
#include <set>

namespace kubrano {
namespace {

constexpr QRgb Ground = qRgb(0, 0, 41);
constexpr QRgb Yellow = qRgb(247, 255, 17);

// The smoothed edges: k sixteenths of the way from the ground to the yellow.
constexpr std::array<QRgb, 15> Edges = {
    qRgb(15, 16, 39),   qRgb(31, 32, 38),   qRgb(46, 48, 36),   qRgb(62, 64, 35),   qRgb(77, 80, 33),
    qRgb(93, 96, 32),   qRgb(108, 112, 30), qRgb(123, 127, 29), qRgb(139, 143, 28), qRgb(154, 159, 26),
    qRgb(170, 175, 25), qRgb(185, 191, 23), qRgb(201, 207, 22), qRgb(216, 223, 20), qRgb(232, 239, 19),
};

bool IsEdge(QRgb pixel) {
    for (const QRgb edge : Edges) {
        if (pixel == edge) {
            return true;
        }
    }
    return false;
}

class PicturesBanner : public ::testing::Test {
protected:
    void SetUp() override {
        // RGB32 pixels read back with alpha 255, as qRgb builds them, so colours compare with ==.
        // The conversion drops any alpha channel, which is why the opacity test loads the picture
        // again.
        banner_ = LoadPicture(Picture::GameOver).convertToFormat(QImage::Format_RGB32);
        // A fatal failure here keeps the test body from running, so the fixed 128 by 16 loops
        // never leave the image.
        ASSERT_EQ(banner_.size(), QSize(128, 16));
    }

    QRgb At(int x, int y) const { return banner_.pixel(x, y); }

    // The smallest rectangle holding every pixel that passes `keep`.
    template <typename Keep>
    QRect Bounds(Keep keep) const {
        // A default QRect is null and uniting with it yields the other rectangle, so the first
        // match sets the bounds. Without a match the result stays null.
        QRect bounds;
        for (int y = 0; y < banner_.height(); ++y) {
            for (int x = 0; x < banner_.width(); ++x) {
                if (keep(At(x, y))) {
                    bounds |= QRect(x, y, 1, 1);
                }
            }
        }
        return bounds;
    }

    int InkIn(const QRect& area) const {
        int ink = 0;
        // QRect::bottom() and right() name the last row and column inside the area, hence <= in
        // both loops.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                ink += At(x, y) != Ground ? 1 : 0;
            }
        }
        return ink;
    }

    QImage banner_;
};

TEST_F(PicturesBanner, IsOpaqueWithoutAlpha) {
    EXPECT_FALSE(LoadPicture(Picture::GameOver).hasAlphaChannel());
}

TEST_F(PicturesBanner, HoldsOnlyGroundYellowAndTheFifteenEdgeSteps) {
    std::set<QRgb> edgesSeen;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 128; ++x) {
            const QRgb pixel = At(x, y);
            if (IsEdge(pixel)) {
                edgesSeen.insert(pixel);
            } else {
                EXPECT_TRUE(pixel == Ground || pixel == Yellow)
                    << "pixel (" << x << ", " << y << ") is #" << std::hex << (pixel & 0xffffffu);
            }
        }
    }
    EXPECT_EQ(edgesSeen.size(), Edges.size()) << "every edge step is used somewhere";
}

TEST_F(PicturesBanner, WordsCoverColumns12To114AndRows2To13) {
    const QRect words = Bounds([](QRgb p) { return p != Ground; });
    // Both corner points are inside the rectangle: columns 12 to 114 are 103 wide, rows 2 to 13
    // are 12 high.
    EXPECT_EQ(words, QRect(QPoint(12, 2), QPoint(114, 13)));
}

TEST_F(PicturesBanner, FullYellowOnlyInRows3To12) {
    const QRect yellow = Bounds([](QRgb p) { return p == Yellow; });
    EXPECT_EQ(yellow.top(), 3);
    EXPECT_EQ(yellow.bottom(), 12);
}

TEST_F(PicturesBanner, SixEmptyColumnsSeparateTheWords) {
    // Columns 64 to 69 must be bare over the full height; the next two checks find ink on both
    // sides, so an empty picture cannot pass.
    EXPECT_EQ(InkIn(QRect(QPoint(64, 0), QPoint(69, 15))), 0);
    EXPECT_GT(InkIn(QRect(QPoint(60, 0), QPoint(63, 15))), 0) << "GAME ends at the gap";
    EXPECT_GT(InkIn(QRect(QPoint(70, 0), QPoint(73, 15))), 0) << "OVER starts at the gap";
}

}  // namespace
}  // namespace kubrano
