#include "bench/startup/private_compositor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace kubrano::bench {
namespace {

using namespace std::chrono_literals;

// sway refuses to run as root; there it runs as nobody, in a runtime folder
// that user owns.
constexpr uid_t Nobody = 65534;

}  // namespace

PrivateCompositor::PrivateCompositor(CompositorKind kind) : kind_(kind) {
    if (!runtime_.isValid()) throw std::runtime_error("no temporary folder");
    const QString dir = runtime_.path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", dir);
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    socket_ = "wayland-bench";
    if (kind == CompositorKind::Gnome || kind == CompositorKind::GnomeWithoutX11) {
        StartGnome(env, kind == CompositorKind::Gnome);
        return;
    }
    if (kind == CompositorKind::Sway) {
        QFile config(dir + "/sway.conf");
        if (!config.open(QIODevice::WriteOnly) ||
            config.write("xwayland disable\noutput HEADLESS-1 resolution 1024x768\n") < 0)
            throw std::runtime_error("cannot write sway's configuration");
        config.close();
        env.insert("WLR_BACKENDS", "headless");
        env.insert("WLR_RENDERER", "pixman");
        env.insert("WLR_LIBINPUT_NO_DEVICES", "1");
        QStringList command{"sway", "--config", dir + "/sway.conf"};
        if (geteuid() == 0) {
            if (chown(dir.toLocal8Bit().constData(), Nobody, Nobody) != 0)
                throw std::runtime_error("cannot hand the runtime folder to nobody");
            command = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--"} + command;
            process_.emplace(QStringLiteral("setpriv"), command, env);
        } else {
            process_.emplace(command.takeFirst(), command, env);
        }
    } else {
        process_.emplace(QStringLiteral("weston"),
                         QStringList{"--backend=headless-backend.so", "--use-pixman", "--width=1024",
                                     "--height=768", "--idle-time=0",
                                     "--socket=" + QString::fromStdString(socket_)},
                         env);
    }
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (kind == CompositorKind::Sway) {
            // sway picks its own socket name.
            const QStringList sockets = QDir(dir).entryList({"wayland-*"}, QDir::System);
            for (const QString& name : sockets)
                if (!name.endsWith(".lock")) socket_ = name.toStdString();
            if (!sockets.isEmpty() && socket_ != "wayland-bench") return;
        } else if (QFile::exists(dir + "/" + QString::fromStdString(socket_))) {
            return;
        }
        process_->WaitFor(0ms);
        if (process_->Ended()) throw std::runtime_error("the compositor ended at its start");
        std::this_thread::sleep_for(20ms);
    }
    throw std::runtime_error("the compositor did not start");
}

void PrivateCompositor::StartGnome(QProcessEnvironment env, bool withX11) {
    const QString dir = runtime_.path();
    const QString bus = "unix:path=" + dir + "/bus";
    bus_.emplace(QStringLiteral("dbus-daemon"), QStringList{"--session", "--nofork", "--address=" + bus}, env);
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus);
    // mutter says on standard error which X display it serves.
    const QString log = dir + "/mutter.log";
    const int logFd = open(log.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (logFd < 0) throw std::runtime_error("cannot write mutter's log");
    QString command = "exec mutter --headless --wayland --virtual-monitor 1024x768 --wayland-display " +
                      QString::fromStdString(socket_) + " 2>&1";
    if (!withX11) command += " --no-x11";
    process_.emplace(QStringLiteral("sh"), QStringList{"-c", command}, env, logFd);
    close(logFd);
    const QRegularExpression xDisplay(QStringLiteral("Using public X11 display (:[0-9]+)"));
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        QFile file(log);
        const QString said = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        if (said.contains("Using Wayland display") && QFile::exists(dir + "/" + QString::fromStdString(socket_))) {
            if (!withX11) return;
            const QStringList auth = QDir(dir).entryList({".mutter-Xwaylandauth.*"}, QDir::Files | QDir::Hidden);
            if (const auto match = xDisplay.match(said); match.hasMatch() && !auth.isEmpty()) {
                xDisplay_ = match.captured(1).toStdString();
                xAuthority_ = (dir + "/" + auth.first()).toStdString();
                return;
            }
        }
        process_->WaitFor(0ms);
        if (process_->Ended()) throw std::runtime_error("mutter ended at its start");
        std::this_thread::sleep_for(20ms);
    }
    throw std::runtime_error("mutter did not start");
}

std::vector<std::string> PrivateCompositor::ClientEnvironment() const {
    std::vector<std::string> env{"XDG_RUNTIME_DIR=" + runtime_.path().toStdString(), "WAYLAND_DISPLAY=" + socket_};
    if (kind_ == CompositorKind::Sway || kind_ == CompositorKind::Weston) {
        env.push_back("QT_QPA_PLATFORM=wayland");
        return env;
    }
    // No platform named: the program takes its own way.
    env.insert(env.end(), {"QT_QPA_PLATFORM=", "XDG_SESSION_TYPE=wayland", "XDG_CURRENT_DESKTOP=GNOME",
                           "DISPLAY=" + xDisplay_, "XAUTHORITY=" + xAuthority_});
    return env;
}

}  // namespace kubrano::bench
