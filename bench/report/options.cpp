#include "bench/report/options.h"

#include <charconv>
#include <cstdio>

namespace kubrano::bench {
namespace {

void PrintUsage(std::FILE* out, std::string_view program, std::string_view about,
                std::span<const IntOption> options) {
    std::fprintf(out, "Usage: %.*s [options]\n%.*s\n\nOptions:\n", static_cast<int>(program.size()),
                 program.data(), static_cast<int>(about.size()), about.data());
    for (const IntOption& o : options)
        std::fprintf(out, "  --%.*s N\t%.*s (%d..%d, default %d)\n", static_cast<int>(o.name.size()),
                     o.name.data(), static_cast<int>(o.help.size()), o.help.data(), o.min, o.max, o.value);
    std::fprintf(out, "  --help\tthis text\n");
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, std::string_view about,
                                std::span<const IntOption> options) {
    const std::string_view program = argc > 0 ? argv[0] : "bench";
    const auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), why.c_str());
        PrintUsage(stderr, program, about, options);
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout, program, about, options);
            return 0;
        }
        if (!arg.starts_with("--")) return fail("unexpected argument '" + std::string(arg) + "'");
        arg.remove_prefix(2);
        std::optional<std::string_view> text;
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            text = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const IntOption* option = nullptr;
        for (const IntOption& o : options)
            if (o.name == arg) option = &o;
        if (!option) return fail("unknown option '--" + std::string(arg) + "'");
        if (!text) {
            if (i + 1 >= argc) return fail("--" + std::string(arg) + " needs a number");
            text = argv[++i];
        }
        const std::optional<int> value = ParseInt(*text);
        if (!value || *value < option->min || *value > option->max)
            return fail("--" + std::string(arg) + " takes a whole number from " +
                        std::to_string(option->min) + " to " + std::to_string(option->max) + ", not '" +
                        std::string(*text) + "'");
        option->value = *value;
    }
    return std::nullopt;
}

}  // namespace kubrano::bench
