// The measurement programs' option parser: what a command line sets, and which
// command lines stop the program before it measures anything.

#include "bench/report/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kubrano::bench {
namespace {

// The initial values stand for a program's defaults; an option that is not given must leave its
// field as it is.
struct Parsed {
    std::optional<int> stop;
    int seconds = 10;
    bool quiet = false;
    std::string game = "default";
};

// Takes the arguments by value because it adds the program name and hands out writable pointers
// into the strings.
Parsed Parse(std::vector<std::string> args) {
    Parsed p;
    // The tables are tied to the fields of p, which is how parsed values reach the result; 1 and
    // 60 are the accepted ends.
    const IntOption numbers[] = {{"seconds", "how long", p.seconds, 1, 60}};
    const SwitchOption switches[] = {{"quiet", "say less", p.quiet}};
    const TextOption texts[] = {{"game", "what to run", p.game}};
    // Must come before the pointers are collected, since inserting moves the strings.
    args.insert(args.begin(), "bench");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // Keeps help and error texts out of the test log; the captured text is dropped.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    p.stop = ParseOptions(static_cast<int>(argv.size()), argv.data(), "about", numbers, switches, texts);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return p;
}

TEST(BenchOptions, ReadsEveryKindInBothSpellings) {
    const Parsed none = Parse({});
    // An empty stop means the program may go on; a number is the status to end with.
    EXPECT_EQ(none.stop, std::nullopt);
    EXPECT_EQ(none.seconds, 10);
    EXPECT_FALSE(none.quiet);
    EXPECT_EQ(none.game, "default");

    const Parsed spaced = Parse({"--seconds", "3", "--quiet", "--game", "/opt/old build/kubrano"});
    EXPECT_EQ(spaced.stop, std::nullopt);
    EXPECT_EQ(spaced.seconds, 3);
    EXPECT_TRUE(spaced.quiet);
    EXPECT_EQ(spaced.game, "/opt/old build/kubrano");

    // The value begins after the first equals sign, so it may itself contain dashes and another
    // one. 60 is the upper limit and still accepted.
    const Parsed joined = Parse({"--seconds=60", "--game=--odd=name"});
    EXPECT_EQ(joined.stop, std::nullopt);
    EXPECT_EQ(joined.seconds, 60);
    EXPECT_EQ(joined.game, "--odd=name");
}

TEST(BenchOptions, HelpAndBadArgumentsStopBeforeMeasuring) {
    // Help gives 0, even after a valid option, and a refused command line gives 2. The values 0
    // and 61 lie just outside 1 to 60.
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--help"}, 0},
        {{"-h"}, 0},
        {{"--seconds", "2", "--help"}, 0},
        {{"--no-such-option"}, 2},
        {{"stray"}, 2},
        {{"--seconds"}, 2},
        {{"--seconds", "0"}, 2},
        {{"--seconds", "61"}, 2},
        {{"--seconds", "5s"}, 2},
        {{"--seconds="}, 2},
        {{"--quiet=yes"}, 2},
        {{"--game"}, 2},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + ' ';
        EXPECT_EQ(Parse(c.args).stop, c.status) << line;
    }
}

}  // namespace
}  // namespace kubrano::bench
