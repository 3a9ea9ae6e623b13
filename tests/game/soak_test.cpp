// Many seeded games played through the real game tick with random input,
// checking after every tick that the board never reaches a state play cannot explain.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <QLabel>

#include "game/game_loop.h"
#include "game/speeds.h"
#include "rules/pieces.h"
#include "tests/game/fakes.h"
#include "tests/rules/board_text.h"
#include "tests/rules/invariants.h"
#include "tests/timer/fake_clock.h"

namespace kubrano {
namespace {

::testing::AssertionResult Sound(const std::string& fault) {
    // An empty string means no fault; other text becomes the failure message, so the asserts below
    // print what is wrong with the board.
    if (fault.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fault;
}

TEST(Soak, RandomGamesKeepTheBoardSound) {
    constexpr long GravitySteps = 1'000'000;
    // The fixed seeds here and in PieceSource::Seeded repeat the same games on each run with the
    // same standard library, so a failure can be played again.
    std::mt19937 rng(20261216);
    std::bernoulli_distribution left(0.25), right(0.25), turnCw(0.15), turnCcw(0.15), drop(0.02);

    QWidget mainWindow;
    test::Activate(mainWindow);
    // A fatal failure inside Activate only leaves that function, so the test has to stop itself
    // here.
    if (::testing::Test::HasFatalFailure()) return;
    InputStates held;
    InputSampler input(mainWindow, [&held] { return held; });
    test::FakeClock clock;
    test::RecordingCues cues;
    DrawSurface board(QStringLiteral("Board surface")), preview(QStringLiteral("Preview surface"));
    FieldDrawing drawing(board, preview);
    QLabel lLines, lScore;
    GameLoopSeams seams;
    seams.pieces = PieceSource::Seeded(7);
    seams.clock = clock.AsClock();
    seams.pause = [](std::chrono::milliseconds) {};
    GameLoop loop({drawing, cues, input, lLines, lScore}, std::move(seams));
    GameState& state = loop.State();
    GameTimer& timer = loop.Timer();
    timer.SetApplicationActive(true);
    long gravity = 0, games = 0, clearedRows = 0;

    const auto newGame = [&] {
        loop.NewGame();
        ++games;
    };
    bool ended = false;
    // Only a flag is set here, because the tick is still running. The new game starts after the
    // checks, and an end reported twice in one tick still starts just one.
    loop.OnGameOver([&ended] { ended = true; });
    newGame();

    while (gravity < GravitySteps) {
        held.reset();
        held[StateLeft] = left(rng);
        held[StateRight] = right(rng);
        held[StateUp] = turnCw(rng);
        held[StateDown] = turnCcw(rng);
        held[StateButton1] = drop(rng);
        // Read before the tick, which moves the counter on; otherwise the count would belong to
        // the next tick.
        gravity += state.Ticks % GravityPeriod == 0;

        const GameState before = state;
        loop.DXMainTimerTimer();
        ASSERT_TRUE(Sound(test::BoardFault(state, timer.Enabled()))) << "in game " << games << "\n"
                                                                     << test::DrawRows(state.Feld, -4, 20);
        ASSERT_TRUE(Sound(test::CounterFault(before, state))) << "in game " << games;
        if (ended) {
            ended = false;
            clearedRows += state.Lines;
            newGame();
        }
    }
    // Sanity: the random play really reached the interesting situations.
    EXPECT_GT(games, 1000);
    EXPECT_GT(clearedRows, 100);
    // The last game started is still open when the loop stops, hence one less; more cues are fine,
    // as one tick can find the end twice.
    EXPECT_GE(std::count(cues.played.begin(), cues.played.end(), CueOhoh), games - 1);
}

}  // namespace
}  // namespace kubrano
