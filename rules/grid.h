#pragma once
// A fixed-size integer grid indexed by the game's own coordinates
// (first column and first row need not be 0). Every access is range-checked.

#include <array>
#include <cstdint>
#include <stdexcept>

namespace kubrano {

template <int X0, int X1, int Y0, int Y1>
class Grid {
public:
    static constexpr int MinX = X0, MaxX = X1, MinY = Y0, MaxY = Y1;
    static constexpr int Width = X1 - X0 + 1;
    static constexpr int Height = Y1 - Y0 + 1;

    static constexpr bool Contains(int x, int y) { return x >= X0 && x <= X1 && y >= Y0 && y <= Y1; }

    std::int32_t operator()(int x, int y) const { return cells_[Index(x, y)]; }
    std::int32_t& operator()(int x, int y) { return cells_[Index(x, y)]; }

    void Fill(std::int32_t value) { cells_.fill(value); }

    friend bool operator==(const Grid&, const Grid&) = default;

private:
    // A rule that computes a cell outside the grid tests it first; reaching
    // this throw means a rule is wrong, never that the player did something.
    static std::size_t Index(int x, int y) {
        if (!Contains(x, y)) throw std::out_of_range("cell outside the grid");
        return static_cast<std::size_t>((y - Y0) * Width + (x - X0));
    }

    std::array<std::int32_t, static_cast<std::size_t>(Width* Height)> cells_{};
};

}  // namespace kubrano
