// States no game reaches, with the centre and the counters at the ends of
// their range: every rule must stay defined, move nothing it should not, and
// never wrap a counter round to the other end.

#include <gtest/gtest.h>

#include <limits>

#include "tests/rules/board_text.h"
#include "tests/rules/fake_window.h"
#include "rules/landing.h"
#include "rules/steering.h"

namespace kubrano {
namespace {

constexpr int Max = std::numeric_limits<int>::max();
constexpr int Min = std::numeric_limits<int>::min();

const char* const FallingT =
    " 5 ...o....\n"
    " 6 ..ooo...\n";

TEST(Extremes, CentreStopsAtTheEndsOfItsRange) {
    GameState state = test::StateWith(FallingT, 7, Max, Max);
    BlockRunter(state);
    EXPECT_EQ(state.DrehY, Max);
    NachRechts(state);
    EXPECT_EQ(state.DrehX, Max);
    EXPECT_EQ(test::DrawRows(state.Feld, 6, 7), "6 ....o...\n7 ...ooo..\n");

    state.DrehX = Min;
    NachLinks(state);
    EXPECT_EQ(state.DrehX, Min);
}

// A centre far off the board sends every target off it: the turn is refused.
TEST(Extremes, TurnsAboutAFarCentreAreRefused) {
    for (const auto& [x, y] : {std::pair{Max, Max}, {Min, Min}, {Max, Min}, {Min, Max}, {4, Min}, {Max, 6}}) {
        GameState state = test::StateWith(FallingT, 7, x, y);
        const Board before = state.Feld;
        RotateRechts(state);
        EXPECT_EQ(state.Feld, before) << x << "," << y;
        RotateLinks(state);
        EXPECT_EQ(state.Feld, before) << x << "," << y;
    }
}

TEST(Extremes, CountersStopAtTheirLargestValue) {
    // The T lands on the floor and completes row 20.
    GameState state = test::StateWith(
        "19 ...o....\n"
        "20 ###ooo##\n",
        7, 4, 20);
    state.NextBlock = 2;
    state.Score = Max - 50;
    state.Lines = Max;
    test::QuietWindow window;
    PieceSource pieces = test::Always(3);
    CheckBlock(state, window, pieces);
    EXPECT_EQ(state.Score, Max);
    EXPECT_EQ(state.Lines, Max);
}

}  // namespace
}  // namespace kubrano
