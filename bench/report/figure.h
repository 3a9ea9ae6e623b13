#pragma once
// One line per figure, the format the benchmark report reads:
//   name: value unit (target <= bound unit)
// A figure without a target says so; a ratio is printed as "x".

#include <string>
#include <string_view>

namespace kubrano::bench {

// `target` is empty or a bound such as "<= 1" in the figure's own unit;
// `note` (no parentheses) follows it, e.g. the baseline of the same run.
std::string FigureLine(std::string_view name, double value, std::string_view unit,
                       std::string_view target = {}, std::string_view note = {});
void PrintFigure(std::string_view name, double value, std::string_view unit, std::string_view target = {},
                 std::string_view note = {});

// `value` / `baseline`, as "name: 1.07 x (target <= 1.2 x)".
void PrintRatio(std::string_view name, double value, double baseline, std::string_view target = {});

}  // namespace kubrano::bench
