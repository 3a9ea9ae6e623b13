#include "rules/steering.h"

#include <array>

#include "rules/pieces.h"

namespace kubrano {
namespace {

// A sideways move is refused by the wall column or by a fixed cell beside any falling cell.
bool MayMove(const GameState& state, int dx) {
    const int wall = dx < 0 ? Board::MinX : Board::MaxX;
    for (int y = Board::MinY; y <= Board::MaxY; ++y)
        if (state.Feld(wall, y) == Block) return false;
    for (int y = Board::MinY; y <= Board::MaxY; ++y)
        for (int x = Board::MinX; x <= Board::MaxX; ++x)
            if (x != wall && state.Feld(x, y) == Block && state.Feld(x + dx, y) == Gesetzt) return false;
    return true;
}

void Move(GameState& state, int dx) {
    if (!MayMove(state, dx)) return;
    // Visit each row from the side the piece moves away from, so a moved cell is not met again.
    for (int y = Board::MinY; y <= Board::MaxY; ++y) {
        for (int i = 0; i < Board::Width; ++i) {
            const int x = dx < 0 ? Board::MinX + i : Board::MaxX - i;
            if (state.Feld(x, y) != Block) continue;
            state.Feld(x + dx, y) = Block;
            state.Feld(x, y) = Leer;
        }
    }
    state.DrehX += dx;
}

// Turns every falling cell found, however many, about the fixed centre.
void Rotate(GameState& state, bool clockwise) {
    if (state.CurBlock == 1) return;
    // Room for every cell of the board: an ended game can leave more than four falling.
    constexpr std::size_t Room = Board::Width * Board::Height;
    std::array<Cell, Room> old, target;
    std::size_t count = 0;
    for (int y = Board::MaxY; y >= Board::MinY; --y) {
        for (int x = Board::MaxX; x >= Board::MinX; --x) {
            if (state.Feld(x, y) != Block) continue;
            state.Feld(x, y) = Leer;
            const int dx = x - state.DrehX, dy = y - state.DrehY;
            old[count] = {x, y};
            target[count] = clockwise ? Cell{state.DrehX - dy, state.DrehY + dx}
                                      : Cell{state.DrehX + dy, state.DrehY - dx};
            ++count;
        }
    }
    bool allowed = true;
    for (std::size_t i = 0; i < count; ++i) {
        const Cell c = target[i];
        if (!Board::Contains(c.x, c.y) || state.Feld(c.x, c.y) == Gesetzt) allowed = false;
    }
    const auto& result = allowed ? target : old;
    for (std::size_t i = 0; i < count; ++i) state.Feld(result[i].x, result[i].y) = Block;
}

}  // namespace

bool DarfLinks(const GameState& state) { return MayMove(state, -1); }
bool DarfRechts(const GameState& state) { return MayMove(state, +1); }
void NachLinks(GameState& state) { Move(state, -1); }
void NachRechts(GameState& state) { Move(state, +1); }
void RotateRechts(GameState& state) { Rotate(state, true); }
void RotateLinks(GameState& state) { Rotate(state, false); }

}  // namespace kubrano
