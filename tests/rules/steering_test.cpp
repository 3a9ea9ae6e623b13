/*
 * Tests moving the falling cells sideways and turning them about the centre held in DrehX and
 * DrehY. DarfLinks and DarfRechts answer whether a move is allowed, and NachLinks and NachRechts
 * carry it out or leave the state alone. RotateRechts and RotateLinks turn all cells or none.
 * Pieces either enter through NeuerBlock and HauRein or are written as text with a centre, which
 * must fit the drawing, since turns are computed from it.
 */
#include <gtest/gtest.h>

#include "rules/landing.h"
#include "rules/pieces.h"
#include "rules/steering.h"
#include "tests/rules/board_text.h"
#include "tests/rules/fake_window.h"

namespace kubrano {
namespace {

using test::DrawRows;
using test::StateWith;

// A fresh game state with the given type just entered: its cells lie in the hidden rows -4 to -1,
// with an empty board below.
GameState Entered(int type) {
    GameState state;
    PieceSource pieces = test::Always(type);
    NeuerBlock(state, pieces);
    HauRein(state, pieces);
    return state;
}

// Counts how many moves are allowed before the wall. The state is taken by value, so the caller
// can measure both directions from the same start. The loop ends only if the move really advances
// the piece towards a refusal.
int Steps(GameState state, void (*move)(GameState&), bool (*allowed)(const GameState&)) {
    int n = 0;
    while (allowed(state)) {
        move(state);
        ++n;
    }
    return n;
}

TEST(Sideways, ReachOfEachTypeOnAnEmptyBoard) {
    struct Case {
        int type, left, right;
    };
    // The reach follows from the columns covered on entry, out of 8. The bar fills column 4 alone,
    // giving 3 steps left and 4 right; type 7 covers columns 3 to 5, giving 2 and 3.
    const Case cases[] = {{1, 3, 3}, {2, 3, 4}, {3, 3, 3}, {4, 3, 3}, {5, 3, 3}, {6, 3, 3}, {7, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const GameState state = Entered(c.type);
        EXPECT_EQ(Steps(state, NachLinks, DarfLinks), c.left);
        EXPECT_EQ(Steps(state, NachRechts, DarfRechts), c.right);
    }
}

TEST(Sideways, MoveCarriesTheCentreAndEveryCell) {
    GameState state = StateWith("-1 ...oo...\n0 ...oo...", 1, 4, -1);
    NachLinks(state);
    EXPECT_EQ(DrawRows(state.Feld, -1, 0), "-1 ..oo....\n0 ..oo....\n");
    EXPECT_EQ(state.DrehX, 3);
    NachRechts(state);
    NachRechts(state);
    EXPECT_EQ(DrawRows(state.Feld, -1, 0), "-1 ....oo..\n0 ....oo..\n");
    EXPECT_EQ(state.DrehX, 5);
}

TEST(Sideways, WallInAHiddenRowRefuses) {
    GameState state = StateWith("-4 o.......\n-3 o.......\n-2 o.......\n-1 o.......", 2, 1, -3);
    EXPECT_FALSE(DarfLinks(state));
    // The move asks for permission itself: called in spite of the refusal, it must not shift the
    // centre, or later turns would go about a point away from the piece.
    NachLinks(state);
    EXPECT_EQ(state.DrehX, 1);
    EXPECT_TRUE(DarfRechts(state));
}

TEST(Sideways, FixedCellBesideAnyFallingCellRefusesOnlyThatSide) {
    // The overhang at row 5 touches the piece's lower cell only.
    const GameState state = StateWith(
        "4 ...oo...\n"
        "5 ..#o....\n"
        "6 ..#o....\n",
        6, 4, 5);
    EXPECT_FALSE(DarfLinks(state));
    EXPECT_TRUE(DarfRechts(state));

    // Fixed cells diagonal to or below the piece do not refuse a move.
    const GameState free = StateWith(
        "3 ..#..#..\n"
        "4 ...oo...\n"
        "5 ...o.#..\n"
        "6 ...o....\n"
        "7 ..###...\n",
        6, 4, 5);
    // Only the cells directly left and right of a falling cell matter. The fixed cell at column 6
    // of row 5 has an empty cell between it and the piece at column 4.
    EXPECT_TRUE(DarfLinks(free));
    EXPECT_TRUE(DarfRechts(free));
}

TEST(Sideways, AllowedMoveShiftsTheCentreEvenWithNothingFalling) {
    GameState state;
    NachLinks(state);
    NachLinks(state);
    NachRechts(state);
    // With no falling cell nothing can refuse, so the centre goes 0, -1, -2, -1. It may thus leave
    // the board, and other rules cannot rely on it lying inside.
    EXPECT_EQ(state.DrehX, -1);
}

TEST(Rotation, Type3ClockwiseWalksAndReturns) {
    GameState state = Entered(3);
    // With y growing downwards, a clockwise turn takes the offset (dx, dy) from the centre to
    // (-dy, dx). The centre is (5, -2), so the cell at (4, -3) has offset (-1, -1), which becomes
    // (1, -1), and lands at (6, -3). The fourth picture is the entry position again.
    const char* const sequence[] = {
        "-4 ........\n-3 ...ooo..\n-2 .....o..\n-1 ........\n",
        "-4 ........\n-3 .....o..\n-2 .....o..\n-1 ....oo..\n",
        "-4 ........\n-3 ........\n-2 ...o....\n-1 ...ooo..\n",
        "-4 ........\n-3 ...oo...\n-2 ...o....\n-1 ...o....\n",
    };
    for (const char* expected : sequence) {
        RotateRechts(state);
        EXPECT_EQ(DrawRows(state.Feld, -4, -1), expected);
        EXPECT_EQ(state.DrehX, 5);
        EXPECT_EQ(state.DrehY, -2);
    }
}

TEST(Rotation, BarTurnsFlatOnceFromEntryEitherWay) {
    // The centre is (4, -3), the second cell from the top, so the bar lies in columns 2 to 5 after
    // a clockwise turn and in columns 3 to 6 after the other. A second turn the same way would put
    // an end two rows above the centre, in row -5, outside the board.
    GameState cw = Entered(2);
    RotateRechts(cw);
    EXPECT_EQ(DrawRows(cw.Feld, -4, -1), "-4 ........\n-3 .oooo...\n-2 ........\n-1 ........\n");
    const GameState flat = cw;
    RotateRechts(cw);  // would need row -5
    EXPECT_EQ(cw, flat);

    GameState ccw = Entered(2);
    RotateLinks(ccw);
    EXPECT_EQ(DrawRows(ccw.Feld, -4, -1), "-4 ........\n-3 ..oooo..\n-2 ........\n-1 ........\n");
    const GameState flatToo = ccw;
    RotateLinks(ccw);
    EXPECT_EQ(ccw, flatToo);
}

TEST(Rotation, FourTurnsBringEveryTypeBack) {
    for (int type = 3; type <= 7; ++type) {
        for (const auto turn : {RotateRechts, RotateLinks}) {
            SCOPED_TRACE("type " + std::to_string(type));
            GameState state = Entered(type);
            // Falling eight rows gives the piece room on every side, so no turn is refused for
            // lack of space.
            for (int fall = 0; fall < 8; ++fall) BlockRunter(state);
            const GameState start = state;
            for (int i = 0; i < 4; ++i) {
                const GameState before = state;
                turn(state);
                // Without this check four refused turns would also end at the start position and
                // pass.
                EXPECT_NE(state, before) << "turn " << i << " refused";
            }
            EXPECT_EQ(state, start);
        }
    }
}

TEST(Rotation, SquareNeverTurns) {
    // Nothing around the square blocks it, so the refusal must come from the piece itself. Turned
    // about (4, 5) like other types, its cell at (4, 6) would go to (3, 5) and the square would
    // wander sideways.
    GameState state = StateWith("5 ...oo...\n6 ...oo...", 1, 4, 5);
    const GameState before = state;
    RotateRechts(state);
    RotateLinks(state);
    EXPECT_EQ(state, before);
}

TEST(Rotation, RefusedTurnsLeaveThePieceExactlyAsItWas) {
    struct Case {
        const char* name;
        GameState state;
        void (*turn)(GameState&);
    };
    // In the wall case the centre is in column 8, so the cell above it would go to column 9. In
    // the last case the lowest cell, two below the centre (4, 6), would go to (6, 6), which is
    // fixed; a clockwise turn would use columns 2 to 5 and miss it.
    const Case cases[] = {
        // The T lying in row 20 would need row 21 either way.
        {"floor cw", StateWith("19 ...o....\n20 ..ooo...", 7, 4, 20), RotateRechts},
        {"floor ccw", StateWith("19 ...o....\n20 ..ooo...", 7, 4, 20), RotateLinks},
        // Upright bar at the right wall turning flat would leave the board.
        {"wall", StateWith("5 .......o\n6 .......o\n7 .......o\n8 .......o", 2, 8, 6), RotateRechts},
        // One target cell on a fixed cell is enough.
        {"fixed", StateWith("5 ...o....\n6 ...o.#..\n7 ...o....\n8 ...o....", 2, 4, 6), RotateLinks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state = c.state;
        c.turn(state);
        // Comparing the whole state also catches a turn that moved some cells before meeting the
        // obstacle.
        EXPECT_EQ(state, c.state);
    }
}

TEST(Rotation, BothTurnsInOneTickCancel) {
    GameState state = Entered(4);
    // Away from the top and the floor both turns succeed, so the second really has to undo the
    // first.
    for (int fall = 0; fall < 5; ++fall) BlockRunter(state);
    const GameState before = state;
    RotateRechts(state);
    RotateLinks(state);
    EXPECT_EQ(state, before);
}

TEST(Rotation, MoreThanFourFallingCellsAllTurn) {
    // Left behind by a game that ended: six falling cells about one centre.
    GameState state = StateWith(
        "5 ...ooo..\n"
        "6 ...ooo..\n",
        3, 4, 5);
    // Old and new positions overlap at (4, 5) and (4, 6), so the turn must not erase a cell it has
    // already placed. The count of six below would fall short if it did.
    RotateRechts(state);
    EXPECT_EQ(DrawRows(state.Feld, 4, 7),
              "4 ........\n"
              "5 ..oo....\n"
              "6 ..oo....\n"
              "7 ..oo....\n");
    EXPECT_EQ(test::CountCells(state.Feld, Block), 6);
}

}  // namespace
}  // namespace kubrano
