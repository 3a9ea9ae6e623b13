// Plays the real program in a virtual display: start a game, watch a piece
// fall, hold the drop key until the game is over, then start again.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include <QGuiApplication>

#include "tests/e2e/x_driver.h"

namespace {

using namespace std::chrono_literals;
using namespace kubrano::e2e;

TEST(EndToEnd, PlayUntilGameOverAndStartAgain) {
    QProcess game;
    const QString window = StartGame(game);
    ASSERT_FALSE(window.isEmpty()) << "the main window never appeared";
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
