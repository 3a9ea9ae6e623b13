#include "rules/landing.h"

#include "rules/clearing.h"
#include "rules/pieces.h"
#include "rules/saturating.h"

namespace kubrano {
namespace {

bool AnyFallingAtOrAboveRowZero(const GameState& state) {
    for (int y = Board::MinY; y <= 0; ++y)
        for (int x = Board::MinX; x <= Board::MaxX; ++x)
            if (state.Feld(x, y) == Block) return true;
    return false;
}

void EndGame(WindowServices& window) {
    window.StopTimer();
    window.DrawGameOver();
    window.PlayCue(CueOhoh);
}

// Fixes the resting piece, clears rows, brings in the next piece and scores.
// A piece that still reaches into row 0 or above has come to rest against the
// top: that ends the game. Returns whether it did.
bool Land(GameState& state, WindowServices& window, PieceSource& pieces) {
    BlockFest(state);
    const bool restsAgainstTop = AnyFallingAtOrAboveRowZero(state);
    KillLines(state, window);
    HauRein(state, pieces);
    state.Score = SaturatingAdd(state.Score, 100);
    if (restsAgainstTop) EndGame(window);
    return restsAgainstTop;
}

}  // namespace

void BlockRunter(GameState& state) {
    for (int y = Board::MaxY; y >= Board::MinY; --y) {
        for (int x = Board::MaxX; x >= Board::MinX; --x) {
            if (state.Feld(x, y) != Block) continue;
            if (y == BottomRow) return;  // a cell on the floor holds the whole step
            if (state.Feld(x, y + 1) == Gesetzt) continue;
            state.Feld(x, y + 1) = Block;
            state.Feld(x, y) = Leer;
        }
    }
    state.DrehY = SaturatingAdd(state.DrehY, 1);
}

int CheckBlock(GameState& state, WindowServices& window, PieceSource& pieces) {
    int result = NothingFalling;
    for (int y = BottomRow; y >= 0; --y) {
        for (int x = Board::MinX; x <= Board::MaxX; ++x) {
            if (state.Feld(x, y) != Block) continue;
            if (y == 0 && state.Feld(x, 1) == Gesetzt) {
                EndGame(window);
                return Rested;  // an ended game lands nothing more
            }
            if (y == BottomRow || state.Feld(x, y + 1) == Gesetzt) {
                if (Land(state, window, pieces)) return Rested;
                result = Rested;
            } else {
                result = StillFalling;
            }
        }
    }
    return result;
}

void BlockFest(GameState& state) {
    for (int y = FirstVisibleRow; y <= BottomRow; ++y)
        for (int x = Board::MinX; x <= Board::MaxX; ++x)
            if (state.Feld(x, y) == Block) state.Feld(x, y) = Gesetzt;
}

void Runterdamit(GameState& state, WindowServices& window, PieceSource& pieces) {
    while (CheckBlock(state, window, pieces) == StillFalling) BlockRunter(state);
}

}  // namespace kubrano
