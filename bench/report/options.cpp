/*
 * Parses command-line arguments against three lists of options and writes each value straight into
 * the variable its option refers to. Each argument is split into a name and an optional "=value",
 * then looked up among the switches first and the number and text options after them. The first
 * bad argument ends the parse with a message and the usage on stderr. Values set before that point
 * stay set.
 */
#include "bench/report/options.h"

#include <charconv>
#include <cstdio>

namespace kubrano::bench {
namespace {

struct Options {
    std::span<const IntOption> numbers;
    std::span<const SwitchOption> switches;
    std::span<const TextOption> texts;
};

void PrintUsage(std::FILE* out, std::string_view program, std::string_view about, const Options& options) {
    // The "%.*s" format takes its length as an int; it is needed because a string_view need not
    // end in a null character.
    const auto text = [](std::string_view s) { return static_cast<int>(s.size()); };
    std::fprintf(out, "Usage: %.*s [options]\n%.*s\n\nOptions:\n", text(program), program.data(), text(about),
                 about.data());
    for (const IntOption& o : options.numbers)
        std::fprintf(out, "  --%.*s N\t%.*s (%d..%d, default %d)\n", text(o.name), o.name.data(),
                     text(o.help), o.help.data(), o.min, o.max, o.value);
    for (const TextOption& o : options.texts)
        std::fprintf(out, "  --%.*s TEXT\t%.*s (default %s)\n", text(o.name), o.name.data(), text(o.help),
                     o.help.data(), o.value.c_str());
    for (const SwitchOption& o : options.switches)
        std::fprintf(out, "  --%.*s\t%.*s\n", text(o.name), o.name.data(), text(o.help), o.help.data());
    std::fprintf(out, "  --help\tthis text\n");
}

// The whole text must be the number: "12x", "" and "+5" are refused, as is a value too large for
// an int, while "-5" is accepted.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Returns the first option of that name, or null. The pointer is to a const option, yet `value`
// can still be written through it, because it is a reference member.
template <typename Option>
const Option* Named(std::span<const Option> options, std::string_view name) {
    for (const Option& o : options)
        if (o.name == name) return &o;
    return nullptr;
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, std::string_view about,
                                std::span<const IntOption> numbers, std::span<const SwitchOption> switches,
                                std::span<const TextOption> texts) {
    const Options options{numbers, switches, texts};
    // argc may be 0, and then there is no argv[0] to show.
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
        // Stays empty when there is no "=", which differs from "--name=", where a value is given
        // but has no characters.
        std::optional<std::string_view> given;
        // Splits at the first "=", so "--out=a=b" sets "out" to "a=b".
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            given = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const std::string name = "--" + std::string(arg);
        if (const SwitchOption* option = Named(switches, arg)) {
            if (given) return fail(name + " takes no value");
            option->value = true;
            continue;
        }
        const IntOption* number = Named(numbers, arg);
        const TextOption* text = Named(texts, arg);
        if (!number && !text) return fail("unknown option '" + name + "'");
        if (!given) {
            if (i + 1 >= argc) return fail(name + (number ? " needs a number" : " needs a value"));
            // Takes the next argument whatever it looks like, so "--name -5" works, and steps past
            // it so that it isn't read as an option. A text option would take a following "--help"
            // as its value, too.
            given = argv[++i];
        }
        // Text is tested first, so a name present in both lists would set the text option. Past
        // this branch `number` can't be null.
        if (text) {
            text->value = std::string(*given);
            continue;
        }
        const std::optional<int> value = ParseInt(*given);
        if (!value || *value < number->min || *value > number->max)
            return fail(name + " takes a whole number from " + std::to_string(number->min) + " to " +
                        std::to_string(number->max) + ", not '" + std::string(*given) + "'");
        number->value = *value;
    }
    return std::nullopt;
}

}  // namespace kubrano::bench
