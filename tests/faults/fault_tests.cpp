// The real program against broken or unusual devices and platforms, each case
// end to end in its own X display: it must start, play a game to its end and a
// new one, show no box of its own, and quit with status 0 on F12. When the X
// server itself dies, it must end by itself within a few seconds. Under any
// address-space limit at which its window comes up, it must play.
//
// Usage: fault_tests [--depth=16|24] [gtest flags]

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <QFile>
#include <QTemporaryDir>

#include "tests/e2e/private_display_main.h"
#include "tests/e2e/process_stop.h"
#include "tests/e2e/spawned_process.h"
#include "tests/e2e/x_driver.h"
#include "tests/e2e/x_server.h"

namespace {

using namespace std::chrono_literals;
using namespace kubrano::e2e;

int g_depth = 24;

// Windows of the program that are showing: the main window only, unless a box came up.
int VisibleWindows(qint64 pid, const QString& display = {}) {
    const QString found = Xdotool({"search", "--onlyvisible", "--pid", QString::number(pid)}, display);
    return found.isEmpty() ? 0 : static_cast<int>(found.split('\n').size());
}

// Start, a falling piece, the drop held to the end of the game, a new game, F12.
void PlaysAGameAndQuits(const QStringList& environment, bool checkPixels = true) {
    QProcess game;
    const QString window = StartGame(game, environment);
    ASSERT_FALSE(window.isEmpty()) << "the main window never appeared";
    ASSERT_TRUE(Focus(window)) << "the window never took the keyboard focus";

    if (checkPixels) {
        const std::optional<QRect> board = StartGameAndSeeAPieceFall();
        ASSERT_TRUE(board.has_value()) << "F2 brought no falling piece";
        Xdotool({"keydown", "space"});
        const bool over =
            WaitFor(60s, [&](const QImage& s) { return TopRowOf(s, *board, BannerYellow) >= 0; });
        Xdotool({"keyup", "space"});
        EXPECT_TRUE(over) << "holding the drop key never ended the game";
    } else {
        Xdotool({"key", "F2"});
        Xdotool({"keydown", "space"});
        std::this_thread::sleep_for(3s);
        Xdotool({"keyup", "space"});
    }
    EXPECT_EQ(VisibleWindows(game.processId()), 1) << "a box or window of its own came up";
    Xdotool({"key", "F2"});
    std::this_thread::sleep_for(500ms);
    ASSERT_EQ(game.state(), QProcess::Running) << "the program died";

    Xdotool({"key", "F12"});
    ASSERT_TRUE(game.waitForFinished(10000)) << "F12 did not end the program";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
}

struct Case {
    const char* name;
    QStringList environment;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Faults : public ::testing::TestWithParam<Case> {};

TEST_P(Faults, GameGoesOnAndSaysNothing) {
    QStringList environment = GetParam().environment;
    for (QString& entry : environment) entry.replace("@TMP@", QDir::tempPath());
    PlaysAGameAndQuits(environment);
}

// The disk output writes about 10 ms of sound per buffer; /dev/full refuses every write.
INSTANTIATE_TEST_SUITE_P(
    Devices, Faults,
    ::testing::Values(
        Case{"DefaultsOnThisScreen", {}}, Case{"NoSuchSoundDriver", {"SDL_AUDIODRIVER=no-such-driver"}},
        Case{"AlsaWithoutCards", {"SDL_AUDIODRIVER=alsa", "ALSA_CARD=99"}},
        Case{"NoSoundServer", {"SDL_AUDIODRIVER=pulseaudio", "PULSE_SERVER=unix:/nonexistent/pulse/native"}},
        Case{"DiskOutputUnwritable",
             {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/nonexistent/folder/sound.raw"}},
        Case{"DiskOutputFull", {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/full"}},
        Case{"SdlWithoutItsFunctions", {"LD_LIBRARY_PATH=" NOT_SDL_DIR}},
        Case{"JoystickPathIsNoJoystick", {"SDL_JOYSTICK_DEVICE=/dev/null:/etc/hostname:/nonexistent"}},
        Case{"HomeUnset", {"HOME="}}, Case{"XdgRuntimeDirUnset", {"XDG_RUNTIME_DIR="}},
        Case{"GermanLocale", {"LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8", "LANGUAGE=de"}},
        Case{"CLocale", {"LANG=C", "LC_ALL=C", "LANGUAGE="}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Twice the size: the board no longer matches the pixel checks, but the game must play.
TEST(Platform, ScaleFactorTwo) { PlaysAGameAndQuits({"QT_SCALE_FACTOR=2"}, false); }

// The display goes away under the running game, or under its open Pause box.
void EndsWhenTheDisplayDies(bool underMessageBox) {
    XServer doomed;
    ASSERT_TRUE(doomed.Running());
    const QString display = doomed.Display();
    QProcess game;
    const QString window = StartGame(game, {"DISPLAY=" + display});
    ASSERT_FALSE(window.isEmpty()) << "the main window never appeared";
    ASSERT_TRUE(Focus(window, display)) << "the window never took the keyboard focus";
    Xdotool({"key", "F2"}, display);
    std::this_thread::sleep_for(1s);
    if (underMessageBox) {
        Xdotool({"key", "F5"}, display);
        for (int i = 0; i < 40 && VisibleWindows(game.processId(), display) < 2; ++i)
            std::this_thread::sleep_for(50ms);
        ASSERT_EQ(VisibleWindows(game.processId(), display), 2) << "the Pause box did not open";
    }
    ASSERT_EQ(game.state(), QProcess::Running);
    const auto killed = std::chrono::steady_clock::now();
    doomed.Kill();
    const bool ended = game.waitForFinished(5000);
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    if (!ended) {
        game.kill();
        game.waitForFinished(2000);
    }
    ASSERT_TRUE(ended) << "the program did not end within 5 s of losing its display";
    std::printf("ended %.2f s after the display died, %s, status %d\n", took,
                game.exitStatus() == QProcess::NormalExit ? "normal exit" : "crashed", game.exitCode());
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << "it crashed instead of ending";
    EXPECT_NE(game.exitCode(), 0) << "losing the display is a failure";
}

// Waits up to `limit` for `holds`, checked every 50 ms.
bool Eventually(std::chrono::milliseconds limit, const std::function<bool()>& holds) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Something other than silence in SDL's disk output: a cue was played.
bool HeardACue(const QString& soundFile) {
    QFile file(soundFile);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    return std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; });
}

// Opens the box named like the program's boxes and closes it with Enter; the
// boxes do not come into the focus by themselves without a window manager.
bool CloseBoxWithEnter(const QString& display) {
    const QString box = WaitForWindow("^kubrano\\.exe$", 10s, display);
    if (box.isEmpty() || !Focus(box, display)) return false;
    Xdotool({"key", "Return"}, display);
    return true;
}

// 15 bits per pixel (5-5-5): the surfaces cannot show their 5-6-5 pixels
// exactly. One error box, then the game runs without pictures: F2 starts a
// game (its cue is heard), the Pause box comes and goes, F12 ends it with
// status 0, and nothing about painting reaches standard error.
TEST(Platform, FifteenBitScreenGivesOneBoxThenPlaysWithoutPictures) {
    XServer fifteenBit({.depth = 15});
    ASSERT_TRUE(fifteenBit.Running());
    const QString display = fifteenBit.Display();
    const QTemporaryDir dir;
    const QString sound = dir.filePath("sound.raw");
    QProcess game;
    ASSERT_TRUE(LaunchGame(game, {"DISPLAY=" + display, "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + sound},
                           QProcess::ForwardedOutputChannel));
    const qint64 pid = game.processId();

    const QString box = WaitForWindow("^kubrano\\.exe$", 10s, display);
    ASSERT_FALSE(box.isEmpty()) << "no error box came up";
    EXPECT_EQ(VisibleWindows(pid, display), 1) << "the window opened before the box was closed";
    ASSERT_TRUE(CloseBoxWithEnter(display));
    // A second box would come before the window opens.
    const QString window = WaitForWindow("^Kubrano$", 10s, display);
    ASSERT_FALSE(window.isEmpty()) << "the main window never opened after the box";
    EXPECT_EQ(VisibleWindows(pid, display), 1);

    ASSERT_TRUE(Focus(window, display));
    Xdotool({"key", "F2"}, display);
    EXPECT_TRUE(Eventually(10s, [&] { return HeardACue(sound); })) << "F2 started no game: no cue";
    Xdotool({"key", "F5"}, display);
    ASSERT_TRUE(Eventually(5s, [&] { return VisibleWindows(pid, display) == 2; })) << "F5 brought no box";
    ASSERT_TRUE(CloseBoxWithEnter(display));
    EXPECT_TRUE(Eventually(5s, [&] { return VisibleWindows(pid, display) == 1; })) << "the box stayed";

    ASSERT_TRUE(Focus(window, display));
    Xdotool({"key", "F12"}, display);
    ASSERT_TRUE(game.waitForFinished(10000)) << "F12 did not end the program";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
    const QString errors = QString::fromUtf8(game.readAllStandardError());
    std::printf("standard error:\n%s", qPrintable(errors));
    EXPECT_FALSE(errors.contains("QPainter") || errors.contains("paintEngine")) << "Qt tried to paint";
}

// 8 bits per pixel: Qt cannot paint any window there, not even a box to say
// so. The program says it on standard error, in one line, and ends with status 1.
TEST(Platform, EightBitScreenIsOneLineAndStatus1) {
    XServer eightBit({.depth = 8});
    ASSERT_TRUE(eightBit.Running());
    const QTemporaryDir runtime;  // Qt would say where it found none
    QProcess game;
    ASSERT_TRUE(LaunchGame(game, {"DISPLAY=" + eightBit.Display(), "XDG_RUNTIME_DIR=" + runtime.path()},
                           QProcess::ForwardedOutputChannel));
    ASSERT_TRUE(game.waitForFinished(10000)) << "the program kept running";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 1);
    EXPECT_EQ(
        game.readAllStandardError().toStdString(),
        "kubrano: cannot paint on this screen: its colour depth is 8 bits per pixel, and the game needs at "
        "least 15 (16 or 24 for its pictures)\n");
}

// The game under an address-space limit (prlimit --as), with the C library's
// memory arenas kept to one so that the space it takes is the same from run
// to run. Below the least limit at which its window comes up, Qt itself
// cannot start, and that is not the game's to mend.
class UnderAddressSpaceLimit {
public:
    explicit UnderAddressSpaceLimit(std::optional<qint64> mib) {
        game_.setProcessEnvironment(
            WithEntries(QProcessEnvironment::systemEnvironment(),
                        {"SDL_AUDIODRIVER=dummy", "GLIBC_TUNABLES=glibc.malloc.arena_max=1"}));
        game_.setProcessChannelMode(QProcess::ForwardedChannels);
        if (mib) {
            game_.start(QStringLiteral("prlimit"),
                        {QStringLiteral("--as=%1").arg(*mib * 1024 * 1024), QStringLiteral(KUBRANO_BINARY)});
        } else {
            game_.start(QStringLiteral(KUBRANO_BINARY), {});
        }
        if (!game_.waitForStarted(10000)) return;
        // Until the window comes up, or the program has ended.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (window_.isEmpty() && !game_.waitForFinished(0) && std::chrono::steady_clock::now() < deadline)
            window_ = WaitForWindow("^Kubrano$", 200ms);
        if (!window_.isEmpty()) std::this_thread::sleep_for(500ms);  // let it finish its first paint
    }
    ~UnderAddressSpaceLimit() { kubrano::e2e::Stop(game_); }
    UnderAddressSpaceLimit(const UnderAddressSpaceLimit&) = delete;
    UnderAddressSpaceLimit& operator=(const UnderAddressSpaceLimit&) = delete;

    bool WindowCameUp() const { return !window_.isEmpty(); }

    // A new game, a piece seen falling, no box of its own, then F12: its
    // address-space peak in MiB when it ended with status 0.
    std::optional<qint64> PlayAndQuit() {
        if (window_.isEmpty() || !Focus(window_) || !StartGameAndSeeAPieceFall()) return std::nullopt;
        if (VisibleWindows(game_.processId()) != 1) return std::nullopt;
        const std::optional<qint64> peak = PeakMib();
        Xdotool({"key", "F12"});
        if (!game_.waitForFinished(10000) || game_.exitStatus() != QProcess::NormalExit ||
            game_.exitCode() != 0)
            return std::nullopt;
        return peak;
    }

private:
    std::optional<qint64> PeakMib() const {
        QFile status(QStringLiteral("/proc/%1/status").arg(game_.processId()));
        if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmPeak:"))
                return line.mid(7).trimmed().split(' ').front().toLongLong() / 1024;
        return std::nullopt;
    }

    QProcess game_;
    QString window_;
};

// The devices start once the window is up, each on a thread whose stack
// takes 8 MiB. Four MiB above the least limit at which the window comes up,
// neither thread fits; twelve above, the joystick's does and the sound's does
// not. Either way the game plays, in silence, and says nothing. (At a limit
// that a device fills to the last byte, Qt's next allocation fails, and with
// it the game: those limits are not tried.)
TEST(Platform, PlaysWhereItsDevicesThreadsFindNoRoom) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve far more address space than any limit here";
#endif
    // What the whole game takes, its devices started and a cue played.
    const std::optional<qint64> whole = UnderAddressSpaceLimit(std::nullopt).PlayAndQuit();
    ASSERT_TRUE(whole.has_value()) << "the game did not play without a limit";
    // The least limit at which the window comes up, searched for below that.
    const auto windowAt = [](qint64 mib) { return UnderAddressSpaceLimit(mib).WindowCameUp(); };
    qint64 without = *whole - 64;
    qint64 with = *whole;
    ASSERT_FALSE(windowAt(without)) << "a window at " << without << " MiB";
    while (with - without > 1) {
        const qint64 mid = (with + without) / 2;
        (windowAt(mid) ? with : without) = mid;
    }
    std::printf("the whole game takes %lld MiB; its window comes up from %lld MiB\n",
                static_cast<long long>(*whole), static_cast<long long>(with));
    for (const qint64 above : {4, 12}) {
        EXPECT_TRUE(UnderAddressSpaceLimit(with + above).PlayAndQuit().has_value())
            << "the game did not play under a limit of " << with + above << " MiB";
    }
}

TEST(Platform, XServerDiesDuringPlay) { EndsWhenTheDisplayDies(false); }
TEST(Platform, XServerDiesUnderMessageBox) { EndsWhenTheDisplayDies(true); }

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--depth=16") == 0) {
            g_depth = 16;
        } else if (std::strcmp(argv[i], "--depth=24") == 0) {
            g_depth = 24;
        } else {
            std::fprintf(stderr, "Usage: %s [--depth=16|24] [gtest flags]\n", argv[0]);
            return 2;
        }
    }
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    return RunOnPrivateDisplay(argc, argv, {.depth = g_depth, .windowManager = false},
                               [] { return RUN_ALL_TESTS(); });
}
