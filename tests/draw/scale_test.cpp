// Board and preview on a scaled screen: the pictures fill their areas, each
// cell the same whole number of device pixels, colours never blended. CTest
// runs this program again at 1.25, 1.5, 1.75 and 2.

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include <QWidget>

#include <gtest/gtest.h>

#include "shell/draw/draw_surface.h"
#include "shell/draw/field_drawing.h"
#include "test_pictures.h"

namespace kubrano {
namespace {

using test::Background;

constexpr QRgb Window = 0xFF3A6EA5;  // behind the surfaces, so a band shows

// Neighbours of every kind side by side, and whole rows and columns of one.
constexpr std::string_view Checks =
    "o#.o#.o#\n"
    "#.o#.o#.\n"
    ".o#.o#.o\n"
    "oooooooo\n"
    "########\n"
    "........\n"
    "o.o.o.o.\n"
    ".#.#.#.#\n"
    "oo##..oo\n"
    "##..oo##\n"
    "o......#\n"
    "#......o\n"
    "........\n"
    "o#o#o#o#\n"
    "#o#o#o#o\n"
    "..oo..##\n"
    "o.......\n"
    ".......#\n"
    "oo....##\n"
    "#o#.o.#o\n";
constexpr std::string_view PreviewChecks = "o#.o\n#.o#\n.o#.\noooo";

QRgb InnerColour(int cell) {
    switch (cell) {
        case Block:
            return test::SteelBlue;
        case Gesetzt:
            return test::Crimson;
        default:
            return Background;
    }
}

// Checks the area of `cells` shown at `origin` of the grabbed window, cell by
// cell; a failure names the first cell that is wrong.
void ExpectCellsFill(const QImage& shown, QPoint origin, int cellSize, int columns, int rows,
                     const std::function<int(int, int)>& cell) {
    const int inset = static_cast<int>(std::ceil(cellSize / 16.0));  // a frame pixel, scaled
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const QRgb inner = InnerColour(cell(column + 1, row + 1));
            std::set<QRgb> colours;
            bool ringIsBackground = true;
            bool centreIsInner = true;
            for (int y = 0; y < cellSize; ++y)
                for (int x = 0; x < cellSize; ++x) {
                    const QRgb pixel =
                        shown.pixel(origin + QPoint(column * cellSize + x, row * cellSize + y));
                    colours.insert(pixel);
                    const bool ring = x == 0 || y == 0 || x == cellSize - 1 || y == cellSize - 1;
                    const bool centre =
                        x >= inset && y >= inset && x < cellSize - inset && y < cellSize - inset;
                    if (ring && pixel != Background) ringIsBackground = false;
                    if (centre && pixel != inner) centreIsInner = false;
                }
            colours.erase(Background);
            colours.erase(inner);
            const std::string where = "cell " + std::to_string(column + 1) + "," + std::to_string(row + 1);
            ASSERT_TRUE(ringIsBackground) << where << ": the tile leaks over the cell's edge";
            ASSERT_TRUE(centreIsInner) << where << ": the tile does not fill its cell";
            ASSERT_TRUE(colours.empty()) << where << ": blended colour " << std::hex << *colours.begin();
        }
}

TEST(DrawScaled, BoardAndPreviewFillTheirAreasCellForCell) {
    // Odd places, as below a menu bar: at 1.5 they fall between device pixels.
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(Window));
    window.setPalette(palette);
    window.resize(230, 360);
    DrawSurface board(QStringLiteral("Board surface"), &window);
    DrawSurface preview(QStringLiteral("Preview surface"), &window);
    board.setGeometry(8, 29, 128, 320);
    preview.setGeometry(144, 141, 64, 64);
    board.SetVBlankWaiter([] {});
    preview.SetVBlankWaiter([] {});
    FieldDrawing drawing(board, preview, test::TestPictures);
    window.show();
    ASSERT_TRUE(board.ReadyToDraw());

    const qreal ratio = window.devicePixelRatioF();
    const double exactCell = 16 * ratio;
    if (exactCell != std::floor(exactCell)) GTEST_SKIP() << "cells cannot all be equal at " << ratio;
    const int cellSize = static_cast<int>(exactCell);

    const GameState state = test::BoardFromText(Checks, PreviewChecks);
    drawing.ZeichneFeld(state);
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);

    struct Area {
        const char* name;
        const DrawSurface& surface;
        int columns, rows;
        std::function<int(int, int)> cell;
    };
    const Area areas[] = {
        {"board", board, 8, 20, [&](int x, int y) { return state.Feld(x, y); }},
        {"preview", preview, 4, 4, [&](int x, int y) { return state.Vorschau(x, y); }},
    };
    for (const Area& area : areas) {
        SCOPED_TRACE(area.name);
        // Where the area starts in device pixels: the first pixel that is not
        // the window's, at or next to the scaled place.
        const QPoint place = (QPointF(area.surface.pos()) * ratio).toPoint();
        QPoint origin = place;
        for (const QPoint nudge : {QPoint(0, 0), QPoint(-1, 0), QPoint(0, -1), QPoint(-1, -1)})
            if (shown.pixel(place + nudge) != Window) origin = place + nudge;
        const QSize size(area.columns * cellSize, area.rows * cellSize);
        ASSERT_TRUE(QRect(QPoint(0, 0), shown.size()).contains(QRect(origin, size)));
        EXPECT_EQ(shown.pixel(origin - QPoint(1, 0)), Window) << "a band left of the area";
        EXPECT_EQ(shown.pixel(origin - QPoint(0, 1)), Window) << "a band above the area";
        EXPECT_EQ(shown.pixel(origin + QPoint(size.width(), 0)), Window) << "the area is wider";
        EXPECT_EQ(shown.pixel(origin + QPoint(0, size.height())), Window) << "the area is taller";
        ExpectCellsFill(shown, origin, cellSize, area.columns, area.rows, area.cell);
    }
}

TEST(DrawScaled, NearestPixelsLeaveEveryCellTheSameSize) {
    // Whole factors and the common laptop ones: the cells' edges fall on device pixels.
    for (const double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        const int cell = static_cast<int>(16 * ratio);
        const int length = 20 * cell;
        for (int device = 0; device < length; ++device)
            ASSERT_EQ(SourcePixel(device, length, 320) / 16, device / cell) << ratio << " at " << device;
    }
    // A factor that gives no whole cell still fills the area from edge to edge.
    EXPECT_EQ(SourcePixel(0, 166, 128), 0);
    EXPECT_EQ(SourcePixel(165, 166, 128), 127);

    QImage buffer(2, 1, QImage::Format_RGB32);
    buffer.setPixel(0, 0, test::Crimson);
    buffer.setPixel(1, 0, test::SteelBlue);
    QImage scaled(3, 2, QImage::Format_RGB32);
    ScaleNearest(buffer, scaled);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(scaled.pixel(0, y), test::Crimson);
        EXPECT_EQ(scaled.pixel(1, y), test::Crimson);
        EXPECT_EQ(scaled.pixel(2, y), test::SteelBlue);
    }
}

}  // namespace
}  // namespace kubrano
