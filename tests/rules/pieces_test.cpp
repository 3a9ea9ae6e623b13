/*
 * Covers how pieces are chosen, previewed and brought onto the board. NeuerBlock makes the first
 * choice and fills the preview; HauRein then turns that choice into the falling piece and chooses
 * the following one, so the two are called in this order at the start of a game. A PieceSource
 * yields numbers from 0 to 6, each one less than the piece type, and fixed or scripted sources
 * make the outcome predictable.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "rules/pieces.h"
#include "tests/rules/board_text.h"
#include "tests/rules/fake_window.h"

namespace kubrano {
namespace {

using test::Always;
using test::DrawRows;

// One piece type with its expected picture on entry. The centre is listed apart because the drawn
// cells do not show it, and rotation depends on it.
struct Entry {
    int type;
    const char* hiddenRows;  // rows -4..-1 after entry
    int drehX, drehY;
    const char* preview;  // rows 1..4 of Vorschau
};

// The centre need not be a cell of the piece (types 3 and 6).
const std::array<Entry, 7> Entries{{
    {1, "-4 ........\n-3 ........\n-2 ...oo...\n-1 ...oo...\n", 4, -2, "1 ....\n2 .oo.\n3 .oo.\n4 ....\n"},
    {2, "-4 ...o....\n-3 ...o....\n-2 ...o....\n-1 ...o....\n", 4, -3, "1 .o..\n2 .o..\n3 .o..\n4 .o..\n"},
    {3, "-4 ........\n-3 ...oo...\n-2 ...o....\n-1 ...o....\n", 5, -2, "1 ....\n2 .oo.\n3 .o..\n4 .o..\n"},
    {4, "-4 ........\n-3 ...o....\n-2 ...oo...\n-1 ....o...\n", 5, -2, "1 ....\n2 .o..\n3 .oo.\n4 ..o.\n"},
    {5, "-4 ........\n-3 ....o...\n-2 ...oo...\n-1 ...o....\n", 5, -2, "1 ....\n2 ..o.\n3 .oo.\n4 .o..\n"},
    {6, "-4 ........\n-3 ...oo...\n-2 ....o...\n-1 ....o...\n", 4, -2, "1 ....\n2 .oo.\n3 ..o.\n4 ..o.\n"},
    {7, "-4 ........\n-3 ........\n-2 ...o....\n-1 ..ooo...\n", 4, -1, "1 ....\n2 .o..\n3 ooo.\n4 ....\n"},
}};

TEST(Pieces, EachTypeEntersAndPreviewsAsDrawn) {
    for (const Entry& e : Entries) {
        SCOPED_TRACE("type " + std::to_string(e.type));
        GameState state;
        PieceSource pieces = Always(e.type);
        NeuerBlock(state, pieces);
        // Checked before HauRein, which makes a new choice and may redraw the preview.
        EXPECT_EQ(DrawRows(state.Vorschau), e.preview);

        // Entry does not look at the stack below.
        state.Feld = test::ParseBoard("1 ########");
        HauRein(state, pieces);
        EXPECT_EQ(DrawRows(state.Feld, -4, -1), e.hiddenRows);
        EXPECT_EQ(state.CurBlock, e.type);
        EXPECT_EQ(state.DrehX, e.drehX);
        EXPECT_EQ(state.DrehY, e.drehY);
        EXPECT_EQ(test::CountCells(state.Feld, Block), 4);
        // The eight fixed cells of row 1 must survive: entry writes to the hidden rows only, even
        // with a full row directly underneath.
        EXPECT_EQ(test::CountCells(state.Feld, Gesetzt), 8);
    }
}

TEST(Pieces, NewGameBringsInOnePieceAndPreviewsTheNext) {
    GameState state;
    // Every part is dirtied first, so a field that ResetGame forgot would show up below.
    state.Feld(3, 7) = Gesetzt;
    state.Vorschau(1, 1) = Block;
    state.Score = 900;
    state.Lines = 4;
    state.Ticks = 77;
    ResetGame(state);
    // The board has 8 columns and 25 rows, from -4 to 20, so 200 empty cells mean all of it,
    // hidden rows included.
    EXPECT_EQ(test::CountCells(state.Feld, Leer), 200);
    EXPECT_EQ(state.Score, 0);
    EXPECT_EQ(state.Lines, 0);
    EXPECT_EQ(state.Ticks, 3);

    int draw = 0;
    // Draw 4 becomes type 5 and draw 0 becomes type 1. The script has two entries, so NeuerBlock
    // and HauRein together may draw no more than twice.
    const int script[] = {4, 0};  // first the T, then the square
    PieceSource pieces([&] { return script[draw++]; });
    NeuerBlock(state, pieces);
    HauRein(state, pieces);
    EXPECT_EQ(state.CurBlock, 5);
    EXPECT_EQ(state.NextBlock, 1);
    EXPECT_EQ(DrawRows(state.Vorschau), "1 ....\n2 .oo.\n3 .oo.\n4 ....\n");
    EXPECT_EQ(test::CountCells(state.Feld, Block), 4);
}

TEST(Pieces, EntryBeforeAnyChoiceOnlyChoosesTheNext) {
    GameState state;
    PieceSource pieces = Always(2);
    // NextBlock is still 0 in a fresh state, which is no piece type, so nothing falls, but a valid
    // choice is ready for the next entry.
    HauRein(state, pieces);
    EXPECT_EQ(state.CurBlock, 0);
    EXPECT_EQ(test::CountCells(state.Feld, Block), 0);
    EXPECT_EQ(state.NextBlock, 2);
}

// A damaged NextBlock must not throw or write anywhere: it brings in nothing.
TEST(Pieces, EntryOfAnUnknownTypeOnlyChoosesTheNext) {
    // The values just outside 1 to 7 catch a bound that is off by one; the extremes of int catch
    // arithmetic that overflows before the range is tested.
    for (const int unknown : {-1, 8, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        GameState state = test::StateWith("20 ##.#####\n", 3, 5, 7);
        state.NextBlock = unknown;
        PieceSource pieces = Always(6);
        HauRein(state, pieces);
        EXPECT_EQ(state.CurBlock, unknown);
        EXPECT_EQ(test::CountCells(state.Feld, Block), 0) << unknown;
        EXPECT_EQ(state.DrehX, 5);
        EXPECT_EQ(state.DrehY, 7);
        EXPECT_EQ(state.NextBlock, 6);
    }
}

TEST(Pieces, DefaultSourceDrawsEveryTypeAboutEquallyOften) {
    PieceSource pieces = PieceSource::Seeded(12345);
    std::array<int, 7> counts{};
    constexpr int Draws = 70000;
    for (int i = 0; i < Draws; ++i) {
        const int v = pieces.Next();
        // These are ASSERTs because v is used as an index right after; a value out of range must
        // end the test before it writes outside counts.
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 6);
        ++counts[static_cast<std::size_t>(v)];
    }
    // 70000 draws over 7 types give 10000 each, and a twentieth of that allows a deviation of 500.
    // The fixed seed makes the result repeatable.
    for (const int c : counts) EXPECT_NEAR(c, Draws / 7, Draws / 7 / 20);
}

TEST(Pieces, ClockSeededSourcesDifferFromRunToRun) {
    // Both sources are built back to back, so their seeds must differ even within a very short
    // time. With 64 draws of 7 values, a match by chance is practically impossible.
    PieceSource a, b;
    std::string seqA, seqB;
    for (int i = 0; i < 64; ++i) {
        seqA += static_cast<char>('0' + a.Next());
        seqB += static_cast<char>('0' + b.Next());
    }
    EXPECT_NE(seqA, seqB);
}

}  // namespace
}  // namespace kubrano
