#include "tests/e2e/sound_server.h"

#include <QProcessEnvironment>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/e2e/pulse_client.h"

namespace kubrano::e2e {

using namespace std::chrono_literals;

PrivateSoundServer::PrivateSoundServer() {
    if (!home_.isValid()) throw std::runtime_error("no temporary folder");
    Spawn();
}

void PrivateSoundServer::Restart() {
    Stop();
    Spawn();
}

void PrivateSoundServer::Stop() { server_.reset(); }

void PrivateSoundServer::Spawn() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) env.insert(name, home_.path());
    env.insert("PULSE_RUNTIME_PATH", home_.filePath("runtime"));
    env.remove("DISPLAY");  // no X11 bell or session hooks
    // No configuration but a null sink and our own socket: no sound card needed.
    // The sink does not rewind: its monitor would miss what a rewind renders again.
    server_.emplace(
        QStringLiteral("pulseaudio"),
        QStringList{"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-F", "/dev/null",
                    "--load=module-null-sink sink_name=null norewinds=1",
                    "--load=module-native-protocol-unix auth-anonymous=1 socket=" + home_.filePath("native")},
        env);
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline) {
        server_->WaitFor(0ms);
        if (server_->Ended()) throw std::runtime_error("pulseaudio ended at its start");
        if (PulseAnswers(Address())) return;
        std::this_thread::sleep_for(100ms);
    }
    throw std::runtime_error("pulseaudio did not answer");
}

QString PrivateSoundServer::Address() const { return "unix:" + home_.filePath("native"); }

}  // namespace kubrano::e2e
