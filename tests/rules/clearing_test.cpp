/*
 * Checks what KillLines does to a board with completed rows, and what RunterSetzen does when
 * called alone. Boards are written as text, passed through the call and drawn back as text, so
 * each expectation shows the whole rows concerned. KillLines takes its drawing, sound and pause
 * services from a FakeWindow, whose call log lets the tests check the order of effects as well as
 * the final board. The rows, the score and the line counter are checked separately, because each
 * could go wrong while the others stay right.
 */
#include <gtest/gtest.h>

#include "rules/clearing.h"
#include "rules/landing.h"
#include "tests/rules/board_text.h"
#include "tests/rules/fake_window.h"

namespace kubrano {
namespace {

using test::CountCells;
using test::DrawRows;
using test::FakeWindow;
using test::StateWith;
using Calls = std::vector<std::string>;

TEST(Clearing, ScoreAndLinesForEachNumberOfRows) {
    struct Case {
        const char* stack;
        int rows;
        int score;
        const char* after;
    };
    // The score grows with the square of the rows cleared at once, 800 for each unit: 2 rows give
    // 2 * 2 * 800 = 3200 and 4 rows give 4 * 4 * 800 = 12800. The first case has one gap in each
    // row, so neither counts.
    const Case cases[] = {
        {"19 #.######\n20 .#######", 0, 0, "19 #.######\n20 .#######\n"},
        {"19 ###.....\n20 ########", 1, 800, "19 ........\n20 ###.....\n"},
        {"18 #.......\n19 ########\n20 ########", 2, 3200, "19 ........\n20 #.......\n"},
        {"17 ..#.....\n18 ########\n19 ########\n20 ########", 3, 7200, "19 ........\n20 ..#.....\n"},
        {"16 ...#....\n17 ########\n18 ########\n19 ########\n20 ########", 4, 12800,
         "19 ........\n20 ...#....\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stack);
        FakeWindow window;
        GameState state = StateWith(c.stack);
        state.Score = 100;
        state.Lines = 7;
        KillLines(state, window);
        EXPECT_EQ(state.Lines, 7 + c.rows);
        EXPECT_EQ(state.Score, 100 + c.score);
        EXPECT_EQ(DrawRows(state.Feld, 19, 20), c.after);
        EXPECT_EQ(CountCells(state.Feld, Gekreuzt), 0);
    }
}

TEST(Clearing, RowsApartAreCrossedShownTogetherAndRemovedOneRedrawEach) {
    GameState state = StateWith(
        "16 .#......\n"
        "17 ########\n"
        "18 #.#.#.#.\n"
        "19 ########\n"
        "20 ##.#####\n");
    // Watch the board at the moment the crossed rows are shown.
    struct Spy : FakeWindow {
        GameState* state = nullptr;
        std::string shown;
        void ZeichneFeld() override {
            // Only the first redraw is kept. Later ones come after a row has been removed and
            // would overwrite the picture with the crossed rows.
            if (shown.empty()) shown = DrawRows(state->Feld, 16, 20);
            FakeWindow::ZeichneFeld();
        }
    } spy;
    spy.state = &state;
    KillLines(state, spy);
    EXPECT_EQ(spy.shown, "16 .#......\n17 xxxxxxxx\n18 #.#.#.#.\n19 xxxxxxxx\n20 ##.#####\n");
    // One draw shows both crossed rows, then the cue and the pause follow, and after that each
    // removed row has its own clear and draw. Two rows therefore give two such pairs.
    EXPECT_EQ(spy.calls, (Calls{"draw", "cue0", "pause", "clear", "draw", "clear", "draw"}));
    EXPECT_EQ(DrawRows(state.Feld, 16, 20),
              "16 ........\n17 ........\n18 .#......\n19 #.#.#.#.\n20 ##.#####\n");
    EXPECT_EQ(state.Lines, 2);
    EXPECT_EQ(state.Score, 3200);
}

TEST(Clearing, CellsOfRowOneMoveDownAndAreNotDuplicated) {
    FakeWindow window;
    GameState state = StateWith(
        " 1 .#....#.\n"
        " 2 ..#.....\n"
        "19 ########\n"
        "20 ########\n");
    // Two rows vanish at the bottom, so row 1 ends in row 3 and row 2 in row 4. The count of three
    // catches a copy of row 1 left behind at the top, where no visible row exists to refill it.
    KillLines(state, window);
    EXPECT_EQ(DrawRows(state.Feld, 1, 4), "1 ........\n2 ........\n3 .#....#.\n4 ..#.....\n");
    EXPECT_EQ(CountCells(state.Feld, Gesetzt), 3);
}

TEST(Clearing, FullRowOneIsRemovedLikeAnyOther) {
    struct Case {
        const char* stack;
        int rows;
        const char* after;
    };
    // Row 1 has no visible row above it, so removing it must leave it empty. In the second case
    // the cell of row 2 lies above full row 5 but below full row 1, so it drops one row, to row 3,
    // and not two.
    const Case cases[] = {
        {"1 ########\n2 #.......", 1, "1 ........\n2 #.......\n3 ........\n4 ........\n5 ........\n"},
        {"1 ########\n2 .#......\n5 ########", 2,
         "1 ........\n2 ........\n3 .#......\n4 ........\n5 ........\n"},
        {"1 ########\n2 ########\n3 ..#.....", 2,
         "1 ........\n2 ........\n3 ..#.....\n4 ........\n5 ........\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stack);
        FakeWindow window;
        GameState state = StateWith(c.stack);
        KillLines(state, window);
        EXPECT_EQ(state.Lines, c.rows);
        EXPECT_EQ(state.Score, ClearScore(c.rows));
        EXPECT_EQ(DrawRows(state.Feld, 1, 5), c.after);
        EXPECT_EQ(CountCells(state.Feld, Gekreuzt), 0);
    }
}

TEST(Clearing, HiddenRowsAreNeitherExaminedNorMoved) {
    FakeWindow window;
    // Rows -1 and 0 are filled from wall to wall, yet only row 20 may count. Row 1 staying empty
    // shows that row 0 was not pulled down into view.
    GameState state = StateWith("-1 oooooooo\n0 oooooooo\n20 ########");
    KillLines(state, window);
    EXPECT_EQ(DrawRows(state.Feld, -1, 1), "-1 oooooooo\n0 oooooooo\n1 ........\n");
    EXPECT_EQ(state.Lines, 1);
}

TEST(Clearing, OneCallRemovesOnlyTheLowerOfTwoAdjacentCrossedRows) {
    FakeWindow window;
    GameState state = StateWith("17 #.......\n18 xxxxxxxx\n19 xxxxxxxx\n20 .#......");
    // Row 19 goes and everything above moves down one, so the crossed row 18 now stands in row 19.
    // A caller with several crossed rows has to call again until none is left.
    RunterSetzen(state, window);
    EXPECT_EQ(DrawRows(state.Feld, 17, 20), "17 ........\n18 #.......\n19 xxxxxxxx\n20 .#......\n");
    EXPECT_EQ(window.calls, (Calls{"clear", "draw"}));
}

TEST(Clearing, LandingThatCompletesNoRowOnlyRedraws) {
    FakeWindow window;
    GameState state = StateWith("20 ###.####");
    KillLines(state, window);
    // The redraw happens even when no row is full; cue, pause and clear belong to a real clearance
    // only.
    EXPECT_EQ(window.calls, Calls{"draw"});
    EXPECT_EQ(state.Score, 0);
}

}  // namespace
}  // namespace kubrano
