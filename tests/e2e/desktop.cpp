/*
 * Plays the game from outside: keys go in through xdotool, and the answer is read from the colours
 * of screen grabs. Each wait polls with a time limit and reports failure through its return value.
 * FindBoard gives the board in screen coordinates, which TopRowOf then searches, counting rows
 * from the board's top.
 */
#include "tests/e2e/desktop.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <thread>

namespace kubrano::desktop {

using namespace std::chrono_literals;

// The exit code is not read: a program that cannot be started gives an empty string, just like a
// search without a hit.
QString Xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(XDOTOOL), args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString WaitForWindow(const QString& namePattern, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Searches at least once, even with a limit of zero. xdotool prints one window per line, and
    // the first is taken.
    do {
        const QString window = Xdotool({"search", "--name", namePattern}).section('\n', 0, 0);
        if (!window.isEmpty()) return window;
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < end);
    return {};
}

QImage Screen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// The leftmost column and the topmost row are found independently and may come from different
// pixels. The size is not measured but set to 128 x 320.
std::optional<QRect> FindBoard(const QImage& screen) {
    int left = screen.width(), top = screen.height();
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel(x, y) == Background) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    if (left == screen.width()) return std::nullopt;
    return QRect(left, top, 128, 320);
}

int TopRowOf(const QImage& screen, const QRect& board, QRgb colour) {
    for (int y = board.top(); y <= board.bottom(); ++y)
        for (int x = board.left(); x <= board.right(); ++x)
            if (screen.pixel(x, y) == colour) return y - board.top();
    return -1;
}

bool WaitFor(std::chrono::milliseconds limit, const std::function<bool(const QImage&)>& seen) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (seen(Screen())) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

std::optional<QRect> StartGameAndSeeAPieceFall() {
    Xdotool({"key", "F2"});
    std::optional<QRect> board;
    if (!WaitFor(5s, [&](const QImage& s) { return (board = FindBoard(s)).has_value(); }))
        return std::nullopt;
    int firstSeen = -1;
    // Keeps the row of the first sighting for the comparison below.
    if (!WaitFor(5s, [&](const QImage& s) { return (firstSeen = TopRowOf(s, *board, FallingTile)) >= 0; }))
        return std::nullopt;
    // Only a lower row proves a fall; a grab without the colour gives -1 and keeps the wait going.
    if (!WaitFor(3s, [&](const QImage& s) { return TopRowOf(s, *board, FallingTile) > firstSeen; }))
        return std::nullopt;
    return board;
}

}  // namespace kubrano::desktop
