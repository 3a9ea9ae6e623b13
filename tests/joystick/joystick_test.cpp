/*
 * Drives Joystick with SDL's in-process virtual pads, and once with a device path that does not
 * answer. A pad test plugs in a VirtualPad before or after constructing the Joystick, waits for
 * Started because the subsystem comes up on another thread, then changes the pad and compares
 * Sample with the exact set of states. Those tests use the JoystickVirtual fixture, since a pad
 * needs the subsystem running while it is plugged in. The JoystickSubsystem tests go without the
 * fixture, so that the Joystick's own start and stop can be observed.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/joystick/joystick.h"
#include "tests/joystick/virtual_pad.h"

namespace kubrano {
namespace {

// The result is compared as a whole set, so a state that is set but not listed here fails a test
// just as a missing one does.
InputStates Only(std::initializer_list<InputState> states) {
    InputStates result;
    for (const InputState state : states) {
        result.set(state);
    }
    return result;
}

// Polls `done` until it holds, for at most 20 s.
bool Eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The joystick starts its subsystem on a thread of its own; waits for that.
bool Started(const Joystick& joystick) {
    return Eventually([&] { return joystick.Ready(); });
}

// Keeps SDL's joystick subsystem up around each test, so that virtual devices
// can come and go independently of the Joystick under test.
class JoystickVirtual : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        started_ = true;
        // Joystick reads the first device, so a real one would take the place of the virtual pad.
        if (SDL_NumJoysticks() != 0) {
            GTEST_SKIP() << "a real joystick is attached";
        }
    }
    void TearDown() override {
        if (started_) {
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        }
    }

private:
    // GoogleTest runs TearDown even after SetUp fails or skips; this records whether there is an
    // SDL reference to give back.
    bool started_ = false;
};

struct PadCase {
    const char* name;
    std::int16_t x;
    std::int16_t y;
    int button;  // SDL index, -1 for none
    InputStates expected;
};

// GoogleTest picks this up by its name when it prints a parameter; otherwise it would dump the
// bytes of the struct.
void PrintTo(const PadCase& c, std::ostream* os) { *os << c.name; }

// Uses WithParamInterface because TestWithParam brings its own testing::Test base, which would
// clash with the one in JoystickVirtual.
class JoystickPadStates : public JoystickVirtual, public testing::WithParamInterface<PadCase> {};

TEST_P(JoystickPadStates, SampleShowsThePad) {
    const PadCase& c = GetParam();
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    Joystick joystick;
    ASSERT_TRUE(Started(joystick));
    pad.Axis(AxisX, c.x);
    pad.Axis(AxisY, c.y);
    // Index 0 is a real button, the one that sets StateButton1, so "none" has to be negative.
    if (c.button >= 0) {
        pad.Button(c.button, true);
    }
    EXPECT_EQ(joystick.Sample(), c.expected);
}

// The dead zone reaches one step further on the negative side: -16384 and 16383 still set nothing,
// while -16385 and 16384 set a direction. Button indexes run one below the state numbers, so index
// 31 sets StateButton32.
INSTANTIATE_TEST_SUITE_P(
    Joystick, JoystickPadStates,
    testing::Values(PadCase{"Centred", 0, 0, -1, {}}, PadCase{"LeftEnd", AxisMin, 0, -1, Only({StateLeft})},
                    PadCase{"RightEnd", AxisMax, 0, -1, Only({StateRight})},
                    PadCase{"ForwardEnd", 0, AxisMin, -1, Only({StateUp})},
                    PadCase{"BackEnd", 0, AxisMax, -1, Only({StateDown})},
                    PadCase{"HalfWayEverywhere", -16384, 16383, -1, {}},
                    PadCase{"JustPastHalfLeftBack", -16385, 16384, -1, Only({StateLeft, StateDown})},
                    PadCase{"JustPastHalfRightForward", 16384, -16385, -1, Only({StateRight, StateUp})},
                    PadCase{"DiagonalForwardLeft", AxisMin, AxisMin, -1, Only({StateLeft, StateUp})},
                    PadCase{"Button1", 0, 0, 0, Only({StateButton1})},
                    PadCase{"Button2", 0, 0, 1, Only({StateButton(2)})},
                    PadCase{"Button32", 0, 0, 31, Only({StateButton32})},
                    PadCase{"Button1WhilePushedRight", AxisMax, 0, 0, Only({StateRight, StateButton1})}),
    [](const testing::TestParamInfo<PadCase>& info) { return std::string(info.param.name); });

TEST_F(JoystickVirtual, ZAxisAndHatSetNothing) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    Joystick joystick;
    ASSERT_TRUE(Started(joystick));
    pad.Axis(AxisZ, AxisMax);
    pad.Hat(SDL_HAT_LEFTUP);
    EXPECT_EQ(joystick.Sample(), InputStates{});
    pad.Axis(AxisZ, AxisMin);
    pad.Hat(SDL_HAT_RIGHTDOWN);
    EXPECT_EQ(joystick.Sample(), InputStates{});
}

TEST_F(JoystickVirtual, SamplesFollowThePadAndRelease) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    Joystick joystick;
    ASSERT_TRUE(Started(joystick));
    pad.Axis(AxisX, AxisMin);
    pad.Button(0, true);
    EXPECT_EQ(joystick.Sample(), Only({StateLeft, StateButton1}));
    // Held: stays set in every sample.
    EXPECT_EQ(joystick.Sample(), Only({StateLeft, StateButton1}));
    pad.Axis(AxisX, 0);
    pad.Button(0, false);
    EXPECT_EQ(joystick.Sample(), InputStates{});
}

TEST_F(JoystickVirtual, PlugInAfterStartAndUnplug) {
    Joystick joystick;
    ASSERT_TRUE(Started(joystick));
    EXPECT_EQ(joystick.Sample(), InputStates{});

    // The optional lets the test choose when the pad goes: reset() runs the destructor, which
    // unplugs it.
    std::optional<VirtualPad> pad;
    pad.emplace();
    ASSERT_TRUE(pad->Ok()) << SDL_GetError();
    pad->Button(0, true);
    pad->Axis(AxisX, AxisMax);
    // A single Sample has to notice the new pad and read what is already held on it.
    EXPECT_EQ(joystick.Sample(), Only({StateRight, StateButton1}));

    pad.reset();  // pulled out while held
    EXPECT_EQ(joystick.Sample(), InputStates{});
    // Sampled twice, so that the held button and direction do not come back after the first empty
    // result.
    EXPECT_EQ(joystick.Sample(), InputStates{});

    pad.emplace();  // and back in
    ASSERT_TRUE(pad->Ok()) << SDL_GetError();
    // A different button from before, so a leftover StateButton1 or StateRight from the old pad
    // would show.
    pad->Button(31, true);
    EXPECT_EQ(joystick.Sample(), Only({StateButton32}));
}

TEST_F(JoystickVirtual, ReadsOnlyTheFirstPadAndMovesOnWhenItGoes) {
    std::optional<VirtualPad> first;
    first.emplace();
    VirtualPad second;
    ASSERT_TRUE(first->Ok() && second.Ok()) << SDL_GetError();
    Joystick joystick;
    ASSERT_TRUE(Started(joystick));
    first->Button(0, true);
    second.Button(1, true);
    EXPECT_EQ(joystick.Sample(), Only({StateButton1}));

    first.reset();
    // The second pad's button went down while the first pad was being read; it must show without a
    // new press.
    EXPECT_EQ(joystick.Sample(), Only({StateButton(2)}));
}

TEST_F(JoystickVirtual, LeavesNoJoystickEventsQueued) {
    Joystick joystick;
    ASSERT_TRUE(Started(joystick));
    {
        VirtualPad pad;
        ASSERT_TRUE(pad.Ok()) << SDL_GetError();
        pad.Axis(AxisX, AxisMax);
        pad.Button(0, true);
        joystick.Sample();
    }
    // The pad was unplugged at the end of its scope, so this sample has the removal to deal with
    // as well.
    joystick.Sample();
    // With a null buffer, SDL_PEEKEVENT counts the queued events in the range and leaves them
    // there.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_JOYAXISMOTION, SDL_JOYDEVICEREMOVED), 0);
}

// The fixture would hold an SDL reference of its own and keep the subsystem up past the Joystick's
// end, so the last check could not hold.
TEST(JoystickSubsystem, StartsAndStopsItsOwnSubsystemOnly) {
    if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
        GTEST_SKIP() << "joystick subsystem already up";
    }
    {
        Joystick joystick;
        ASSERT_TRUE(Started(joystick));
        EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO | SDL_INIT_VIDEO), 0u);
        EXPECT_EQ(joystick.Sample(), InputStates{});
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
}

TEST(JoystickSubsystem, LeavesCtrlCAndTerminateToTheProgram) {
    // SDL installs its own handlers only over default ones, so start from those.
    struct sigaction before[2] = {};
    const int signals[2] = {SIGINT, SIGTERM};
    for (int i = 0; i < 2; ++i) {
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        sigaction(signals[i], &byDefault, &before[i]);
    }
    {
        Joystick joystick;
        // SDL installs its handlers while starting up; read before that, they would be the default
        // ones whatever Joystick does.
        ASSERT_TRUE(Started(joystick));
        for (const int signal : signals) {
            struct sigaction now = {};
            sigaction(signal, nullptr, &now);
            EXPECT_EQ(now.sa_handler, SIG_DFL) << "signal " << signal;
        }
    }
    // Puts back the handlers saved above, so later tests run with the ones they had.
    for (int i = 0; i < 2; ++i) {
        sigaction(signals[i], &before[i], nullptr);
    }
}

TEST(JoystickSubsystem, StartOverOpensOnceTheSubsystemRuns) {
    Joystick joystick;
    const std::shared_ptr<Gate> startOver = joystick.StartOver();
    ASSERT_TRUE(Eventually([&] { return startOver->IsOpen(); }));
    // Not polled: Ready must already hold by the time the gate is seen open.
    EXPECT_TRUE(joystick.Ready()) << "the gate opened before the start was over";
}

// A device path that blocks on open (here a FIFO nobody writes to) must hold
// up neither the caller nor the program's end.
TEST(JoystickSubsystem, DeviceThatHangsOnOpenHoldsUpNothing) {
    if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
        GTEST_SKIP() << "joystick subsystem already up";
    }
    const std::filesystem::path fifo = std::filesystem::path(testing::TempDir()) / "kubrano-hung-joystick";
    // A FIFO left by an interrupted run would make mkfifo fail.
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Has to be set before the Joystick exists, because its start looks for devices straight away.
    setenv("SDL_JOYSTICK_DEVICE", fifo.c_str(), 1);

    const auto constructing = std::chrono::steady_clock::now();
    // Declared outside the block so the gate can still be checked after the Joystick is gone.
    std::shared_ptr<Gate> startOver;
    {
        Joystick joystick;
        startOver = joystick.StartOver();
        EXPECT_EQ(joystick.Sample(), InputStates{});
        // Gives the start time to reach the blocking open; without it the checks below could pass
        // merely because the start had not got that far.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(joystick.Ready());
        EXPECT_FALSE(startOver->IsOpen()) << "a start that hangs is not over";
        EXPECT_EQ(joystick.Sample(), InputStates{});
    }
    // The time covers constructor, samples, the 100 ms sleep and destructor, so a destructor that
    // waited for the hung start would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - constructing, std::chrono::seconds(2));

    // Once the device answers, the left-behind start finishes and stops the subsystem again.
    const int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    // Opening the FIFO for writing releases the hung open; this wait leaves the start time to
    // finish before the gate and subsystem are checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    close(writer);
    EXPECT_TRUE(startOver->IsOpen()) << "a late start is over too";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    std::filesystem::remove(fifo);
    unsetenv("SDL_JOYSTICK_DEVICE");
}

}  // namespace
}  // namespace kubrano
