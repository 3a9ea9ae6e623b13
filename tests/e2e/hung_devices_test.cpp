// The real program with devices that never answer: sound servers (PulseAudio,
// PipeWire) that accept connections and stay silent, and FIFOs given as the disk driver's output
// file and as the joystick device, whose open blocks until someone writes.
// The window must come as fast as without devices, the game must play, and F12
// must end the program at once.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcessEnvironment>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/private_display_main.h"
#include "tests/e2e/silent_server.h"
#include "tests/e2e/x_driver.h"

namespace kubrano::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::filesystem::path Scratch(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("kubrano-" + std::to_string(getpid()) + "-" + name);
}

// A FIFO nobody writes to or reads from: opening it blocks.
class Fifo {
public:
    explicit Fifo(std::filesystem::path path) : path_(std::move(path)) {
        std::filesystem::remove(path_);
        ok_ = mkfifo(path_.c_str(), 0600) == 0;
    }
    ~Fifo() { std::filesystem::remove(path_); }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool Ok() const { return ok_; }
    QString Path() const { return QString::fromStdString(path_.string()); }

private:
    std::filesystem::path path_;
    bool ok_ = false;
};

struct Outcome {
    Clock::duration untilWindow{};
    bool focused = false;
    bool played = false;
    Clock::duration untilExit{};
    int exitCode = -1;
};

// Starts the program, waits for its window, plays a little and quits with F12.
Outcome StartPlayAndQuit(const QProcessEnvironment& env) {
    Outcome run;
    QProcess game;
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    const auto started = Clock::now();
    game.start(QStringLiteral(KUBRANO_BINARY), {});
    if (!game.waitForStarted(10000)) return run;
    const QString window = WaitForWindow("^Kubrano$", 90s);
    run.untilWindow = Clock::now() - started;
    run.focused = !window.isEmpty() && Focus(window);
    if (run.focused) run.played = StartGameAndSeeAPieceFall().has_value();
    Xdotool({"key", "F12"});
    const auto quitting = Clock::now();
    if (game.waitForFinished(90000) && game.exitStatus() == QProcess::NormalExit)
        run.exitCode = game.exitCode();
    run.untilExit = Clock::now() - quitting;
    if (game.state() != QProcess::NotRunning) game.kill();
    return run;
}

QProcessEnvironment Environment(const std::vector<std::pair<QString, QString>>& settings) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_JOYSTICK_DEVICE", "PULSE_SERVER", "PIPEWIRE_REMOTE"})
        env.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : settings) env.insert(name, value);
    return env;
}

class EndToEndHungDevice : public testing::Test {
protected:
    // How long the window and the end take with no devices at all, on this
    // machine today and in this build (a sanitizer's own work at exit counts).
    static void SetUpTestSuite() {
        const Outcome reference = StartPlayAndQuit(Environment({{"SDL_AUDIODRIVER", "dummy"}}));
        withoutDevices_ = reference.untilWindow;
        endWithoutDevices_ = reference.untilExit;
    }

    static void Expect(const Outcome& run) {
        const auto ms = [](Clock::duration d) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
        };
        std::printf(
            "window after %lld ms (without devices %lld ms), F12 ended it after %lld ms (without %lld ms)\n",
            static_cast<long long>(ms(run.untilWindow)), static_cast<long long>(ms(withoutDevices_)),
            static_cast<long long>(ms(run.untilExit)), static_cast<long long>(ms(endWithoutDevices_)));
        EXPECT_LT(run.untilWindow, std::max<Clock::duration>(1s, withoutDevices_ + 1s))
            << "the window waited for a device";
        EXPECT_TRUE(run.focused) << "the window never took the keyboard focus";
        EXPECT_TRUE(run.played) << "no piece appeared and fell";
        EXPECT_EQ(run.exitCode, 0);
        // Each hung device costs its owner's patience (300 ms); the rest of the
        // end takes longer in a slow build, so the end without devices sets the
        // scale. A device waited for would hold the end until it answers: never.
        EXPECT_LT(run.untilExit, std::max<Clock::duration>(2s, 4 * endWithoutDevices_ + 600ms))
            << "the end waited for a device";
    }

    static inline Clock::duration withoutDevices_{};
    static inline Clock::duration endWithoutDevices_{};
};

TEST_F(EndToEndHungDevice, SoundServerThatNeverAnswers) {
    const SilentServer server(Scratch("silent-sound-server"));
    ASSERT_TRUE(server.Ok());
    const Outcome run = StartPlayAndQuit(
        Environment({{"SDL_AUDIODRIVER", "pulseaudio"},
                     {"PULSE_SERVER", "unix:" + QString::fromStdString(Scratch("silent-sound-server"))}}));
    Expect(run);
    EXPECT_GT(server.Connections(), 0) << "the program never tried the sound server";
}

TEST_F(EndToEndHungDevice, PipeWireThatNeverAnswers) {
    // Left to choose, the game asks for PipeWire first where its socket is.
    const SilentServer server(Scratch("silent-pipewire"));
    ASSERT_TRUE(server.Ok());
    Expect(StartPlayAndQuit(
        Environment({{"PIPEWIRE_REMOTE", QString::fromStdString(Scratch("silent-pipewire"))}})));
    EXPECT_GT(server.Connections(), 0) << "the program never tried PipeWire";
}

TEST_F(EndToEndHungDevice, FifoAsDiskAudioFile) {
    const Fifo fifo(Scratch("audio-fifo"));
    ASSERT_TRUE(fifo.Ok());
    Expect(StartPlayAndQuit(Environment({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", fifo.Path()}})));
}

TEST_F(EndToEndHungDevice, FifoAsJoystickDevice) {
    const Fifo fifo(Scratch("joystick-fifo"));
    ASSERT_TRUE(fifo.Ok());
    Expect(
        StartPlayAndQuit(Environment({{"SDL_AUDIODRIVER", "dummy"}, {"SDL_JOYSTICK_DEVICE", fifo.Path()}})));
}

}  // namespace
}  // namespace kubrano::e2e

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return kubrano::e2e::RunOnPrivateDisplay(argc, argv, {}, [] { return RUN_ALL_TESTS(); });
}
