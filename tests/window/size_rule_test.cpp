// The main window's size rule: the outer size the layout was made for where
// it shows every content whole, else the least size that holds them, all
// weighed in device pixels; and the centred place for it.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/look/size_rule.h"

namespace kubrano {
namespace {

constexpr QSize Designed{230, 384};
// Board from (8, 8) to 328, the preview's right edge at 208.
constexpr QRect Contents{8, 8, 200, 320};
constexpr int MenuBar = 22;

std::string Describe(QSize size) {
    return std::to_string(size.width()) + " x " + std::to_string(size.height());
}

TEST(SizeRule, KeepsTheDesignedSizeWhereTheContentsFitElseTheLeastThatHoldsThem) {
    const struct {
        const char* desktop;
        qreal scale;
        std::optional<QMargins> frame;  // left, top, right, bottom in device pixels
        QSize client;                   // Qt's pixels
    } cases[] = {
        {"openbox: 7 px to spare below the board", 1, QMargins(1, 22, 1, 5), {228, 357}},
        {"a 37 px title bar cuts 3 rows: 8 px below the board", 1, QMargins(0, 37, 0, 0), {230, 358}},
        {"a 41 px title bar", 1, QMargins(0, 41, 0, 0), {230, 358}},
        {"a title bar that leaves the board whole and not a pixel more",
         1,
         QMargins(0, 34, 0, 0),
         {230, 350}},
        {"one pixel more", 1, QMargins(0, 35, 0, 0), {230, 358}},
        {"no window manager", 1, QMargins(), {230, 384}},
        {"side borders that leave the preview whole", 1, QMargins(11, 22, 11, 5), {208, 357}},
        {"side borders that cut the preview: wider only", 1, QMargins(12, 22, 12, 5), {216, 357}},
        {"the compositor draws a frame it does not tell", 1, std::nullopt, {230, 358}},
        {"the same at scale 2", 2, std::nullopt, {230, 358}},
        // Frames in device pixels: subtracted from the designed size in Qt's
        // pixels they would count twice over at scale 2.
        {"openbox at scale 2: one device pixel Qt cannot place", 2, QMargins(1, 22, 1, 5), {229, 370}},
        {"a title bar drawn at scale 2", 2, QMargins(0, 74, 0, 0), {230, 358}},
        {"a title bar not scaled, at scale 2", 2, QMargins(0, 37, 0, 0), {230, 365}},
        {"openbox at scale 1.5", 1.5, QMargins(1, 22, 1, 5), {228, 366}},
        {"a title bar drawn at scale 1.5", 1.5, QMargins(0, 56, 0, 0), {230, 358}},
    };
    for (const auto& c : cases) {
        const QSize client = ClientSizeFor(
            Designed, {.scale = c.scale, .frame = c.frame, .menuBarHeight = MenuBar, .contents = Contents});
        EXPECT_EQ(client, c.client) << c.desktop << ": " << Describe(client);
    }
}

TEST(SizeRule, QtLengthsNeverShowLongerThanTheDeviceLength) {
    const struct {
        int device;
        qreal scale;
        int qt;
    } cases[] = {
        {741, 2, 370},   {740, 2, 370}, {549, 1.5, 366}, {343, 1.5, 228},
        {344, 1.5, 229}, {384, 1, 384}, {0, 2, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtLengthWithin(c.device, c.scale), c.qt) << c.device << " device pixels at " << c.scale;
}

TEST(SizeRule, CentresTheOuterSizeInDevicePixels) {
    const struct {
        const char* what;
        QRect screen;  // Qt's pixels
        QSize client;
        QMargins frame;
        qreal scale;
        QPoint place;
    } cases[] = {
        {"openbox", {0, 0, 1024, 768}, {228, 357}, QMargins(1, 22, 1, 5), 1, {398, 214}},
        {"a tall title bar", {0, 0, 1024, 768}, {230, 358}, QMargins(0, 37, 0, 0), 1, {397, 223}},
        // Outer 460 x 790 on 2048 x 1536 device pixels: corner 794, 373, client 74 below.
        {"a title bar drawn at scale 2", {0, 0, 1024, 768}, {230, 358}, QMargins(0, 74, 0, 0), 2, {397, 224}},
        {"a second screen right of the first",
         {1024, 0, 1024, 768},
         {228, 357},
         QMargins(1, 22, 1, 5),
         1,
         {1422, 214}},
        {"at scale 2 the corner stays, distances scale",
         {1024, 0, 1024, 768},
         {230, 358},
         QMargins(0, 74, 0, 0),
         2,
         {1421, 224}},
        {"a screen lower than the window: never off its top",
         {0, 0, 1024, 300},
         {230, 358},
         QMargins(0, 37, 0, 0),
         1,
         {397, 37}},
    };
    for (const auto& c : cases) {
        const QRect client = CentredClient(c.screen, c.client, c.frame, c.scale);
        EXPECT_EQ(client, QRect(c.place, c.client)) << c.what << ": at " << client.x() << "," << client.y();
    }
}

}  // namespace
}  // namespace kubrano
