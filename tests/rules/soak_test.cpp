// Many seeded games played with random input in the order of the game tick,
// checking after every step that the board never reaches a state play cannot explain.

#include <gtest/gtest.h>

#include <random>

#include "board_text.h"
#include "fake_window.h"
#include "rules/clearing.h"
#include "rules/landing.h"
#include "rules/pieces.h"
#include "rules/steering.h"

namespace kubrano {
namespace {

::testing::AssertionResult BoardIsSound(const GameState& state, bool running) {
    int falling = 0;
    for (int y = Board::MinY; y <= Board::MaxY; ++y) {
        for (int x = Board::MinX; x <= Board::MaxX; ++x) {
            const int v = state.Feld(x, y);
            if (v < Leer || v > Gekreuzt) return ::testing::AssertionFailure() << "value " << v;
            if (v == Gekreuzt) return ::testing::AssertionFailure() << "crossed cell left behind";
            if (y <= 0 && v == Gesetzt)
                return ::testing::AssertionFailure() << "fixed cell in hidden row " << y;
            falling += v == Block;
        }
    }
    if (running && falling != 4)
        return ::testing::AssertionFailure() << falling << " falling cells in a running game";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CountersMovedLegally(const GameState& before, const GameState& after) {
    const int lines = after.Lines - before.Lines;
    const int score = after.Score - before.Score;
    if (lines < 0 || lines > 4) return ::testing::AssertionFailure() << "lines grew by " << lines;
    if (score == 0 && lines == 0) return ::testing::AssertionSuccess();
    if (score == 100 + ClearScore(lines)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "score grew by " << score << " with " << lines << " rows";
}

TEST(Soak, RandomGamesKeepTheBoardSound) {
    constexpr long GravitySteps = 1'000'000;
    std::mt19937 rng(20261216);
    std::bernoulli_distribution left(0.25), right(0.25), turnCw(0.15), turnCcw(0.15), drop(0.02);
    PieceSource pieces = PieceSource::Seeded(7);
    test::QuietWindow window;
    GameState state;
    long gravity = 0, games = 0, clearedRows = 0;

    auto newGame = [&] {
        ResetGame(state);
        window.timerRunning = true;
        NeuerBlock(state, pieces);
        HauRein(state, pieces);
        ++games;
    };
    newGame();

    // One step: apply `op`, then check everything the rules promise.
    auto step = [&](auto op, const char* what) {
        const GameState before = state;
        op();
        ASSERT_TRUE(BoardIsSound(state, window.timerRunning)) << what << " after game " << games << "\n"
                                                              << test::DrawRows(state.Feld, -4, 20);
        ASSERT_TRUE(CountersMovedLegally(before, state)) << what;
    };

    while (gravity < GravitySteps) {
        if (left(rng)) step([&] { NachLinks(state); }, "left");
        if (right(rng)) step([&] { NachRechts(state); }, "right");
        if (turnCw(rng)) step([&] { RotateRechts(state); }, "clockwise");
        if (turnCcw(rng)) step([&] { RotateLinks(state); }, "counter-clockwise");
        if (drop(rng)) step([&] { Runterdamit(state, window, pieces); }, "drop");
        if (window.timerRunning && state.Ticks % 3 == 0) {
            step([&] { CheckBlock(state, window, pieces); }, "landing check");
            step([&] { BlockRunter(state); }, "gravity");
            ++gravity;
        }
        if (::testing::Test::HasFatalFailure()) return;
        if (++state.Ticks == 100000) state.Ticks = 1;
        if (!window.timerRunning) {
            clearedRows += state.Lines;
            newGame();
        }
    }
    // Sanity: the random play really reached the interesting situations.
    EXPECT_GT(games, 1000);
    EXPECT_GT(clearedRows, 100);
}

}  // namespace
}  // namespace kubrano
