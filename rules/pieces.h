#pragma once
// The seven piece types, the preview and the entry of a piece into the well.

#include <array>

#include "rules/game_state.h"
#include "rules/piece_source.h"

namespace kubrano {

struct Cell {
    int x, y;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Shape {
    std::array<Cell, 4> preview;  // cells of Vorschau
    std::array<Cell, 4> entry;    // cells of Feld, all in the hidden rows
    Cell centre;                  // DrehX, DrehY at entry
};

inline constexpr int PieceTypes = 7;

// Shape of type 1..7.
const Shape& ShapeOf(int type);

// Chooses the next piece and shows it in the preview.
void NeuerBlock(GameState& state, PieceSource& pieces);
// Makes the previewed piece the falling one and chooses the following piece.
void HauRein(GameState& state, PieceSource& pieces);

}  // namespace kubrano
