#include "tests/e2e/sound_server.h"

#include <QDir>
#include <QProcessEnvironment>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/e2e/process_stop.h"

namespace kubrano::e2e {

PrivateSoundServer::PrivateSoundServer() {
    if (!home_.isValid()) throw std::runtime_error("no temporary folder");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) env.insert(name, home_.path());
    env.insert("PULSE_RUNTIME_PATH", home_.filePath("runtime"));
    env.remove("DISPLAY");  // no X11 bell or session hooks
    server_.setProcessEnvironment(env);
    server_.setStandardOutputFile(QProcess::nullDevice());
    server_.setStandardErrorFile(QProcess::nullDevice());
    // No configuration but a null sink and our own socket: no sound card needed.
    server_.start(QStringLiteral("pulseaudio"),
                  {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-F", "/dev/null",
                   "--load=module-null-sink sink_name=null",
                   "--load=module-native-protocol-unix auth-anonymous=1 socket=" + home_.filePath("native")});
    if (!server_.waitForStarted(10000)) throw std::runtime_error("pulseaudio did not start");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        QProcess info;
        QProcessEnvironment client = QProcessEnvironment::systemEnvironment();
        client.insert("PULSE_SERVER", Address());
        info.setProcessEnvironment(client);
        info.start(QStringLiteral("pactl"), {"info"});
        if (info.waitForFinished(5000) && info.exitCode() == 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error("pulseaudio did not answer");
}

PrivateSoundServer::~PrivateSoundServer() { Stop(server_); }

QString PrivateSoundServer::Address() const { return "unix:" + home_.filePath("native"); }

int PrivateSoundServer::Streams() const {
    QProcess list;
    QProcessEnvironment client = QProcessEnvironment::systemEnvironment();
    client.insert("PULSE_SERVER", Address());
    list.setProcessEnvironment(client);
    list.start(QStringLiteral("pactl"), {"list", "short", "sink-inputs"});
    if (!list.waitForFinished(5000)) return -1;
    return static_cast<int>(
        QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size());
}

}  // namespace kubrano::e2e
