/*
 * Runs the choice of display and of window frames on tables of environment variables: which
 * displays are candidates and in what order, what message is given when none connects, and who
 * draws the frames. The variables come through LookupIn and the outcome of connecting through
 * lambdas, so these cases do not depend on the session the tests run in. The test of DisplayCheck
 * itself makes real connection attempts.
 */
#include "platform/display/display_check.h"
#include "platform/display/window_frames.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/environment_table.h"

namespace kubrano {
namespace {

using Environment = EnvironmentTable;

// Puts kind, name and order into one string, so that a single comparison checks all three. One X11
// candidate ":0" gives "x11=:0;", and an empty list gives an empty string.
std::string Describe(const std::vector<DisplayCandidate>& candidates) {
    std::string text;
    for (const DisplayCandidate& c : candidates)
        text += (c.kind == DisplayKind::X11 ? "x11=" : "wayland=") + c.name + ";";
    return text;
}

TEST(DisplayCheck, CandidatesFollowQtsPlatformChoice) {
    // WAYLAND_DISPLAY alone does not make Wayland a candidate: the session type or QT_QPA_PLATFORM
    // has to name it. A candidate whose variable is unset stays in the list with an empty name.
    // QT_QPA_PLATFORM is a list split at semicolons, where "-egl" and options after a colon do not
    // change the kind, so "wayland-egl;xcb" gives Wayland, then X11. With offscreen in the list
    // there are no candidates at all, even when xcb comes first.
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
    // Plays a system where servers of just this kind answer.
    const auto only = [](DisplayKind kind) {
        return [kind](const DisplayCandidate& c) { return c.kind == kind; };
    };
    const auto none = [](const DisplayCandidate&) { return false; };

    // One candidate that connects is enough, whether it is the first or the second.
    EXPECT_EQ(DisplayProblem(both, only(DisplayKind::X11)), std::nullopt);
    EXPECT_EQ(DisplayProblem(both, only(DisplayKind::Wayland)), std::nullopt);
    // With no candidates there is nothing that could fail, so even a connector that refuses
    // everything gives no problem.
    EXPECT_EQ(DisplayProblem({}, none), std::nullopt);
    // When several fail, the message names the first, which is the one preferred.
    EXPECT_EQ(DisplayProblem(both, none), "cannot open display \"wayland-1\"");
    EXPECT_EQ(DisplayProblem({{DisplayKind::X11, ":9"}}, none), "cannot open display \":9\"");
    // An empty name is told by kind: for X11 the message says which variable is missing, while for
    // Wayland it names "wayland-0", the socket a client tries by default.
    EXPECT_EQ(DisplayProblem({{DisplayKind::X11, ""}}, none), "cannot open display (DISPLAY is not set)");
    EXPECT_EQ(DisplayProblem({{DisplayKind::Wayland, ""}}, none), "cannot open display \"wayland-0\"");
}

TEST(DisplayCheck, RealConnectionsFailOnMissingServers) {
    DisplayCheck check;
    EXPECT_FALSE(check.Connect({DisplayKind::X11, ""}));
    EXPECT_FALSE(check.Connect({DisplayKind::X11, "/nonexistent/socket:0"}));
    // Wayland's client library takes an absolute path as the socket itself, without putting
    // XDG_RUNTIME_DIR before it.
    EXPECT_FALSE(check.Connect({DisplayKind::Wayland, "/nonexistent/wayland-socket"}));
}

// In a Wayland session the frames are the compositor's where it draws them,
// else the session's X server's where one answers; Qt draws them only where
// neither can, or where the user named the platform or chose Qt's frames (even
// with an empty setting).
TEST(WindowFrames, RouteFollowsWhoCanDrawFramesAndTheUsersChoice) {
    using enum FrameRoute;
    // Empty settings differ by variable: an empty QT_QPA_PLATFORM counts as unset, but an empty
    // QT_WAYLAND_DISABLE_WINDOWDECORATION counts as the user's choice. Naming "wayland" as the
    // platform rules out the X server's frames, yet leaves the compositor's in use.
    const struct {
        DisplayKind reached;
        CompositorTraits compositor;
        bool x11Answers;
        Environment environment;
        FrameRoute route;
    } cases[] = {
        {DisplayKind::X11, {}, true, {}, AsQtChooses},
        {DisplayKind::Wayland, {.drawsFrames = true}, true, {}, CompositorFrames},
        {DisplayKind::Wayland,
         {.drawsFrames = true},
         false,
         {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_SESSION_TYPE", "wayland"}},
         CompositorFrames},
        {DisplayKind::Wayland,
         {.drawsFrames = true},
         true,
         {{"QT_WAYLAND_DISABLE_WINDOWDECORATION", "0"}},
         AsQtChooses},
        {DisplayKind::Wayland,
         {.drawsFrames = true},
         true,
         {{"QT_WAYLAND_DISABLE_WINDOWDECORATION", ""}},
         AsQtChooses},
        {DisplayKind::Wayland,
         {.drawsFrames = true},
         true,
         {{"QT_WAYLAND_DECORATION", "bradient"}},
         AsQtChooses},
        {DisplayKind::Wayland,
         {.drawsFrames = true},
         true,
         {{"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "wayland-egl"}},
         AsQtChooses},
        {DisplayKind::Wayland, {}, true, {}, X11Frames},
        {DisplayKind::Wayland, {}, false, {}, AsQtChooses},
        {DisplayKind::Wayland, {}, true, {{"QT_QPA_PLATFORM", "wayland"}}, AsQtChooses},
        {DisplayKind::Wayland, {}, true, {{"QT_QPA_PLATFORM", ""}}, X11Frames},
        {DisplayKind::Wayland, {}, true, {{"QT_WAYLAND_SHELL_INTEGRATION", "xdg-shell"}}, AsQtChooses},
        {DisplayKind::Wayland, {}, true, {{"QT_WAYLAND_DECORATION", "bradient"}}, AsQtChooses},
        // Its X server's windows would be enlarged, blurred: Wayland at the screen's density.
        {DisplayKind::Wayland, {.scalesX11Windows = true}, true, {}, AsQtChooses},
        {DisplayKind::Wayland, {.drawsFrames = true, .scalesX11Windows = true}, true, {}, CompositorFrames},
        {DisplayKind::Wayland, {.scalesX11Windows = true}, true, {{"QT_QPA_PLATFORM", ""}}, AsQtChooses},
    };
    for (const auto& c : cases) {
        bool asked = false;
        // The X server's answer is handed over as a callback and not as a value, so that a route
        // can be chosen without connecting; `asked` records whether it was called.
        const FrameRoute route = ChooseFrameRoute(c.reached, c.compositor, LookupIn(c.environment), [&] {
            asked = true;
            return c.x11Answers;
        });
        EXPECT_EQ(route, c.route) << "reached " << (c.reached == DisplayKind::X11 ? "X11" : "Wayland")
                                  << ", compositor draws: " << c.compositor.drawsFrames
                                  << ", scales X11: " << c.compositor.scalesX11Windows
                                  << ", X11 answers: " << c.x11Answers
                                  << ", variables: " << c.environment.size();
        // Connecting to an X server costs round trips, and may start one.
        if (c.reached == DisplayKind::X11 || c.compositor.drawsFrames || c.compositor.scalesX11Windows) {
            EXPECT_FALSE(asked) << "asked the X server";
        }
    }
}

TEST(DisplayCheck, X11CandidateIsTheOneQtWouldTryForX11) {
    // The X11 candidate is found by kind and not by place, here behind the Wayland one. Without
    // one the result is empty, so a caller has to test it before reading the name.
    EXPECT_EQ(X11Candidate({{DisplayKind::Wayland, "w"}, {DisplayKind::X11, ":1"}})->name, ":1");
    EXPECT_FALSE(X11Candidate({{DisplayKind::Wayland, "w"}}).has_value());
}

}  // namespace
}  // namespace kubrano
