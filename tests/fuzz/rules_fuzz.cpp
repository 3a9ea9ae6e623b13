// Builds a game state from the fuzzer's bytes and runs rule operations on it.
//
// First byte, lowest bit clear: any board, preview and counters at all, even
// ones no game reaches, and any sequence of operations. Nothing may touch
// memory outside the grids, throw or hang.
// Lowest bit set: a stack that play can leave, a piece just entered, and play
// in the order of the game tick; after every operation the board and the
// counters must be sound.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/rules/fake_window.h"
#include "tests/fuzz/input_bytes.h"
#include "tests/rules/invariants.h"
#include "rules/clearing.h"
#include "rules/landing.h"
#include "rules/pieces.h"
#include "rules/steering.h"

namespace kubrano::fuzz {
namespace {

constexpr int MaxOperations = 512;

// Mostly the values play uses, now and then any 32-bit value at all.
std::int32_t CellValue(InputBytes& in) {
    const std::uint8_t b = in.Byte();
    return b < 0xF0 ? b % 4 : in.Int32();
}

std::int32_t Counter(InputBytes& in) {
    const std::uint8_t b = in.Byte();
    return b < 0xE0 ? static_cast<std::int32_t>(b % 40) - 10 : in.Int32();
}

PieceSource PiecesFrom(InputBytes& in) {
    return PieceSource([&in] { return in.Byte() % PieceTypes; });
}

void Fail(const std::string& what, const GameState& state) {
    std::fprintf(stderr, "%s\n", what.c_str());
    for (int y = Board::MinY; y <= Board::MaxY; ++y) {
        std::fprintf(stderr, "%3d ", y);
        for (int x = Board::MinX; x <= Board::MaxX; ++x) std::fprintf(stderr, "%d", state.Feld(x, y));
        std::fprintf(stderr, "\n");
    }
    std::abort();
}

void AnyStateAnyOperations(InputBytes& in) {
    GameState state;
    for (int y = Board::MinY; y <= Board::MaxY; ++y)
        for (int x = Board::MinX; x <= Board::MaxX; ++x) state.Feld(x, y) = CellValue(in);
    for (int y = Preview::MinY; y <= Preview::MaxY; ++y)
        for (int x = Preview::MinX; x <= Preview::MaxX; ++x) state.Vorschau(x, y) = CellValue(in);
    for (std::int32_t* counter : {&state.Score, &state.Lines, &state.NextBlock, &state.CurBlock, &state.DrehX,
                                  &state.DrehY, &state.Ticks})
        *counter = Counter(in);

    test::QuietWindow window;
    PieceSource pieces = PiecesFrom(in);
    for (int i = 0; i < MaxOperations && !in.Empty(); ++i) {
        switch (in.Byte() % 13) {
            case 0:
                NachLinks(state);
                break;
            case 1:
                NachRechts(state);
                break;
            case 2:
                RotateRechts(state);
                break;
            case 3:
                RotateLinks(state);
                break;
            case 4:
                BlockRunter(state);
                break;
            case 5:
                CheckBlock(state, window, pieces);
                break;
            case 6:
                Runterdamit(state, window, pieces);
                break;
            case 7:
                KillLines(state, window);
                break;
            case 8:
                RunterSetzen(state, window);
                break;
            case 9:
                BlockFest(state);
                break;
            case 10:
                NeuerBlock(state, pieces);
                break;
            case 11:
                HauRein(state, pieces);
                break;
            case 12:
                ResetGame(state);
                break;
        }
    }
}

// A stack of fixed cells in the visible rows with no full row, which
// clearing always leaves behind.
void BuildStack(GameState& state, InputBytes& in) {
    const int top = FirstVisibleRow + in.Byte() % BottomRow;
    for (int y = top; y <= BottomRow; ++y) {
        std::uint8_t mask = in.Byte();
        if (mask == 0xFF) mask &= static_cast<std::uint8_t>(~(1u << (in.Byte() % 8)));
        for (int x = Board::MinX; x <= Board::MaxX; ++x)
            if (mask & (1u << (x - 1))) state.Feld(x, y) = Gesetzt;
    }
}

void StackAndPlay(InputBytes& in) {
    GameState state;
    ResetGame(state);
    BuildStack(state, in);
    state.Lines = in.Byte() * 4;
    state.Score = in.Byte() * 1000;
    test::QuietWindow window;
    PieceSource pieces = PiecesFrom(in);
    NeuerBlock(state, pieces);
    HauRein(state, pieces);
    if (const std::string fault = test::BoardFault(state, true); !fault.empty())
        Fail("start: " + fault, state);

    const auto step = [&](const char* what, auto operation) {
        const GameState before = state;
        operation();
        std::string fault = test::BoardFault(state, window.timerRunning);
        if (fault.empty()) fault = test::CounterFault(before, state);
        if (!fault.empty()) Fail(std::string(what) + ": " + fault, state);
    };
    // One input byte per tick: bits for left, right, both turns and the drop.
    for (int tick = 0; tick < MaxOperations && !in.Empty() && window.timerRunning; ++tick) {
        const std::uint8_t keys = in.Byte();
        if (keys & 1) step("left", [&] { NachLinks(state); });
        if (keys & 2) step("right", [&] { NachRechts(state); });
        if (keys & 4) step("clockwise", [&] { RotateRechts(state); });
        if (keys & 8) step("counter-clockwise", [&] { RotateLinks(state); });
        if ((keys & 0x30) == 0x30) step("drop", [&] { Runterdamit(state, window, pieces); });
        if (state.Ticks % 3 == 0) {
            step("landing check", [&] { CheckBlock(state, window, pieces); });
            step("gravity", [&] { BlockRunter(state); });
        }
        if (++state.Ticks == 100000) state.Ticks = 1;
    }
}

}  // namespace
}  // namespace kubrano::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kubrano::fuzz::InputBytes in(data, size);
    if (in.Byte() & 1)
        kubrano::fuzz::StackAndPlay(in);
    else
        kubrano::fuzz::AnyStateAnyOperations(in);
    return 0;
}
