#include "rules/pieces.h"

#include <stdexcept>

namespace kubrano {
namespace {

// Entry cells lie two columns right of the preview cells and 5 (types 2..6)
// or 4 (types 1 and 7) rows up, so the lowest entry row is always -1.
constexpr std::array<Shape, PieceTypes> Shapes{{
    {{{{2, 2}, {3, 2}, {2, 3}, {3, 3}}}, {{{4, -2}, {5, -2}, {4, -1}, {5, -1}}}, {4, -2}},
    {{{{2, 1}, {2, 2}, {2, 3}, {2, 4}}}, {{{4, -4}, {4, -3}, {4, -2}, {4, -1}}}, {4, -3}},
    {{{{2, 2}, {3, 2}, {2, 3}, {2, 4}}}, {{{4, -3}, {5, -3}, {4, -2}, {4, -1}}}, {5, -2}},
    {{{{2, 2}, {2, 3}, {3, 3}, {3, 4}}}, {{{4, -3}, {4, -2}, {5, -2}, {5, -1}}}, {5, -2}},
    {{{{3, 2}, {2, 3}, {3, 3}, {2, 4}}}, {{{5, -3}, {4, -2}, {5, -2}, {4, -1}}}, {5, -2}},
    {{{{2, 2}, {3, 2}, {3, 3}, {3, 4}}}, {{{4, -3}, {5, -3}, {5, -2}, {5, -1}}}, {4, -2}},
    {{{{2, 2}, {1, 3}, {2, 3}, {3, 3}}}, {{{4, -2}, {3, -1}, {4, -1}, {5, -1}}}, {4, -1}},
}};

}  // namespace

const Shape& ShapeOf(int type) {
    if (type < 1 || type > PieceTypes) throw std::out_of_range("no such piece type");
    return Shapes[static_cast<std::size_t>(type - 1)];
}

void NeuerBlock(GameState& state, PieceSource& pieces) {
    state.Vorschau.Fill(Leer);
    state.NextBlock = pieces.Next() + 1;
    for (const Cell c : ShapeOf(state.NextBlock).preview) state.Vorschau(c.x, c.y) = Block;
}

void HauRein(GameState& state, PieceSource& pieces) {
    state.CurBlock = state.NextBlock;
    // No piece is chosen before the first game; any other unknown type brings in nothing either.
    if (state.CurBlock >= 1 && state.CurBlock <= PieceTypes) {
        const Shape& shape = ShapeOf(state.CurBlock);
        for (const Cell c : shape.entry) state.Feld(c.x, c.y) = Block;
        state.DrehX = shape.centre.x;
        state.DrehY = shape.centre.y;
    }
    NeuerBlock(state, pieces);
}

}  // namespace kubrano
