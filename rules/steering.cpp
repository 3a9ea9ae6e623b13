#include "rules/steering.h"

#include <array>

#include "rules/pieces.h"
#include "rules/saturating.h"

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
    state.DrehX = SaturatingAdd(state.DrehX, dx);
}

// Turns every falling cell found, however many, about the fixed centre.
void Rotate(GameState& state, bool clockwise) {
    if (state.CurBlock == 1) return;
    // Room for every cell of the board: an ended game can leave more than four falling.
    constexpr std::size_t Room = Board::Width * Board::Height;
    struct Target {
        std::int64_t x, y;
    };
    std::array<Cell, Room> old;
    std::array<Target, Room> target;
    std::size_t count = 0;
    for (int y = Board::MaxY; y >= Board::MinY; --y) {
        for (int x = Board::MaxX; x >= Board::MinX; --x) {
            if (state.Feld(x, y) != Block) continue;
            state.Feld(x, y) = Leer;
            // In 64 bits: the centre can lie anywhere, far off the board.
            const std::int64_t cx = state.DrehX, cy = state.DrehY;
            const std::int64_t dx = x - cx, dy = y - cy;
            old[count] = {x, y};
            target[count] = clockwise ? Target{cx - dy, cy + dx} : Target{cx + dy, cy - dx};
            ++count;
        }
    }
    bool allowed = true;
    for (std::size_t i = 0; i < count; ++i) {
        const Target t = target[i];
        const bool onBoard =
            t.x >= Board::MinX && t.x <= Board::MaxX && t.y >= Board::MinY && t.y <= Board::MaxY;
        if (!onBoard || state.Feld(static_cast<int>(t.x), static_cast<int>(t.y)) == Gesetzt) allowed = false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Cell c = allowed ? Cell{static_cast<int>(target[i].x), static_cast<int>(target[i].y)} : old[i];
        state.Feld(c.x, c.y) = Block;
    }
}

}  // namespace

bool DarfLinks(const GameState& state) { return MayMove(state, -1); }
bool DarfRechts(const GameState& state) { return MayMove(state, +1); }
void NachLinks(GameState& state) { Move(state, -1); }
void NachRechts(GameState& state) { Move(state, +1); }
void RotateRechts(GameState& state) { Rotate(state, true); }
void RotateLinks(GameState& state) { Rotate(state, false); }

}  // namespace kubrano
