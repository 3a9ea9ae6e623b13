#pragma once
// The one record the whole game works on: the well, the preview and the counters.

#include <cstdint>

#include "rules/grid.h"

namespace kubrano {

// A cell's value; also the number of the picture drawn for it.
enum CellState : std::int32_t { Leer = 0, Block = 1, Gesetzt = 2, Gekreuzt = 3 };

// Rows -4..0 are hidden above the well; rows 1..20 are visible.
using Board = Grid<1, 8, -4, 20>;
using Preview = Grid<1, 4, 1, 4>;

inline constexpr int FirstVisibleRow = 1;
inline constexpr int BottomRow = Board::MaxY;
inline constexpr int Columns = Board::MaxX;

struct GameState {
    Board Feld;
    Preview Vorschau;
    std::int32_t Score = 0;
    std::int32_t Lines = 0;
    std::int32_t NextBlock = 0;  // type in the preview, 0 before the first game
    std::int32_t CurBlock = 0;   // type of the falling piece
    std::int32_t DrehX = 0;      // rotation centre (column, row)
    std::int32_t DrehY = 0;
    std::int32_t Ticks = 0;

    friend bool operator==(const GameState&, const GameState&) = default;
};

// "Neues Spiel": empties board and preview, zeroes the counters, Ticks back to 3.
// Piece types and centre are left for the first NeuerBlock/HauRein.
void ResetGame(GameState& state);

}  // namespace kubrano
