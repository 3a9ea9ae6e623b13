// The main window starts its own devices against a sound server that takes
// the connection and never answers: the sound thread hangs in SDL's audio
// start for good, and the joystick must play all the same.
//
// Each case needs a process of its own, as CTest runs them: the hung sound
// thread keeps SDL's turn until the process ends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QTest>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/main_window.h"
#include "tests/e2e/silent_server.h"
#include "tests/joystick/virtual_pad.h"
#include "tests/rules/fake_window.h"
#include "tests/timer/fake_clock.h"

namespace kubrano {
namespace {

struct SilentServerCase {
    const char* name;
    const char* driver;           // SDL_AUDIODRIVER; null leaves the choice to the game
    const char* addressVariable;  // where the clients look for the server
    const char* addressPrefix;
};

void PrintTo(const SilentServerCase& c, std::ostream* os) { *os << c.name; }

class MainWindowWithSilentSound : public testing::TestWithParam<SilentServerCase> {};

// The real sound and joystick; the rest as in the other window tests.
MainWindowSeams Seams(test::FakeClock& clock) {
    MainWindowSeams seams;
    seams.pieces = test::Always(2);
    seams.clock = clock.AsClock();
    seams.vblank = [] {};
    seams.pause = [](std::chrono::milliseconds) {};
    return seams;
}

TEST_P(MainWindowWithSilentSound, JoystickPlaysWhileTheSoundHangs) {
    const SilentServerCase& c = GetParam();
    const std::filesystem::path socket = std::filesystem::temp_directory_path() /
                                         ("kubrano-" + std::to_string(getpid()) + "-silent-" + c.name);
    e2e::SilentServer server(socket);
    ASSERT_TRUE(server.Ok());
    // Its client stays hung to the end rather than waking while the test tears down.
    server.HoldConnectionsToTheEnd();
    // Set while no device thread of this process runs.
    if (c.driver) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    setenv(c.addressVariable, (c.addressPrefix + socket.string()).c_str(), 1);

    // The pad is plugged in before the devices start. The subsystem it needs
    // stays up to the end: stopping it would race with the hung thread's start.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is attached";
    test::FakeClock clock;
    TFAnwendung window(Seams(clock));
    VirtualPad pad;  // unplugged before the window goes
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    pad.Axis(AxisX, AxisMin);
    pad.Button(0, true);

    // The devices start after the window's first paint.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Connections() > 0; }, 20000))
        << "the sound never reached the server";

    const InputStates pushedLeftWithButton1 = InputStates().set(StateLeft).set(StateButton1);
    InputStates sampled;
    const bool played = QTest::qWaitFor(
        [&] {
            // The held button drops every piece: the game ends now and then.
            if (!window.Timer().Enabled()) window.MMNewClick();
            clock.Advance(std::chrono::milliseconds{window.Timer().Interval()});
            window.Timer().Poll();  // a tick samples the input
            sampled = window.Input().States();
            return sampled == pushedLeftWithButton1;
        },
        20000);
    EXPECT_TRUE(played) << "the joystick never played; last sample " << sampled;
}

INSTANTIATE_TEST_SUITE_P(
    SoundServers, MainWindowWithSilentSound,
    testing::Values(SilentServerCase{"PulseAudio", "pulseaudio", "PULSE_SERVER", "unix:"},
                    // Left to choose, the game asks for PipeWire first where its socket is.
                    SilentServerCase{"PipeWire", nullptr, "PIPEWIRE_REMOTE", ""}),
    [](const testing::TestParamInfo<SilentServerCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kubrano
