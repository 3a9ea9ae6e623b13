// The rules' share of one tick must stay far below a microsecond.

#include <benchmark/benchmark.h>

#include "bench/report/benchmark_figures.h"
#include "rules/landing.h"
#include "rules/pieces.h"
#include "rules/steering.h"
#include "tests/rules/board_text.h"
#include "tests/rules/fake_window.h"

namespace kubrano {
namespace {

// A mid-game stack with a T falling towards it.
const char* const MidGame =
    " 6 ...o....\n"
    " 7 ..ooo...\n"
    "12 #.......\n"
    "13 ##....#.\n"
    "14 ###..###\n"
    "15 ####.###\n"
    "16 ##.#####\n"
    "17 ###.####\n"
    "18 #####.##\n"
    "19 .#######\n"
    "20 ######.#\n";

// The state carries over between iterations, so the piece falls one step further each time until
// the check reports something other than StillFalling. Going back to the saved start then keeps
// the board from changing over the run; that copy is part of the time.
void LandingCheckAndGravity(benchmark::State& bench) {
    test::QuietWindow window;
    PieceSource pieces = PieceSource::Seeded(1);
    const GameState start = test::StateWith(MidGame, 7, 4, 7);
    GameState state = start;
    for (auto _ : bench) {
        if (CheckBlock(state, window, pieces) != StillFalling) state = start;
        BlockRunter(state);
        // Makes the compiler treat the state as used, so that it can't drop the work being timed.
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK(LandingCheckAndGravity);

// The whole rules part of a busy tick: both moves, both turns, check and gravity.
void BusyTick(benchmark::State& bench) {
    test::QuietWindow window;
    PieceSource pieces = PieceSource::Seeded(1);
    const GameState start = test::StateWith(MidGame, 7, 4, 7);
    GameState state = start;
    for (auto _ : bench) {
        NachLinks(state);
        NachRechts(state);
        RotateRechts(state);
        RotateLinks(state);
        if (CheckBlock(state, window, pieces) != StillFalling) state = start;
        BlockRunter(state);
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK(BusyTick);

// The piece is brought in once, outside the timed loop. Each iteration drops a fresh copy of that
// state, since the drop changes it, so the copy is timed along with the drop.
void DropFromEntry(benchmark::State& bench) {
    test::QuietWindow window;
    PieceSource pieces = PieceSource::Seeded(1);
    GameState entered;
    NeuerBlock(entered, pieces);
    HauRein(entered, pieces);
    BlockRunter(entered);  // into row 0, where the drop can see it
    for (auto _ : bench) {
        GameState state = entered;
        Runterdamit(state, window, pieces);
        benchmark::DoNotOptimize(state);
    }
}
BENCHMARK(DropFromEntry);

// One seeded game from the first piece to the end, driven by scripted input.
void WholeGame(benchmark::State& bench) {
    // Summed over all iterations; the counter below divides it again.
    long ticks = 0;
    for (auto _ : bench) {
        test::QuietWindow window;
        PieceSource pieces = PieceSource::Seeded(3);
        // Input and pieces both start from fixed seeds inside the loop, so the iterations all play
        // the same game and their times can be compared.
        std::uint32_t input = 12345;
        GameState state;
        ResetGame(state);
        NeuerBlock(state, pieces);
        HauRein(state, pieces);
        // The only way out of the loop: the game must clear this flag through the window when it
        // ends.
        while (window.timerRunning) {
            // A linear congruential generator that wraps at 32 bits. The upper half is used
            // because the low bits of such a generator repeat after a short cycle.
            input = input * 1103515245u + 12345u;
            const unsigned bits = input >> 16;
            if (bits & 1u) NachLinks(state);
            if (bits & 2u) NachRechts(state);
            // Two bits must match one of their four patterns, so each turn comes on about one tick
            // in four, against one in two for each move.
            if ((bits & 12u) == 4u) RotateRechts(state);
            if ((bits & 48u) == 16u) RotateLinks(state);
            // Only every third tick runs the check and gravity; the input is applied on every
            // tick.
            if (state.Ticks % 3 == 0) {
                CheckBlock(state, window, pieces);
                BlockRunter(state);
            }
            ++state.Ticks;
            ++ticks;
        }
        benchmark::DoNotOptimize(state);
    }
    // kAvgIterations divides the sum by the number of iterations, giving the length of one game.
    // The name must match the counter in main's list, or that figure isn't printed.
    bench.counters["ticks/game"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(WholeGame);

}  // namespace
}  // namespace kubrano

// WholeGame is listed twice, to print both its time and its tick counter from the same run. The
// names must match the registered functions; otherwise a case is printed under its own name
// without a target.
int main(int argc, char** argv) {
    return kubrano::bench::RunBenchmarksAsFigures(
        argc, argv,
        {
            {"BusyTick", "rules busy tick", "ns", "<= 1000", {}},
            {"LandingCheckAndGravity", "rules landing check and gravity", "ns", {}, {}},
            {"DropFromEntry", "rules drop from entry", "ns", {}, {}},
            {"WholeGame", "rules whole seeded game", "us", {}, {}},
            {"WholeGame", "rules whole seeded game ticks", "ticks", {}, "ticks/game"},
        });
}
