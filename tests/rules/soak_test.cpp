// Many seeded games played with random input in the order of the game tick,
// checking after every step that the board never reaches a state play cannot explain.

#include <gtest/gtest.h>

#include <random>

#include "board_text.h"
#include "fake_window.h"
#include "invariants.h"
#include "rules/landing.h"
#include "rules/pieces.h"
#include "rules/steering.h"

namespace kubrano {
namespace {

::testing::AssertionResult Sound(const std::string& fault) {
    if (fault.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fault;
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
        ASSERT_TRUE(Sound(test::BoardFault(state, window.timerRunning)))
            << what << " after game " << games << "\n"
            << test::DrawRows(state.Feld, -4, 20);
        ASSERT_TRUE(Sound(test::CounterFault(before, state))) << what;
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
