#include "assets/pictures/picture_resources.h"

#include <gtest/gtest.h>

#include <QImage>

namespace kubrano {
namespace {

// Every picture of the list has its keyed-out colour in its top-left corner:
// the ground of Leer and the banner, the frame of the tiles.
TEST(PicturesApi, TransparentColourIsInTheCornerOfEachPicture) {
    for (int number = 0; number < BuiltInPictureCount; ++number) {
        const auto picture = static_cast<Picture>(number);
        const QImage image = LoadPicture(picture);
        ASSERT_FALSE(image.isNull()) << "picture " << number;
        EXPECT_EQ(image.pixel(0, 0), TransparentColour(picture) | 0xff000000u) << "picture " << number;
    }
}

TEST(PicturesApi, IconAndSplashAreBuiltIn) {
    EXPECT_FALSE(QImage(QString::fromLatin1(IconPath)).isNull());
    EXPECT_FALSE(QImage(QString::fromLatin1(SplashPath)).isNull());
}

}  // namespace
}  // namespace kubrano
