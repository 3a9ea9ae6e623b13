// Plays the real program on an X server of its own: start a game, watch a piece
// fall, hold the drop key until the game is over, then start again.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "tests/e2e/private_display_main.h"
#include "tests/e2e/x_driver.h"

namespace {

using namespace std::chrono_literals;
using namespace kubrano::e2e;

TEST(EndToEnd, PlayUntilGameOverAndStartAgain) {
    QProcess game;
    const QString window = StartGame(game);
    ASSERT_FALSE(window.isEmpty()) << "the main window never appeared";
    ASSERT_TRUE(Focus(window)) << "the window never took the keyboard focus";

    const std::optional<QRect> board = StartGameAndSeeAPieceFall();
    ASSERT_TRUE(board.has_value()) << "F2 brought no falling piece";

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

// The keyboard leaves for another program and comes back within a tenth of a
// second, while the turn key is held and let go over there. Qt sees no
// deactivation in so short a time; the key must still count as let go, so
// the piece keeps its shape and place across the board's next redraws.
TEST(EndToEnd, KeyLetGoWhileTheFocusIsAwayForAMomentIsNotHeld) {
    const AnotherProgram other({0, 0, 100, 100});
    QProcess game;
    const QString window = StartGame(game);
    ASSERT_FALSE(window.isEmpty()) << "the main window never appeared";
    ASSERT_TRUE(Focus(window)) << "the window never took the keyboard focus";
    const QString otherId = other.Id();
    ASSERT_FALSE(otherId.isEmpty()) << "the other program's window never appeared";
    const std::optional<QRect> board = StartGameAndSeeAPieceFall();
    ASSERT_TRUE(board.has_value()) << "F2 brought no falling piece";

    // One xdotool run: separate runs would take longer than Qt's wait.
    Xdotool({"keydown", "Up", "sleep", "0.05", "windowfocus", otherId, "sleep", "0.03", "keyup", "Up",
             "windowfocus", window});
    std::this_thread::sleep_for(300ms);  // the one turn the held key made is over
    const auto columns = ColumnsOf(Screen(), *board, FallingTile);
    ASSERT_TRUE(columns.has_value()) << "no falling piece";
    for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(70ms);  // more than a tick
        EXPECT_EQ(ColumnsOf(Screen(), *board, FallingTile), columns) << "the piece still turns: the key is held";
    }

    Xdotool({"key", "F12"});
    ASSERT_TRUE(game.waitForFinished(10000)) << "F12 did not end the program";
    EXPECT_EQ(game.exitCode(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return kubrano::e2e::RunOnPrivateDisplay(argc, argv, {}, [] { return RUN_ALL_TESTS(); });
}
