/*
 * Judges game states by their contents alone, without knowing which move led to them. BoardFault
 * looks at one state, CounterFault at the difference between two, and both return the first fault
 * they meet.
 */
#include "tests/rules/invariants.h"

#include "rules/clearing.h"

namespace kubrano::test {

std::string BoardFault(const GameState& state, bool running) {
    int falling = 0;
    for (int y = Board::MinY; y <= Board::MaxY; ++y) {
        for (int x = Board::MinX; x <= Board::MaxX; ++x) {
            const int v = state.Feld(x, y);
            if (v < Leer || v > Gekreuzt) return "value " + std::to_string(v);
            if (v == Gekreuzt) return "crossed cell left behind";
            if (y <= 0 && v == Gesetzt) return "fixed cell in hidden row " + std::to_string(y);
            falling += v == Block;
        }
    }
    // Once the timer has stopped, the piece may be partly fixed or cleared away, so the count
    // binds only a running game.
    if (running && falling != 4) return std::to_string(falling) + " falling cells in a running game";
    return {};
}

std::string CounterFault(const GameState& before, const GameState& after) {
    const int lines = after.Lines - before.Lines;
    const int score = after.Score - before.Score;
    if (lines < 0 || lines > 4) return "lines grew by " + std::to_string(lines);
    // A step without a landing moves neither counter. Otherwise the 100 for landing is due even
    // with no row cleared, and two rows must give exactly 100 + 3200 = 3300.
    if (score == 0 && lines == 0) return {};
    if (score == 100 + ClearScore(lines)) return {};
    return "score grew by " + std::to_string(score) + " with " + std::to_string(lines) + " rows";
}

}  // namespace kubrano::test
