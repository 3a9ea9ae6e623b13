/*
 * Checks the built-in icon by its size, its colour count and a few sample pixels. The fixture
 * converts it to ARGB32, so alpha can be read the same way whatever format the file decodes to.
 */
#include "assets/pictures/picture_resources.h"

#include <gtest/gtest.h>

#include <QImage>

#include <set>

namespace kubrano {
namespace {

class PicturesIcon : public ::testing::Test {
protected:
    void SetUp() override {
        icon_ = QImage(QString::fromLatin1(IconPath)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(icon_.isNull());
    }

    QImage icon_;
};

TEST_F(PicturesIcon, Is32By32InAtMost16Colours) {
    EXPECT_EQ(icon_.size(), QSize(32, 32));
    std::set<QRgb> colours;
    for (int y = 0; y < icon_.height(); ++y) {
        for (int x = 0; x < icon_.width(); ++x) {
            // The QRgb includes alpha, so the transparent ground uses up one of the 16 entries.
            colours.insert(icon_.pixel(x, y));
        }
    }
    EXPECT_LE(colours.size(), 16u);
}

TEST_F(PicturesIcon, GroundIsTransparentAndTheFlaskOpaque) {
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)}) {
        EXPECT_EQ(qAlpha(icon_.pixel(corner)), 0) << corner.x() << ", " << corner.y();
    }
    // The belly sits in the lower middle, the neck above it.
    EXPECT_EQ(qAlpha(icon_.pixel(16, 22)), 255);
    EXPECT_EQ(qAlpha(icon_.pixel(16, 6)), 255);
}

TEST_F(PicturesIcon, BellyHoldsDarkBlueLiquid) {
    const QRgb belly = icon_.pixel(16, 22);
    // Limits instead of an exact shade: any colour with blue above 64 and the other two below it
    // passes.
    EXPECT_LT(qRed(belly), 64);
    EXPECT_LT(qGreen(belly), 64);
    EXPECT_GT(qBlue(belly), 64);
}

}  // namespace
}  // namespace kubrano
