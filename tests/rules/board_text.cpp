#include "tests/rules/board_text.h"

#include <sstream>
#include <stdexcept>

namespace kubrano::test {
namespace {

constexpr std::string_view Symbols = ".o#x";

}  // namespace

Board ParseBoard(std::string_view text) {
    Board board;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        int y = 0;
        std::string cells;
        if (!(words >> y)) continue;
        if (!(words >> cells) || cells.size() != Columns) throw std::invalid_argument("bad row: " + line);
        for (int x = 1; x <= Columns; ++x) {
            const auto value = Symbols.find(cells[static_cast<std::size_t>(x - 1)]);
            if (value == std::string_view::npos) throw std::invalid_argument("bad cell: " + line);
            board(x, y) = static_cast<std::int32_t>(value);
        }
    }
    return board;
}

std::string DrawRows(const Board& board, int first, int last) {
    std::ostringstream out;
    for (int y = first; y <= last; ++y) {
        out << y << ' ';
        for (int x = 1; x <= Columns; ++x) {
            const int v = board(x, y);
            out << (v >= 0 && v < 4 ? Symbols[static_cast<std::size_t>(v)] : '?');
        }
        out << '\n';
    }
    return out.str();
}

GameState StateWith(std::string_view text, int curBlock, int drehX, int drehY) {
    GameState state;
    state.Feld = ParseBoard(text);
    state.CurBlock = curBlock;
    state.DrehX = drehX;
    state.DrehY = drehY;
    return state;
}

int CountCells(const Board& board, CellState value) {
    int n = 0;
    for (int y = Board::MinY; y <= Board::MaxY; ++y)
        for (int x = Board::MinX; x <= Board::MaxX; ++x) n += board(x, y) == value;
    return n;
}

}  // namespace kubrano::test
