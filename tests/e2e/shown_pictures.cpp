#include "tests/e2e/shown_pictures.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "assets/pictures/picture_resources.h"
#include "tests/e2e/x_driver.h"

namespace kubrano::e2e {
namespace {

constexpr QRgb WindowBackground = qRgb(58, 110, 165);  // behind the contents
constexpr int Cell = 16;
constexpr QSize BoardCells{8, 20};
constexpr QSize PreviewCells{4, 4};
constexpr QPoint PreviewOffset{136, 112};  // from the board's corner, pixels of the layout
constexpr int Margin = 8;

int Device(double length, double scale) { return static_cast<int>(std::lround(length * scale)); }
bool WholeScale(double scale) { return scale == std::floor(scale); }

// A tile as it reaches the screen: its transparent colour shows the background.
QImage Shown(Picture picture) {
    QImage tile = LoadPicture(picture).convertToFormat(QImage::Format_RGB32);
    const QRgb key = TransparentColour(picture);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            if (tile.pixel(x, y) == (key | 0xFF000000)) tile.setPixel(x, y, Background);
    return tile;
}

const std::array<QImage, 4>& Tiles() {
    static const std::array<QImage, 4> tiles = {Shown(Picture::Leer), Shown(Picture::Block),
                                                Shown(Picture::Gesetzt), Shown(Picture::Gekreuzt)};
    return tiles;
}

// The picture that the cell at `corner` of the shot shows, by a pixel inside
// its tile's square and off the cross; Leer when it is none of them.
const QImage& TileAt(const QImage& shot, QPoint corner, double scale) {
    const QPoint inside = corner + QPoint(Device(5, scale), Device(5, scale));
    if (shot.rect().contains(inside))
        for (const QImage& tile : Tiles())
            if (tile.pixel(5, 5) == shot.pixel(inside)) return tile;
    return Tiles()[0];
}

// What `cells` at `corner` of the shot must show: each cell the tile it shows.
QImage Expected(const QImage& shot, QPoint corner, QSize cells, double scale) {
    QImage expected(cells * Cell, QImage::Format_RGB32);
    for (int row = 0; row < cells.height(); ++row)
        for (int column = 0; column < cells.width(); ++column) {
            const QImage& tile =
                TileAt(shot, corner + QPoint(Device(column * Cell, scale), Device(row * Cell, scale)), scale);
            for (int y = 0; y < Cell; ++y)
                for (int x = 0; x < Cell; ++x)
                    expected.setPixel(column * Cell + x, row * Cell + y, tile.pixel(x, y));
        }
    return expected;
}

// The first pixel of `area` of the shot that is no copy of `picture` from the
// area's corner: at a whole scale N each picture pixel an N x N block; at
// other scales a pixel of one of the two picture pixels nearest its place, so
// that no colour is blended.
std::optional<QPoint> CopyMismatch(const QImage& shot, const QRect& area, const QImage& picture,
                                   double scale) {
    const auto candidates = [&](int device, int length) {
        if (WholeScale(scale)) {
            const int source = std::min(device / static_cast<int>(scale), length - 1);
            return std::array<int, 2>{source, source};
        }
        const int below = static_cast<int>(std::floor((device + 0.5) / scale - 0.5));
        return std::array<int, 2>{std::clamp(below, 0, length - 1), std::clamp(below + 1, 0, length - 1)};
    };
    for (int y = 0; y < area.height(); ++y) {
        const auto rows = candidates(y, picture.height());
        for (int x = 0; x < area.width(); ++x) {
            const auto columns = candidates(x, picture.width());
            const QRgb pixel = shot.pixel(area.topLeft() + QPoint(x, y));
            bool copied = false;
            for (const int row : rows)
                for (const int column : columns) copied = copied || picture.pixel(column, row) == pixel;
            if (!copied) return area.topLeft() + QPoint(x, y);
        }
    }
    return std::nullopt;
}

// How far `colour` runs from `from` in steps of `step`, inside the shot.
int Run(const QImage& shot, QPoint from, QPoint step, QRgb colour) {
    int length = 0;
    for (QPoint at = from; shot.rect().contains(at) && shot.pixel(at) == colour; at += step) ++length;
    return length;
}

}  // namespace

std::string BoardSeen::Describe() const {
    std::ostringstream out;
    out << "board at " << board.x() << "," << board.y() << ": " << board.width() << " x " << board.height()
        << " of " << expected.width() << " x " << expected.height() << " device pixels, " << below
        << " below, " << right << " right of the preview, pictures ";
    if (firstWrong)
        out << "wrong at " << firstWrong->x() << "," << firstWrong->y();
    else
        out << "exact";
    return out.str();
}

std::optional<BoardSeen> LookAtBoard(const QImage& image, double scale) {
    const QImage shot = image.convertToFormat(QImage::Format_RGB32);
    // Every cell's top and left pixel rows are background, so the board's
    // top row and left column are too, all along.
    std::optional<QPoint> corner;
    for (int y = 0; y < shot.height() && !corner; ++y)
        for (int x = 0; x < shot.width() && !corner; ++x)
            if (shot.pixel(x, y) == Background) corner = QPoint(x, y);
    if (!corner) return std::nullopt;
    BoardSeen seen;
    seen.expected =
        QSize(Device(BoardCells.width() * Cell, scale), Device(BoardCells.height() * Cell, scale));
    seen.board =
        QRect(*corner, QSize(Run(shot, *corner, {1, 0}, Background), Run(shot, *corner, {0, 1}, Background)));
    if (seen.board.width() != seen.expected.width()) return seen;

    seen.firstWrong = CopyMismatch(shot, seen.board, Expected(shot, *corner, BoardCells, scale), scale);
    // The preview's corner, within a device pixel of where the layout puts it.
    const QPoint near = *corner + QPoint(Device(PreviewOffset.x(), scale), Device(PreviewOffset.y(), scale));
    QPoint preview = near;
    for (const QPoint nudge : {QPoint(-1, -1), QPoint(0, -1), QPoint(-1, 0), QPoint(0, 0)})
        if (shot.rect().contains(near + nudge) && shot.pixel(near + nudge) == Background &&
            shot.pixel(near + nudge - QPoint(1, 0)) != Background &&
            shot.pixel(near + nudge - QPoint(0, 1)) != Background)
            preview = near + nudge;
    const QSize previewSize(Device(PreviewCells.width() * Cell, scale),
                            Device(PreviewCells.height() * Cell, scale));
    const QRect previewArea(preview, previewSize);
    if (!shot.rect().contains(previewArea)) {
        if (!seen.firstWrong) seen.firstWrong = preview;
    } else if (!seen.firstWrong) {
        seen.firstWrong =
            CopyMismatch(shot, previewArea, Expected(shot, preview, PreviewCells, scale), scale);
    }
    seen.below = Run(shot, seen.board.bottomLeft() + QPoint(0, 1), {0, 1}, WindowBackground);
    seen.right = Run(shot, previewArea.topRight() + QPoint(1, 0), {1, 0}, WindowBackground);
    return seen;
}

bool SizeByTheRule(const BoardSeen& seen, std::optional<QSize> outer, double scale, std::string* why) {
    // Qt places windows in its own pixels: off by one device pixel at most on a scaled screen.
    const int slack = scale == 1 ? 0 : 1;
    const int margin = Device(Margin, scale);
    const QSize designed(Device(230, scale), Device(384, scale));
    std::ostringstream out;
    const auto byRule = [&](const char* direction, int length, int designedLength, int spare) {
        const bool keptDesigned = std::abs(length - designedLength) <= slack && spare >= 0;
        // Grown: at the designed length the contents would not have been whole.
        const bool least = std::abs(spare - margin) <= slack && length - designedLength > spare;
        if (keptDesigned || least) return true;
        out << direction << " " << length << " with " << spare << " spare, designed " << designedLength
            << ", margin " << margin << "; ";
        return false;
    };
    bool ok = seen.Whole();
    if (!ok) out << "the board is not whole; ";
    if (outer) {
        ok = byRule("width", outer->width(), designed.width(), seen.right) && ok;
        ok = byRule("height", outer->height(), designed.height(), seen.below) && ok;
    } else {
        // The compositor's frame is unknown: the least height, the designed width.
        const int spareRight = Device(230 - 208, scale);
        if (std::abs(seen.below - margin) > slack || std::abs(seen.right - spareRight) > slack) {
            out << seen.below << " below and " << seen.right << " right, not " << margin << " and "
                << spareRight << "; ";
            ok = false;
        }
    }
    if (why) *why = out.str();
    return ok;
}

std::optional<std::string> SplashMismatch(const QImage& image, double scale) {
    const QImage shown = image.convertToFormat(QImage::Format_RGB32);
    const QSize client(Device(533, scale), Device(216, scale));
    std::ostringstream out;
    if (shown.size() != client) {
        out << "the splash is " << shown.width() << " x " << shown.height() << ", not " << client.width()
            << " x " << client.height();
        return out.str();
    }
    const QImage picture = QImage(QString::fromUtf8(SplashPath)).convertToFormat(QImage::Format_RGB32);
    if (const auto wrong = CopyMismatch(shown, shown.rect(), picture, scale)) {
        out << "the splash is no copy of its picture at " << wrong->x() << "," << wrong->y();
        return out.str();
    }
    return std::nullopt;
}

}  // namespace kubrano::e2e
