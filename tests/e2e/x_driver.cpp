#include "tests/e2e/x_driver.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include <QGuiApplication>
#include <QPixmap>
#include <QRasterWindow>
#include <QScreen>

#include "tests/e2e/spawned_process.h"

namespace kubrano::e2e {

using namespace std::chrono_literals;

// Blocks for up to 5 s. The outcome of the wait is not reported, so a failed run shows only as
// missing output. Trimming drops the final newline, which lets callers compare ids as plain
// strings.
QString Xdotool(const QStringList& args, const QString& display) {
    QProcess p;
    if (!display.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(XDOTOOL), args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QImage Screen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Takes the smallest x and the smallest y separately, so the corner may combine two different
// pixels. `left` still equals the width only when no pixel matched.
std::optional<QRect> FindBoard(const QImage& screen) {
    int left = screen.width(), top = screen.height();
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (Near(screen.pixel(x, y), Background)) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    if (left == screen.width()) return std::nullopt;
    // The size is assumed, not measured: 128 px is eight columns of 16 px.
    return QRect(left, top, 128, 320);
}

AnotherProgram::AnotherProgram(const QRect& place) : window_(std::make_unique<QRasterWindow>()) {
    window_->setTitle("Another program");
    window_->setGeometry(place);
    window_->show();
}

AnotherProgram::~AnotherProgram() = default;

QString AnotherProgram::Id() const {
    QGuiApplication::processEvents();  // let it be mapped
    return WaitForWindow("^Another program$", 5s);
}

std::optional<std::pair<int, int>> ColumnsOf(const QImage& shot, const QRect& board, QRgb colour) {
    std::optional<std::pair<int, int>> columns;
    for (int y = board.top(); y <= board.bottom(); ++y)
        for (int x = board.left(); x <= board.right(); ++x) {
            if (shot.pixel(x, y) != colour) continue;
            // A pixel 37 px right of the board's edge gives 37 / 16 = column 2; the last one, at
            // 127, gives column 7.
            const int column = (x - board.left()) / 16;
            columns = columns ? std::pair{std::min(columns->first, column), std::max(columns->second, column)}
                              : std::pair{column, column};
        }
    return columns;
}

// Each channel may differ by 8, so Background's blue of 41 matches 33 to 49, while pure black
// stays distinct.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// Counts pixel rows, not cells, from the board's top edge.
int TopRowOf(const QImage& screen, const QRect& board, QRgb colour) {
    for (int y = board.top(); y <= board.bottom(); ++y)
        for (int x = board.left(); x <= board.right(); ++x)
            if (Near(screen.pixel(x, y), colour)) return y - board.top();
    return -1;
}

bool WaitFor(std::chrono::milliseconds limit, const std::function<bool(const QImage&)>& seen,
             const ScreenShot& shoot) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (seen(shoot())) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

QString WaitForWindow(const QString& namePattern, std::chrono::milliseconds limit, const QString& display) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Searches before looking at the clock, so even a zero limit gets one try.
    do {
        // A window is named before it is mapped, and an unmapped one cannot take the focus.
        const QString window =
            Xdotool({"search", "--onlyvisible", "--name", namePattern}, display).section('\n', 0, 0);
        if (!window.isEmpty()) return window;
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < end);
    return {};
}

bool Focus(const QString& window, const QString& display) {
    // Without a window manager nobody retries for us: a focus asked for while the
    // server still maps the window fails, and every key after it is lost.
    for (int attempt = 0; attempt < 50; ++attempt) {
        Xdotool({"windowfocus", window}, display);
        // Compares text, so `window` must be written as xdotool prints it, as WaitForWindow
        // returns it.
        if (Xdotool({"getwindowfocus"}, display) == window) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

std::optional<QRect> StartGameAndSeeAPieceFall(const QString& display, const ScreenShot& shoot) {
    const auto waitFor = [&](std::chrono::milliseconds limit,
                             const std::function<bool(const QImage&)>& seen) {
        return WaitFor(limit, seen, shoot);
    };
    Xdotool({"key", "F2"}, display);
    std::optional<QRect> board;
    if (!waitFor(5s, [&](const QImage& s) { return (board = FindBoard(s)).has_value(); }))
        return std::nullopt;
    // Near the top, where a new game brings its piece in: until F2 has
    // reached the screen the last game's piece may still be falling further
    // down, and the new one would have to fall past it to count as falling.
    // A new piece's highest cell stays in these rows for most of a second.
    constexpr int EntryRows = 4;
    int firstSeen = -1;
    if (!waitFor(5s, [&](const QImage& s) {
            firstSeen = TopRowOf(s, *board, FallingTile);
            return firstSeen >= 0 && firstSeen < EntryRows;
        }))
        return std::nullopt;
    if (!waitFor(3s, [&](const QImage& s) { return TopRowOf(s, *board, FallingTile) > firstSeen; }))
        return std::nullopt;
    return board;
}

bool LaunchGame(QProcess& game, const QStringList& extraEnvironment, QProcess::ProcessChannelMode channels) {
    game.setProcessEnvironment(WithEntries(QProcessEnvironment::systemEnvironment(),
                                           QStringList{"SDL_AUDIODRIVER=dummy"} + extraEnvironment));
    game.setProcessChannelMode(channels);
    game.start(QStringLiteral(KUBRANO_BINARY), {});
    return game.waitForStarted(10000);
}

QString StartGame(QProcess& game, const QStringList& extraEnvironment) {
    if (!LaunchGame(game, extraEnvironment)) return {};
    const QString window =
        WaitForWindow("^Kubrano$", 10s, game.processEnvironment().value("DISPLAY"));
    if (!window.isEmpty()) std::this_thread::sleep_for(500ms);  // let it finish its first paint
    return window;
}

}  // namespace kubrano::e2e
