/*
 * Checks the splash picture by grey levels at chosen points and by the darkest grey within chosen
 * rectangles. Exact values are asked for just where the picture must be pure white; elsewhere a
 * range or limit leaves room for small changes in the drawing. The helpers read the image as
 * loaded, without conversion, so the alpha check sees the format of the file itself.
 */
#include "assets/pictures/picture_resources.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <algorithm>

namespace kubrano {
namespace {

class PicturesSplash : public ::testing::Test {
protected:
    void SetUp() override {
        splash_ = QImage(QString::fromLatin1(SplashPath));
        ASSERT_FALSE(splash_.isNull());
    }

    // qGray weighs red, green and blue 11, 16 and 5 out of 32, so a pixel with equal channels
    // gives back that channel's value.
    int Grey(int x, int y) const { return qGray(splash_.pixel(x, y)); }

    int DarkestIn(const QRect& area) const {
        // Starts at white, so a result of 255 means that nothing in the area is darker.
        int darkest = 255;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                darkest = std::min(darkest, Grey(x, y));
            }
        }
        return darkest;
    }

    QImage splash_;
};

TEST_F(PicturesSplash, Is535By217OpaqueGreys) {
    EXPECT_EQ(splash_.size(), QSize(535, 217));
    EXPECT_FALSE(splash_.hasAlphaChannel());
    for (int y = 0; y < splash_.height(); ++y) {
        for (int x = 0; x < splash_.width(); ++x) {
            const QRgb p = splash_.pixel(x, y);
            // ASSERT ends the test at the first coloured pixel; EXPECT could print up to 116,095
            // messages.
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p))
                << "pixel (" << x << ", " << y << ") is not grey";
        }
    }
}

// Both limits are allowed values; equal limits, as in 255 to 255, demand one exact grey.
struct GreyCase {
    const char* where;
    QPoint at;
    int lowest;
    int highest;
};

TEST_F(PicturesSplash, StarFadesFromItsCoreToTheEdges) {
    const GreyCase cases[] = {
        {"core of the star", {64, 86}, 0, 20},
        {"top-left corner", {0, 0}, 155, 161},
        {"bottom-left corner", {0, 216}, 193, 199},
        {"horizontal through the core, past the fade", {300, 86}, 253, 255},
        {"far right middle", {534, 108}, 255, 255},
    };
    for (const GreyCase& c : cases) {
        const int grey = Grey(c.at.x(), c.at.y());
        EXPECT_GE(grey, c.lowest) << c.where;
        EXPECT_LE(grey, c.highest) << c.where;
    }
}

TEST_F(PicturesSplash, TitleCreditAndStreaksSitInTheirPlaces) {
    const QRect title(QPoint(367, 148), QPoint(510, 199));
    const QRect credit(QPoint(447, 7), QPoint(527, 14));
    // One dark pixel in the rectangle is enough, so this shows that ink is there, not what it
    // spells.
    EXPECT_LT(DarkestIn(title), 20) << "black title letters";
    EXPECT_LT(DarkestIn(credit), 60) << "black credit line";
    // Streaks trail left of the title, darker near it.
    const QRect nearTitle(QPoint(340, 148), QPoint(360, 199));
    const QRect farLeft(QPoint(280, 148), QPoint(300, 199));
    EXPECT_LT(DarkestIn(nearTitle), 170);
    // A higher minimum means lighter streaks farther from the title.
    EXPECT_GT(DarkestIn(farLeft), DarkestIn(nearTitle));
    // Nothing is drawn right of the title and below the credit line.
    EXPECT_EQ(DarkestIn(QRect(QPoint(300, 20), QPoint(534, 130))), 255);
}

}  // namespace
}  // namespace kubrano
