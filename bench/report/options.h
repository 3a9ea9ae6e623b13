#pragma once
// Command-line parsing shared by the measurement programs: named options only,
// `--help` prints the usage, anything else is an error.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kubrano::bench {

// `--name N` or `--name=N`, a whole number within [min, max].
struct IntOption {
    std::string_view name;  // without the leading dashes
    std::string_view help;
    int& value;  // holds the default on entry
    int min;
    int max;
};

// `--name` alone: turns `value` on.
struct SwitchOption {
    std::string_view name;
    std::string_view help;
    bool& value;
};

// `--name TEXT` or `--name=TEXT`, taken as it stands (a path, say).
struct TextOption {
    std::string_view name;
    std::string_view help;
    std::string& value;  // holds the default on entry
};

// Reads the options. Returns the exit status when the program should stop at
// once (0 after --help, 2 after a bad argument), else nothing.
std::optional<int> ParseOptions(int argc, char** argv, std::string_view about,
                                std::span<const IntOption> numbers,
                                std::span<const SwitchOption> switches = {},
                                std::span<const TextOption> texts = {});

}  // namespace kubrano::bench
