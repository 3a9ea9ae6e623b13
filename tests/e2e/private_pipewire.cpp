/*
 * Runs the private-pipewire script as a child and follows its daemons from outside, through the
 * script's list of children in /proc and, with audio, through pactl. The constructor and Restart
 * both end in AwaitDaemons, which polls until the expected set of daemons is up or throws. Restart
 * and Stop take the pids before they send a signal, since that list is what they compare against
 * afterwards.
 */
#include "tests/e2e/private_pipewire.h"

#include <signal.h>

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/e2e/pulse_client.h"
#include "tests/e2e/spawned_process.h"

namespace kubrano::e2e {
namespace {

using namespace std::chrono_literals;

// Trimmed because the kernel ends the name with a newline, which would defeat the comparison in
// Pids. Empty when the process has already gone.
QString CommandOf(pid_t pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : QString();
}

// Signal 0 only tests for existence. A process that has ended but is not yet reaped still counts
// as there.
bool Gone(pid_t pid) { return kill(pid, 0) != 0; }

}  // namespace

PrivatePipeWire::PrivatePipeWire(PipeWireAudio audio) : audio_(audio) {
    if (!home_.isValid()) throw std::runtime_error("no temporary folder");
    QStringList arguments{home_.path()};
    if (audio == PipeWireAudio::None) arguments.prepend(QStringLiteral("--no-audio"));
    daemons_.emplace(QStringLiteral(PRIVATE_PIPEWIRE), arguments, QProcessEnvironment::systemEnvironment());
    AwaitDaemons({});
}

void PrivatePipeWire::AwaitDaemons(const std::vector<pid_t>& before) {
    const QProcessEnvironment client = PulseClientEnvironment(PulseAddress());
    const std::size_t daemons = audio_ == PipeWireAudio::None ? 1 : 3;
    // All new, and streams are linked once WirePlumber has made the null sink the default.
    const auto up = [&] {
        const std::vector<pid_t> now = Pids();
        // The count alone would be met by daemons not yet replaced: with 10, 11, 12 before and 10,
        // 21, 22 now there are three, but 10 is old, so the wait goes on.
        if (now.size() != daemons || std::any_of(now.begin(), now.end(), [&](pid_t pid) {
                return std::ranges::count(before, pid) > 0;
            }))
            return false;
        if (audio_ == PipeWireAudio::None) return QFileInfo(home_.filePath("pipewire-0")).exists();
        const auto info = RunForOutput(QStringLiteral("pactl"), {"info"}, client, 5s);
        return info && info->contains("Default Sink: null");
    };
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        daemons_->WaitFor(0ms);
        // Looked at before up(), so a script that ended fails at once instead of at the deadline.
        if (daemons_->Ended()) throw std::runtime_error("private-pipewire ended");
        if (up()) return;
        std::this_thread::sleep_for(100ms);
    }
    throw std::runtime_error(audio_ == PipeWireAudio::None
                                 ? "PipeWire's socket did not appear"
                                 : "PipeWire's null sink did not become the default");
}

void PrivatePipeWire::Restart() {
    // Read before the signal: a new daemon's pid in this list would keep AwaitDaemons from ever
    // accepting it.
    const std::vector<pid_t> before = Pids();
    kill(daemons_->Pid(), SIGHUP);
    AwaitDaemons(before);
}

void PrivatePipeWire::Stop() {
    const std::vector<pid_t> daemons = Pids();
    for (const pid_t pid : daemons) kill(pid, SIGTERM);
    // The script reaps them.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!std::all_of(daemons.begin(), daemons.end(), Gone)) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("PipeWire did not end");
        std::this_thread::sleep_for(20ms);
    }
}

QString PrivatePipeWire::PulseAddress() const {
    return audio_ == PipeWireAudio::None ? QString() : "unix:" + home_.filePath("pulse/native");
}

std::vector<pid_t> PrivatePipeWire::Pids() const {
    std::vector<pid_t> pids;
    const pid_t script = daemons_->Pid();
    // Names the script's direct children, separated by spaces. If it cannot be opened the list
    // stays empty, which AwaitDaemons takes as not up.
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(script));
    if (!children.open(QIODevice::ReadOnly)) return pids;
    for (const QString& child : QString::fromUtf8(children.readAll()).split(' ', Qt::SkipEmptyParts)) {
        const pid_t pid = child.toInt();
        if (CommandOf(pid) != QStringLiteral("dbus-daemon")) pids.push_back(pid);
    }
    return pids;
}

}  // namespace kubrano::e2e
