/*
 * Formats a measured value with its unit, target and note as one line of text, and prints it.
 */
#include "bench/report/figure.h"

#include <cmath>
#include <cstdio>

namespace kubrano::bench {

// For example, 12.34 with unit "ns" and target "<= 20" gives "name: 12.3 ns (target <= 20 ns)".
std::string FigureLine(std::string_view name, double value, std::string_view unit, std::string_view target,
                       std::string_view note) {
    // Small figures keep their digits, large ones lose the noise.
    const int decimals = std::fabs(value) >= 100 ? 0 : std::fabs(value) >= 10 ? 1 : 3;
    char number[64];
    std::snprintf(number, sizeof number, "%.*f", decimals, value);
    std::string line = std::string(name) + ": " + number + " " + std::string(unit);
    line += target.empty() ? std::string(" (no target")
                           : " (target " + std::string(target) + " " + std::string(unit);
    if (!note.empty()) line += "; " + std::string(note);
    return line + ")";
}

void PrintFigure(std::string_view name, double value, std::string_view unit, std::string_view target,
                 std::string_view note) {
    std::puts(FigureLine(name, value, unit, target, note).c_str());
    // Flushed so that the line appears at once even when the output goes to a pipe.
    std::fflush(stdout);
}

void PrintRatio(std::string_view name, double value, double baseline, std::string_view target) {
    // A zero or negative baseline gives no meaningful ratio, so the line shows "nan" instead of a
    // division's result.
    PrintFigure(name, baseline > 0 ? value / baseline : NAN, "x", target);
}

}  // namespace kubrano::bench
