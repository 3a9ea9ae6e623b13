// Plays the real program in a virtual display: start a game, watch a piece
// fall, hold the drop key until the game is over, then start again.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>

namespace {

using namespace std::chrono_literals;

constexpr QRgb Background = qRgb(0, 0, 41);
constexpr QRgb FallingTile = qRgb(174, 201, 228);
constexpr QRgb BannerYellow = qRgb(247, 255, 17);

QString Xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(XDOTOOL), args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QImage Screen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// The board is the dark area furthest up and left (the preview lies right of it).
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

// Topmost row of the board holding the colour, or -1.
int TopRowOf(const QImage& screen, const QRect& board, QRgb colour) {
    for (int y = board.top(); y <= board.bottom(); ++y)
        for (int x = board.left(); x <= board.right(); ++x)
            if (screen.pixel(x, y) == colour) return y - board.top();
    return -1;
}

// Polls the screen until `seen` holds, at most `limit`.
bool WaitFor(std::chrono::milliseconds limit, const std::function<bool(const QImage&)>& seen) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (seen(Screen())) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

TEST(EndToEnd, PlayUntilGameOverAndStartAgain) {
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SDL_AUDIODRIVER", "dummy");
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    game.start(QStringLiteral(KUBRANO_BINARY), {});
    ASSERT_TRUE(game.waitForStarted(10000));

    QString window;
    for (int i = 0; i < 200 && window.isEmpty(); ++i) {
        window = Xdotool({"search", "--name", "^Kubrano$"}).section('\n', 0, 0);
        if (window.isEmpty()) std::this_thread::sleep_for(50ms);
    }
    ASSERT_FALSE(window.isEmpty()) << "the main window never appeared";
    std::this_thread::sleep_for(500ms);
    Xdotool({"windowfocus", "--sync", window});

    Xdotool({"key", "F2"});
    std::optional<QRect> board;
    ASSERT_TRUE(WaitFor(5s, [&](const QImage& s) { return (board = FindBoard(s)).has_value(); }))
        << "the board was never drawn";

    int firstSeen = -1;
    ASSERT_TRUE(WaitFor(5s, [&](const QImage& s) {
        return (firstSeen = TopRowOf(s, *board, FallingTile)) >= 0;
    })) << "no piece appeared";
    EXPECT_TRUE(WaitFor(3s, [&](const QImage& s) { return TopRowOf(s, *board, FallingTile) > firstSeen; }))
        << "the piece did not fall";

    Xdotool({"keydown", "space"});
    const bool over = WaitFor(60s, [&](const QImage& s) { return TopRowOf(s, *board, BannerYellow) >= 0; });
    Xdotool({"keyup", "space"});
    ASSERT_TRUE(over) << "holding the drop key never ended the game";
    EXPECT_EQ(TopRowOf(Screen(), *board, BannerYellow), 160 + 3) << "the banner letters stand in row 11";

    Xdotool({"key", "F2"});
    EXPECT_TRUE(WaitFor(3s, [&](const QImage& s) { return TopRowOf(s, *board, BannerYellow) < 0; }))
        << "a new game did not clear the banner";

    Xdotool({"key", "F12"});
    ASSERT_TRUE(game.waitForFinished(10000)) << "F12 did not end the program";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
