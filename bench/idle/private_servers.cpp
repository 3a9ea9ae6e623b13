/*
 * Runs Xvfb and PulseAudio as child processes for as long as their owning objects live. Each
 * constructor blocks until its server has given a sign of life, a display number or an answer to
 * pactl, and throws otherwise. A throwing constructor skips the class's destructor, so the
 * QProcess member's own destructor then kills the child.
 */
#include "bench/idle/private_servers.h"

#include <QDir>
#include <QProcessEnvironment>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace kubrano::bench {
namespace {

// Asks politely first, then kills after 3 s; the last wait collects the killed process, so a stop
// takes about 6 s at most.
void Stop(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(3000)) process.kill();
    process.waitForFinished(3000);
}

}  // namespace

PrivateDisplay::PrivateDisplay() {
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.setStandardErrorFile(QProcess::nullDevice());
    // Xvfb picks a free display itself and writes its number to standard output.
    server_.start(QStringLiteral("Xvfb"),
                  {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"});
    // Output may arrive in pieces, so the number is read only once its line is complete: "99\n"
    // becomes ":99". The 10 s limit applies to each wait and also ends the loop if Xvfb exits.
    while (server_.waitForReadyRead(10000)) {
        if (server_.canReadLine()) {
            name_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine()).trimmed();
            return;
        }
    }
    throw std::runtime_error("Xvfb did not start");
}

PrivateDisplay::~PrivateDisplay() { Stop(server_); }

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
    // A started process may not have its socket yet, so pactl is retried until it succeeds. The
    // deadline is checked between tries, and one try can itself take 5 s.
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

// Stopping here, before the members are destroyed, ends the server while the folder holding its
// socket still exists.
PrivateSoundServer::~PrivateSoundServer() { Stop(server_); }

QString PrivateSoundServer::Address() const { return "unix:" + home_.filePath("native"); }

// Counts pactl's non-empty output lines, one per stream: no output gives 0. Returns -1 when pactl
// cannot be run or takes over 5 s.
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

}  // namespace kubrano::bench
