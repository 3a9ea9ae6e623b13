/*
 * Checks how the environment decides which displays to try, what is reported when none of them
 * answers, and when window frames are left to the compositor. Variables are read through a lookup
 * and connections made through a probe passed in, so most tests touch neither the real environment
 * nor a server; only the last display test opens real connections.
 */
#include "window/display/display_check.h"
#include "window/display/window_frames.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/environment_table.h"

namespace kubrano {
namespace {

using Environment = EnvironmentTable;

// Joins kind, name and order into one string, so a single comparison covers all three. Each entry
// ends in a semicolon: one X11 candidate without a name gives "x11=;", while no candidates give an
// empty text.
std::string Describe(const std::vector<DisplayCandidate>& candidates) {
    std::string text;
    for (const DisplayCandidate& c : candidates)
        text += (c.kind == DisplayKind::X11 ? "x11=" : "wayland=") + c.name + ";";
    return text;
}

TEST(DisplayCheck, CandidatesFollowQtsPlatformChoice) {
    // A platform set by name wins over the session type, and what follows its dash or colon is
    // ignored: "wayland-egl;xcb" tries Wayland, then X11. If offscreen is in the list there are no
    // candidates, even after xcb, as Qt can then start without a display.
    const struct {
        Environment environment;
        std::string expected;
    } cases[] = {
        {{{"DISPLAY", ":0"}}, "x11=:0;"},
        {{}, "x11=;"},
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}}, "x11=:0;"},
        {{{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":1"}},
         "wayland=wayland-1;x11=:1;"},
        {{{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "w"}, {"DISPLAY", ":1"}}, "wayland=w;"},
        {{{"QT_QPA_PLATFORM", "wayland-egl;xcb"}, {"DISPLAY", ":1"}}, "wayland=;x11=:1;"},
        {{{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":2"}}, "x11=:2;"},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, ""},
        {{{"QT_QPA_PLATFORM", "xcb;offscreen"}}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(CandidateDisplays(LookupIn(c.environment))), c.expected);
    }
}

TEST(DisplayCheck, ProblemOnlyWhenNoCandidateConnects) {
    const std::vector<DisplayCandidate> both = {{DisplayKind::Wayland, "wayland-1"},
                                                {DisplayKind::X11, ":1"}};
    // Builds a probe that succeeds for one kind of display only, so either candidate in turn can
    // be the one that answers.
    const auto only = [](DisplayKind kind) {
        return [kind](const DisplayCandidate& c) { return c.kind == kind; };
    };
    const auto none = [](const DisplayCandidate&) { return false; };

    EXPECT_EQ(DisplayProblem(both, only(DisplayKind::X11)), std::nullopt);
    EXPECT_EQ(DisplayProblem(both, only(DisplayKind::Wayland)), std::nullopt);
    EXPECT_EQ(DisplayProblem({}, none), std::nullopt);
    // When both fail, the first candidate is the one named.
    EXPECT_EQ(DisplayProblem(both, none), "cannot open display \"wayland-1\"");
    EXPECT_EQ(DisplayProblem({{DisplayKind::X11, ":9"}}, none), "cannot open display \":9\"");
    EXPECT_EQ(DisplayProblem({{DisplayKind::X11, ""}}, none), "cannot open display (DISPLAY is not set)");
    // An empty Wayland name is reported as wayland-0, the name the Wayland client library falls
    // back to.
    EXPECT_EQ(DisplayProblem({{DisplayKind::Wayland, ""}}, none), "cannot open display \"wayland-0\"");
}

TEST(DisplayCheck, RealConnectionsFailOnMissingServers) {
    DisplayCheck check;
    EXPECT_FALSE(check.Connect({DisplayKind::X11, ""}));
    EXPECT_FALSE(check.Connect({DisplayKind::X11, "/nonexistent/socket:0"}));
    EXPECT_FALSE(check.Connect({DisplayKind::Wayland, "/nonexistent/wayland-socket"}));
}

// Qt draws no frames of its own only where the compositor draws them and the
// user left Qt's frame settings alone; even an empty setting is a choice.
TEST(WindowFrames, LeftToTheCompositorOnlyWhereItDrawsThemAndTheUserChoseNothing) {
    const struct {
        bool compositorDraws;
        Environment environment;
        bool leave;
    } cases[] = {
        {true, {}, true},
        {false, {}, false},
        {true, {{"QT_WAYLAND_DISABLE_WINDOWDECORATION", "0"}}, false},
        {true, {{"QT_WAYLAND_DISABLE_WINDOWDECORATION", ""}}, false},
        {true, {{"QT_WAYLAND_DECORATION", "bradient"}}, false},
        {true, {{"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "wayland-egl"}}, false},
        {true, {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_SESSION_TYPE", "wayland"}}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeaveFramesToCompositor(c.compositorDraws, LookupIn(c.environment)), c.leave)
            << "compositor draws: " << c.compositorDraws << ", variables: " << c.environment.size();
    }
}

}  // namespace
}  // namespace kubrano
