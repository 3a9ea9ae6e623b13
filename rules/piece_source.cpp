/*
 * Hands out piece numbers through a stored callable, by default a random engine that lives inside
 * its own closure.
 */
#include "rules/piece_source.h"

#include <chrono>

namespace kubrano {
namespace {

std::function<int()> Uniform(unsigned seed) {
    // Mutable because a draw advances the engine held in the closure; equal seeds repeat the
    // sequence.
    return [engine = std::mt19937(seed), pick = std::uniform_int_distribution<int>(0, 6)]() mutable {
        return pick(engine);
    };
}

}  // namespace

PieceSource::PieceSource()
    : next_(Uniform(
          static_cast<unsigned>(std::chrono::high_resolution_clock::now().time_since_epoch().count()))) {}

PieceSource::PieceSource(std::function<int()> next) : next_(std::move(next)) {}

PieceSource PieceSource::Seeded(unsigned seed) { return PieceSource(Uniform(seed)); }

int PieceSource::Next() { return next_(); }

}  // namespace kubrano
