#pragma once
// Boards drawn as text for the rules tests.
//
// One line per row: the row number, then the 8 cells from column 1:
//   .  Leer    o  Block (falling)    #  Gesetzt    x  Gekreuzt
// Rows not drawn are empty.

#include <string>
#include <string_view>

#include "rules/game_state.h"

namespace kubrano::test {

Board ParseBoard(std::string_view text);

// The rows first..last of a board, in the format ParseBoard reads.
std::string DrawRows(const Board& board, int first, int last);

// A state holding `text` as its board, with piece type and centre set.
GameState StateWith(std::string_view text, int curBlock = 0, int drehX = 0, int drehY = 0);

int CountCells(const Board& board, CellState value);

}  // namespace kubrano::test
