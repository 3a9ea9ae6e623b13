#pragma once
// Boards and previews written as text, the one format of every test and benchmark.
//
// One line per row: the row number, then the cells from column 1:
//   .  Leer    o  Block (falling)    #  Gesetzt    x  Gekreuzt
// Rows not written are empty.

#include <string>
#include <string_view>

#include "rules/game_state.h"

namespace kubrano::test {

Board ParseBoard(std::string_view text);
Preview ParsePreview(std::string_view text);

// The rows first..last, in the format the parsers read.
std::string DrawRows(const Board& board, int first, int last);
std::string DrawRows(const Preview& preview, int first = Preview::MinY, int last = Preview::MaxY);

// A state holding `text` as its board, with piece type and centre set.
GameState StateWith(std::string_view text, int curBlock = 0, int drehX = 0, int drehY = 0);

// A state showing `board` and `preview`, as the drawing sees it.
GameState BoardFromText(std::string_view board, std::string_view preview = "");

int CountCells(const Board& board, CellState value);

}  // namespace kubrano::test
