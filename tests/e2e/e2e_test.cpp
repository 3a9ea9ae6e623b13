// Plays the real program in a virtual display: start a game, watch a piece
// fall, hold the drop key until the game is over, then start again.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/e2e/desktop.h"

namespace kubrano::desktop {
namespace {

using namespace std::chrono_literals;

TEST(EndToEnd, PlayUntilGameOverAndStartAgain) {
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SDL_AUDIODRIVER", "dummy");
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    game.start(QStringLiteral(KUBRANO_BINARY), {});
    ASSERT_TRUE(game.waitForStarted(10000));

    const QString window = WaitForWindow("^Kubrano$", 10s);
    ASSERT_FALSE(window.isEmpty()) << "the main window never appeared";
    std::this_thread::sleep_for(500ms);
    Xdotool({"windowfocus", "--sync", window});

    const std::optional<QRect> board = StartGameAndSeeAPieceFall();
    ASSERT_TRUE(board) << "no piece appeared and fell";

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
}  // namespace kubrano::desktop
