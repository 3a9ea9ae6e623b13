#pragma once
// Where the next piece type comes from. Injectable so tests can script it.

#include <functional>
#include <random>

namespace kubrano {

class PieceSource {
public:
    // Seeded once from the clock.
    PieceSource();
    // Tests: a scripted or seeded sequence; `next` must yield 0..6.
    explicit PieceSource(std::function<int()> next);
    static PieceSource Seeded(unsigned seed);

    // An integer in 0..6, each equally likely.
    int Next();

private:
    std::function<int()> next_;
};

}  // namespace kubrano
