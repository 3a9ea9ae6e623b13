/*
 * Draws a small picture set in memory and works out, pixel by pixel, what a board or preview drawn
 * with it must look like. The expected images take their colours from the same set but use plain
 * coordinate arithmetic instead of the drawing code under test. A test draws with TestPictures and
 * compares the buffer with ExpectedBoard or ExpectedPreview, for which FirstDifference gives a
 * readable message.
 */
#include "tests/draw/test_pictures.h"

#include <stdexcept>
#include <string>

namespace kubrano::test {

namespace {

// The one-pixel frame is black, the key colour TestPictureSet gives the tiles, so expected boards
// show background there.
QImage Tile(QRgb inner) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Black);
    for (int y = 1; y <= 14; ++y)
        for (int x = 1; x <= 14; ++x) image.setPixel(x, y, inner);
    return image;
}

QImage CrossedTile() {
    QImage image = Tile(CrossBlue);
    for (int i = 1; i <= 14; ++i)
        for (int j : {7, 8}) {
            image.setPixel(j, i, White);
            image.setPixel(i, j, White);
        }
    for (int y : {2, 3, 12, 13})
        for (int x : {2, 3, 12, 13}) image.setPixel(x, y, White);
    return image;
}

QImage Banner() {
    QImage image(128, 16, QImage::Format_RGB32);
    image.fill(Background);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 128; ++x)
            if (const auto colour = BannerPixel(x, y)) image.setPixel(x, y, *colour);
    return image;
}

// The position is counted from the area's corner, and its remainder by 16 is the place inside the
// tile. The cell value indexes the set directly, so the set's order must follow the cell values.
QRgb PictureColour(const std::array<KeyedPicture, PictureCount>& set, std::int32_t cell, int px, int py) {
    const bool inner = px % 16 >= 1 && px % 16 <= 14 && py % 16 >= 1 && py % 16 <= 14;
    if (cell == Leer || !inner) return Background;
    return set[static_cast<std::size_t>(cell)].image.pixel(px % 16, py % 16);
}

}  // namespace

// Stripes start at multiples of 8, so within 12..114 the first is 16..18 with its edge at 19. The
// last, 112..114, ends at the limit and has no edge column.
std::optional<QRgb> BannerPixel(int x, int y) {
    if (y < 3 || y > 12 || x < 12 || x > 114) return std::nullopt;
    if (x % 8 <= 2) return Yellow;
    if (x % 8 == 3) return Edge;
    return std::nullopt;
}

std::array<KeyedPicture, PictureCount> TestPictureSet() {
    QImage empty(16, 16, QImage::Format_RGB32);
    empty.fill(Background);
    return {{
        {empty, Background},
        {Tile(SteelBlue), Black},
        {Tile(Crimson), Black},
        {CrossedTile(), Black},
        {Banner(), Background},
    }};
}

std::optional<PictureList> TestPictures() { return PictureList(TestPictureSet()); }

std::optional<QString> FirstDifference(const QImage& actual, const QImage& expected) {
    // Checked first, because the loops use the actual image's coordinates to read the expected
    // one.
    if (actual.size() != expected.size()) return QStringLiteral("sizes differ");
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            if (a != e)
                return QStringLiteral("pixel (%1, %2): %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(a).name(), QColor(e).name());
        }
    return std::nullopt;
}

namespace {

// Rows 1 and below of `cells`, each cell drawn from the test pictures.
template <typename Cells>
QImage ExpectedCells(const Cells& cells) {
    // Cells count from 1: pixel (35, 20) belongs to cell (3, 2) and shows that tile's pixel (3,
    // 4).
    const auto set = TestPictureSet();
    QImage image(Cells::Width * 16, Cells::MaxY * 16, QImage::Format_RGB32);
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px)
            image.setPixel(px, py, PictureColour(set, cells(px / 16 + 1, py / 16 + 1), px, py));
    return image;
}

}  // namespace

QImage ExpectedBoard(const GameState& state) { return ExpectedCells(state.Feld); }
QImage ExpectedPreview(const GameState& state) { return ExpectedCells(state.Vorschau); }

}  // namespace kubrano::test
