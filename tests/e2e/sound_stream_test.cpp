// The game's sound stream as a desktop's sound settings see it: the real
// program on a private X server plays its start cue into a private
// PulseAudio or PipeWire, whose pulse server lists the stream with the
// game's name, icon, desktop entry and role. Left to itself the game talks to
// PipeWire in PipeWire's own protocol, and to PulseAudio beside a PipeWire
// that has no output. What the user set in the environment is left as it is.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

#include "tests/e2e/private_display_main.h"
#include "tests/e2e/private_pipewire.h"
#include "tests/e2e/process_stop.h"
#include "tests/e2e/pulse_client.h"
#include "tests/e2e/sound_stack.h"
#include "tests/e2e/x_driver.h"

namespace {

using namespace std::chrono_literals;
using namespace kubrano::e2e;

// How the game reaches the server. A stream that the game plays through
// pipewire-pulse is listed as that server's client; PulseAudio lists none.
struct Route {
    const char* name;
    SoundStack stack;
    bool userNamesDriver;  // else SDL_AUDIODRIVER is unset and the game chooses
    bool besidePipeWireWithoutOutput;
    bool pipeWirePulseClient;
};

constexpr const char* PipeWirePulseClient = R"(client.api = "pipewire-pulse")";

struct Naming {
    const char* name;
    QStringList environment;  // besides the sound server's address
    QStringList properties;   // lines the listed stream must show
};

// CTest lists a case by its names rather than its bytes.
void PrintTo(const Route& route, std::ostream* out) { *out << route.name; }
void PrintTo(const Naming& naming, std::ostream* out) { *out << naming.name; }

class SoundStream : public ::testing::TestWithParam<std::tuple<Route, Naming>> {};

TEST_P(SoundStream, SaysWhoseItIs) {
    const auto& [route, naming] = GetParam();
    const PrivateSoundStack server(route.stack);
    QStringList environment = server.Environment();
    if (!route.userNamesDriver) environment << QStringLiteral("SDL_AUDIODRIVER=");
    std::optional<PrivatePipeWire> screenSharing;
    if (route.besidePipeWireWithoutOutput) {
        screenSharing.emplace(PipeWireAudio::None);
        environment << "PIPEWIRE_RUNTIME_DIR=" + screenSharing->RuntimeDir();
    }
    QProcess game;
    const QString window = StartGame(game, environment + naming.environment);
    ASSERT_FALSE(window.isEmpty()) << "the main window never appeared";
    ASSERT_TRUE(Focus(window)) << "the window never took the keyboard focus";

    // F2's cue opens the stream; it closes again a second after the cue.
    Xdotool({"key", "F2"});
    QString listed;
    for (const auto end = std::chrono::steady_clock::now() + 5s;
         listed.isEmpty() && std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(20ms))
        if (PlaybackStreams(server.PulseAddress()) > 0) listed = PlaybackStreamDetails(server.PulseAddress());
    ASSERT_FALSE(listed.isEmpty()) << "F2's cue opened no stream";
    for (const QString& property : naming.properties)
        EXPECT_TRUE(listed.contains(property)) << "no " << property.toStdString() << " in:\n"
                                               << listed.toStdString();
    EXPECT_EQ(listed.contains(PipeWirePulseClient), route.pipeWirePulseClient) << listed.toStdString();
    Stop(game);
}

const Route Routes[] = {
    {"PipeWire", SoundStack::PipeWire, false, false, false},
    {"PipeWirePulseByChoice", SoundStack::PipeWirePulse, true, false, true},
    {"PulseAudioBesidePipeWireWithoutOutput", SoundStack::PulseAudio, false, true, false},
};

const Naming Namings[] = {
    {"AsTheGameNamesIt",
     {},
     {R"(application.name = "Kubrano")", R"(application.icon_name = "io.github.kubrano.Kubrano")",
      R"(application.id = "io.github.kubrano.Kubrano")", R"(media.role = "game")",
      R"(media.name = "Spielgeräusche")"}},
    {"AsTheUserNamesIt",
     {"PULSE_PROP_application.icon_name=my-icon", "PULSE_PROP_application.id=my.id",
      "PULSE_PROP_media.role=music", "SDL_AUDIO_DEVICE_APP_NAME=Mine", "SDL_AUDIO_DEVICE_STREAM_NAME=Bleeps"},
     {R"(application.name = "Mine")", R"(application.icon_name = "my-icon")", R"(application.id = "my.id")",
      R"(media.role = "music")", R"(media.name = "Bleeps")"}},
};

INSTANTIATE_TEST_SUITE_P(EachRoute, SoundStream,
                         ::testing::Combine(::testing::ValuesIn(Routes), ::testing::ValuesIn(Namings)),
                         [](const ::testing::TestParamInfo<SoundStream::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return kubrano::e2e::RunOnPrivateDisplay(argc, argv, {}, [] { return RUN_ALL_TESTS(); });
}
