#include <gtest/gtest.h>

#include "rules/landing.h"
#include "rules/pieces.h"
#include "tests/rules/board_text.h"
#include "tests/rules/fake_window.h"

namespace kubrano {
namespace {

using test::CountCells;
using test::DrawRows;
using test::FakeWindow;
using test::StateWith;
using Calls = std::vector<std::string>;

class Landing : public ::testing::Test {
protected:
    FakeWindow window;
    PieceSource pieces = test::Always(1);

    int Check(GameState& state) { return CheckBlock(state, window, pieces); }
};

TEST_F(Landing, PieceOnTheFloorIsFixedScoredAndReplaced) {
    GameState state = StateWith("19 ...oo...\n20 ...oo...", 1, 4, 19);
    state.NextBlock = 1;
    BlockRunter(state);  // row 20 holds a falling cell: nothing moves, the centre stays
    EXPECT_EQ(DrawRows(state.Feld, 19, 20), "19 ...oo...\n20 ...oo...\n");
    EXPECT_EQ(state.DrehY, 19);

    EXPECT_EQ(Check(state), Rested);
    EXPECT_EQ(DrawRows(state.Feld, -4, -1), "-4 ........\n-3 ........\n-2 ...oo...\n-1 ...oo...\n");
    EXPECT_EQ(DrawRows(state.Feld, 19, 20), "19 ...##...\n20 ...##...\n");
    EXPECT_EQ(state.Score, 100);
    EXPECT_EQ(window.calls, Calls{"draw"});  // the redraw of a clearance that cleared nothing
}

TEST_F(Landing, OneCellOverAnOverhangIsEnough) {
    GameState state = StateWith(
        "10 ...ooo..\n"
        "11 .....o..\n"
        "12 .....#..\n",
        6, 5, 10);
    EXPECT_EQ(Check(state), Rested);
    EXPECT_EQ(DrawRows(state.Feld, 10, 12), "10 ...###..\n11 .....#..\n12 .....#..\n");
}

TEST_F(Landing, FallingPieceStaysAndFallsOneRow) {
    GameState state = StateWith("10 ...o....\n11 ..ooo...\n13 ..###...", 7, 4, 11);
    EXPECT_EQ(Check(state), StillFalling);
    EXPECT_TRUE(window.calls.empty());
    BlockRunter(state);
    EXPECT_EQ(DrawRows(state.Feld, 10, 13), "10 ........\n11 ...o....\n12 ..ooo...\n13 ..###...\n");
    EXPECT_EQ(state.DrehY, 12);
}

TEST_F(Landing, CrossedCellsDoNotSupportAndAreFallenThrough) {
    GameState state = StateWith("8 ...o....\n9 ...x....\n10 ...x....", 2, 4, 8);
    EXPECT_EQ(Check(state), StillFalling);
    BlockRunter(state);
    BlockRunter(state);
    EXPECT_EQ(DrawRows(state.Feld, 8, 10), "8 ........\n9 ........\n10 ...o....\n");
}

TEST_F(Landing, DropFromEntryLandsOnTheFloorAndStopsAtTheNextPiece) {
    GameState state;
    NeuerBlock(state, pieces);
    HauRein(state, pieces);
    // Entirely hidden: the landing check sees nothing, so the drop does nothing.
    const GameState hidden = state;
    Runterdamit(state, window, pieces);
    EXPECT_EQ(state, hidden);

    BlockRunter(state);  // lower cells reach row 0
    Runterdamit(state, window, pieces);
    EXPECT_EQ(DrawRows(state.Feld, 19, 20), "19 ...##...\n20 ...##...\n");
    EXPECT_EQ(DrawRows(state.Feld, -2, -1), "-2 ...oo...\n-1 ...oo...\n");
    EXPECT_EQ(CountCells(state.Feld, Block), 4);
    EXPECT_EQ(state.Score, 100);
}

TEST_F(Landing, FallingCellOfRowZeroOnTheStackEndsTheGame) {
    GameState state = StateWith(
        "-1 ...oo...\n"
        " 0 ...oo...\n"
        " 1 ...#....\n"
        " 2 ...#....\n",
        1, 4, -1);
    const GameState before = state;
    EXPECT_EQ(Check(state), Rested);
    EXPECT_EQ(window.calls, (Calls{"stop", "banner", "cue1"}));
    EXPECT_EQ(state, before);  // nothing fixed, nothing scored
}

TEST_F(Landing, FixedCellsInRowOneAloneDoNotEndTheGame) {
    GameState state = StateWith("-1 ...oo...\n0 ...oo...\n1 ##.....#", 1, 4, -1);
    EXPECT_EQ(Check(state), StillFalling);
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(Landing, PieceComingToRestAgainstTheTopEndsTheGameEvenWhenItFillsRowOne) {
    // The bar rests on row 2 with its top three cells still hidden; its lowest
    // cell completes row 1, which is cleared away. The cells left in rows -2..0
    // must not play on as a second piece.
    GameState state = StateWith(
        "-2 ...o....\n"
        "-1 ...o....\n"
        " 0 ...o....\n"
        " 1 ###o####\n"
        " 2 ...#....\n",
        2, 4, -1);
    EXPECT_EQ(Check(state), Rested);
    EXPECT_EQ(window.calls, (Calls{"draw", "cue0", "pause", "clear", "draw", "stop", "banner", "cue1"}));
    EXPECT_EQ(state.Score, 100 + 800);
    EXPECT_EQ(state.Lines, 1);
    EXPECT_EQ(DrawRows(state.Feld, 1, 2), "1 ........\n2 ...#....\n");
}

TEST_F(Landing, NothingLandsAfterTheGameHasEnded) {
    // Both columns of the square stand on the stack: the left cell ends the
    // game, and the right one must not then land the square over the banner.
    GameState state = StateWith("-1 ...oo...\n0 ...oo...\n1 ...##...", 1, 4, -1);
    const GameState before = state;
    EXPECT_EQ(Check(state), Rested);
    EXPECT_EQ(window.calls, (Calls{"stop", "banner", "cue1"}));
    EXPECT_EQ(state, before);
}

TEST_F(Landing, DropIntoTheTopEndsTheGameAndStops) {
    GameState state = StateWith("-1 ...oo...\n0 ...oo...\n1 ...#....\n2 ...#....", 1, 4, -1);
    Runterdamit(state, window, pieces);
    EXPECT_EQ(window.calls, (Calls{"stop", "banner", "cue1"}));
    EXPECT_FALSE(window.timerRunning);
}

TEST(Gravity, OnAnEndedBoardCellsStayBehindOrMerge) {
    GameState state = StateWith(
        "5 ...o.o..\n"
        "6 ...o....\n"
        "7 ...#....\n",
        0, 4, 5);
    BlockRunter(state);
    EXPECT_EQ(DrawRows(state.Feld, 5, 7), "5 ........\n6 ...o.o..\n7 ...#....\n");
    EXPECT_EQ(state.DrehY, 6);
}

TEST(Gravity, AnEmptyBoardStillCountsTheCentreDown) {
    GameState state;
    BlockRunter(state);
    BlockRunter(state);
    EXPECT_EQ(state.DrehY, 2);
    EXPECT_EQ(CountCells(state.Feld, Leer), 200);
}

}  // namespace
}  // namespace kubrano
