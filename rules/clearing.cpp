#include "rules/clearing.h"

#include "rules/saturating.h"

namespace kubrano {
namespace {

bool RowIs(const GameState& state, int y, CellState value) {
    for (int x = Board::MinX; x <= Board::MaxX; ++x)
        if (state.Feld(x, y) != value) return false;
    return true;
}

// Moves the visible rows above `y` down by one; row 1 becomes empty.
// Hidden rows are never copied.
void RemoveRow(GameState& state, int y) {
    for (int r = y - 1; r >= FirstVisibleRow; --r)
        for (int x = Board::MinX; x <= Board::MaxX; ++x) state.Feld(x, r + 1) = state.Feld(x, r);
    for (int x = Board::MinX; x <= Board::MaxX; ++x) state.Feld(x, FirstVisibleRow) = Leer;
}

}  // namespace

void KillLines(GameState& state, WindowServices& window) {
    int n = 0;
    for (int y = BottomRow; y >= FirstVisibleRow; --y) {
        if (!RowIs(state, y, Gesetzt)) continue;
        for (int x = Board::MinX; x <= Board::MaxX; ++x) state.Feld(x, y) = Gekreuzt;
        ++n;
    }
    window.ZeichneFeld();
    if (n > 0) {
        window.PlayCue(CueSteineWeg);
        window.PauseHalfSecond();
    }
    for (int i = 0; i < n; ++i) {
        RunterSetzen(state, window);
        state.Lines = SaturatingAdd(state.Lines, 1);
    }
    state.Score = SaturatingAdd(state.Score, ClearScore(n));
}

void RunterSetzen(GameState& state, WindowServices& window) {
    // After a removal the visit goes on with the row above, which now holds
    // what was two rows up: of two adjacent crossed rows only the lower goes.
    for (int y = BottomRow; y >= FirstVisibleRow; --y)
        if (RowIs(state, y, Gekreuzt)) RemoveRow(state, y);
    window.ClearBoardSurface();
    window.ZeichneFeld();
}

}  // namespace kubrano
