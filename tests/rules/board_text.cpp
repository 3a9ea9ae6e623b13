/*
 * Turns text drawings of the board and the preview into cells and back, so that rule tests can
 * state positions readably. Each line holds a row number and then one symbol per column. Parse and
 * Draw are shared by both grid types, which supply their own bounds, and the state builders put
 * parsed grids into a GameState.
 */
#include "tests/rules/board_text.h"

#include <sstream>
#include <stdexcept>

namespace kubrano::test {
namespace {

// A symbol's position is its cell value: '.' is 0, 'o' is 1, '#' is 2 and 'x' is 3.
constexpr std::string_view Symbols = ".o#x";

template <typename Cells>
Cells Parse(std::string_view text) {
    // Rows that the text leaves out keep the contents of a default-constructed grid.
    Cells cells;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        int y = 0;
        std::string row;
        // Blank lines and lines that do not start with a number are skipped without an error.
        if (!(words >> y)) continue;
        if (!(words >> row) || row.size() != Cells::Width || y < Cells::MinY || y > Cells::MaxY)
            throw std::invalid_argument("bad row: " + line);
        for (int x = Cells::MinX; x <= Cells::MaxX; ++x) {
            const auto value = Symbols.find(row[static_cast<std::size_t>(x - Cells::MinX)]);
            if (value == std::string_view::npos) throw std::invalid_argument("bad cell: " + line);
            cells(x, y) = static_cast<std::int32_t>(value);
        }
    }
    return cells;
}

template <typename Cells>
std::string Draw(const Cells& cells, int first, int last) {
    std::ostringstream out;
    for (int y = first; y <= last; ++y) {
        out << y << ' ';
        for (int x = Cells::MinX; x <= Cells::MaxX; ++x) {
            const int v = cells(x, y);
            // Checked before indexing, because a cell may hold a value without a symbol. Parse
            // rejects the '?' drawn for it.
            out << (v >= 0 && v < static_cast<int>(Symbols.size()) ? Symbols[static_cast<std::size_t>(v)]
                                                                   : '?');
        }
        out << '\n';
    }
    return out.str();
}

}  // namespace

Board ParseBoard(std::string_view text) { return Parse<Board>(text); }
Preview ParsePreview(std::string_view text) { return Parse<Preview>(text); }

std::string DrawRows(const Board& board, int first, int last) { return Draw(board, first, last); }
std::string DrawRows(const Preview& preview, int first, int last) { return Draw(preview, first, last); }

GameState StateWith(std::string_view text, int curBlock, int drehX, int drehY) {
    GameState state;
    state.Feld = ParseBoard(text);
    state.CurBlock = curBlock;
    state.DrehX = drehX;
    state.DrehY = drehY;
    return state;
}

GameState BoardFromText(std::string_view board, std::string_view preview) {
    // Block and rotation come from StateWith's default arguments.
    GameState state = StateWith(board);
    state.Vorschau = ParsePreview(preview);
    return state;
}

int CountCells(const Board& board, CellState value) {
    int n = 0;
    for (int y = Board::MinY; y <= Board::MaxY; ++y)
        for (int x = Board::MinX; x <= Board::MaxX; ++x) n += board(x, y) == value;
    return n;
}

}  // namespace kubrano::test
