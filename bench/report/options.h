#pragma once
// Command-line parsing shared by the measurement programs: named integer
// options only, `--help` prints the usage, anything else is an error.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kubrano::bench {

struct IntOption {
    std::string_view name;  // without the leading dashes
    std::string_view help;
    int& value;  // holds the default on entry
    int min;
    int max;
};

// Reads `--name N` and `--name=N`. Returns the exit status when the program
// should stop at once (0 after --help, 2 after a bad argument), else nothing.
std::optional<int> ParseOptions(int argc, char** argv, std::string_view about,
                                std::span<const IntOption> options);

}  // namespace kubrano::bench
