/*
 * Starts a headless sway or weston in a temporary runtime folder and waits until clients can find
 * its socket. The constructor prepares the environment, launches the chosen program and returns
 * only once a socket has turned up, so ClientEnvironment can name it. All failures are thrown as
 * runtime errors.
 */
#include "bench/startup/private_compositor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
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

PrivateCompositor::PrivateCompositor(CompositorKind kind) {
    if (!runtime_.isValid()) throw std::runtime_error("no temporary folder");
    const QString dir = runtime_.path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", dir);
    // Without these two the compositor can't open a window in the session it was started from, or
    // connect to it.
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    socket_ = "wayland-bench";
    if (kind == CompositorKind::Sway) {
        QFile config(dir + "/sway.conf");
        if (!config.open(QIODevice::WriteOnly) ||
            config.write("xwayland disable\noutput HEADLESS-1 resolution 1024x768\n") < 0)
            throw std::runtime_error("cannot write sway's configuration");
        config.close();
        env.insert("WLR_BACKENDS", "headless");
        // Pixman draws in software, so the run needs no GPU; the next setting lets it start
        // without input devices.
        env.insert("WLR_RENDERER", "pixman");
        env.insert("WLR_LIBINPUT_NO_DEVICES", "1");
        QStringList command{"sway", "--config", dir + "/sway.conf"};
        if (geteuid() == 0) {
            // The compositor must create its socket in this folder, which it could not do as
            // nobody while root owns it.
            if (chown(dir.toLocal8Bit().constData(), Nobody, Nobody) != 0)
                throw std::runtime_error("cannot hand the runtime folder to nobody");
            // The numbers repeat the constant Nobody and must change with it. "--" ends setpriv's
            // own options, so that "--config" goes to sway.
            command = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--"} + command;
            process_.emplace(QStringLiteral("setpriv"), command, env);
        } else {
            // emplace takes `command` by reference, so takeFirst has already removed "sway" when
            // the arguments are read.
            process_.emplace(command.takeFirst(), command, env);
        }
    } else {
        // weston is told its socket name, so the wait below can look for exactly that file.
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
            // For sway "wayland-bench" is only a placeholder: the wait ends once a found name,
            // such as "wayland-1", has replaced it.
            if (!sockets.isEmpty() && socket_ != "wayland-bench") return;
        } else if (QFile::exists(dir + "/" + QString::fromStdString(socket_))) {
            return;
        }
        process_->WaitFor(0ms);
        // Fails at once when the program has exited, instead of waiting out the 20 s.
        if (process_->Ended()) throw std::runtime_error("the compositor ended at its start");
        std::this_thread::sleep_for(20ms);
    }
    throw std::runtime_error("the compositor did not start");
}

// Entries of the form "NAME=value" that lead a Qt client to this compositor and select Qt's
// Wayland platform.
std::vector<std::string> PrivateCompositor::ClientEnvironment() const {
    return {"XDG_RUNTIME_DIR=" + runtime_.path().toStdString(), "WAYLAND_DISPLAY=" + socket_,
            "QT_QPA_PLATFORM=wayland"};
}

}  // namespace kubrano::bench
