/*
 * Starts one compositor in a temporary runtime folder and polls every 20 ms until programs can
 * connect to it. The constructor prepares the environment, then starts sway or Weston itself or
 * hands over to StartGnome or StartPlasma, which first put a session bus in the same folder. What
 * is learned from the running compositor stays in socket_, xDisplay_ and xAuthority_, and
 * ClientEnvironment turns these into variables for the measured programs. A compositor that ends
 * early or misses its deadline makes the constructor throw.
 */
#include "bench/startup/private_compositor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace kubrano::bench {
namespace {

using namespace std::chrono_literals;

// sway refuses to run as root; there it runs as nobody, in a runtime folder
// that user owns.
constexpr uid_t Nobody = 65534;

}  // namespace

// A throw from here or from the Start methods destroys the members already built in reverse order
// of declaration: the process first, then the X server and the bus, the folder after them.
PrivateCompositor::PrivateCompositor(CompositorKind kind) : kind_(kind) {
    if (!runtime_.isValid()) throw std::runtime_error("no temporary folder");
    const QString dir = runtime_.path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", dir);
    // Without these two, nothing started with this environment finds the display of the session
    // the measurement is run from. StartPlasma sets DISPLAY again for kwin_x11.
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    // The socket name given to Weston, mutter and kwin_wayland. For sway it only marks that no
    // socket has been found yet.
    socket_ = "wayland-bench";
    if (kind == CompositorKind::Gnome || kind == CompositorKind::GnomeWithoutX11) {
        StartGnome(env, kind == CompositorKind::Gnome);
        return;
    }
    if (kind == CompositorKind::PlasmaWayland || kind == CompositorKind::PlasmaX11) {
        StartPlasma(env, kind == CompositorKind::PlasmaWayland);
        return;
    }
    if (kind == CompositorKind::Sway) {
        QFile config(dir + "/sway.conf");
        if (!config.open(QIODevice::WriteOnly) ||
            config.write("xwayland disable\noutput HEADLESS-1 resolution 1024x768\n") < 0)
            throw std::runtime_error("cannot write sway's configuration");
        config.close();
        // Read by wlroots, which sway is built on: no real screen, drawing on the CPU, and no
        // failure for want of input devices.
        env.insert("WLR_BACKENDS", "headless");
        env.insert("WLR_RENDERER", "pixman");
        env.insert("WLR_LIBINPUT_NO_DEVICES", "1");
        QStringList command{"sway", "--config", dir + "/sway.conf"};
        if (geteuid() == 0) {
            // Must come before the start: sway, running as nobody, creates its socket in this
            // folder, which until now belongs to root.
            if (chown(dir.toLocal8Bit().constData(), Nobody, Nobody) != 0)
                throw std::runtime_error("cannot hand the runtime folder to nobody");
            // The numbers repeat Nobody and must change with it. setpriv becomes the command after
            // "--", so process_ is then sway itself.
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
            // With wayland-1 in the folder, socket_ becomes "wayland-1" and the wait ends; with an
            // empty folder it stays "wayland-bench" and the wait goes on.
            for (const QString& name : sockets)
                if (!name.endsWith(".lock")) socket_ = name.toStdString();
            if (!sockets.isEmpty() && socket_ != "wayland-bench") return;
        } else if (QFile::exists(dir + "/" + QString::fromStdString(socket_))) {
            return;
        }
        process_->WaitFor(0ms);
        // Asked in each round, so a compositor that fails at once is reported then and not after
        // 20 s.
        if (process_->Ended()) throw std::runtime_error("the compositor ended at its start");
        std::this_thread::sleep_for(20ms);
    }
    throw std::runtime_error("the compositor did not start");
}

void PrivateCompositor::StartGnome(QProcessEnvironment env, bool withX11) {
    const QString dir = runtime_.path();
    // The bus comes before mutter because its address has to be in the environment mutter starts
    // with.
    bus_.emplace(dir, QStringLiteral("--session"), env);
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus_->Address());
    // mutter says on standard error which X display it serves.
    const QString log = dir + "/mutter.log";
    const int logFd = open(log.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (logFd < 0) throw std::runtime_error("cannot write mutter's log");
    QString command = "exec mutter --headless --wayland --virtual-monitor 1024x768 --wayland-display " +
                      QString::fromStdString(socket_) + " 2>&1";
    // Still an argument of mutter although it follows 2>&1: the shell takes a redirection anywhere
    // in a command. The exec in front replaces the shell, so process_.Ended() speaks of mutter.
    if (!withX11) command += " --no-x11";
    process_.emplace(QStringLiteral("sh"), QStringList{"-c", command}, env, logFd);
    // The child has its own descriptor by now; the loop below reads the log by its name.
    close(logFd);
    const QRegularExpression xDisplay(QStringLiteral("Using public X11 display (:[0-9]+)"));
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        // Opened and read whole in each round, as mutter is still writing to it.
        QFile file(log);
        const QString said = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        if (said.contains("Using Wayland display") && QFile::exists(dir + "/" + QString::fromStdString(socket_))) {
            if (!withX11) return;
            // The file's name has a changing end and starts with a dot, so it is looked up by
            // pattern and needs QDir::Hidden to be listed.
            const QStringList auth = QDir(dir).entryList({".mutter-Xwaylandauth.*"}, QDir::Files | QDir::Hidden);
            // "Using public X11 display :1" gives ":1". Both the line and the authority file must
            // be there, since clients need the two together; until then the loop goes on.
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

void PrivateCompositor::StartPlasma(QProcessEnvironment env, bool wayland) {
    const QString dir = runtime_.path();
    // One that starts no services on demand (tests/install/session-bus.conf).
    bus_.emplace(dir, QStringLiteral("--config-file=" SESSION_BUS_CONFIG), env);
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus_->Address());
    // KWin's defaults, not the settings of whoever measures.
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        env.insert(folder, dir + "/" + QString::fromLatin1(folder).toLower());
    env.insert("KWIN_COMPOSE", "Q");  // drawing on the CPU
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Reads process_ at each call, so process_ must be set before waitFor is used. The 30 s run
    // from the line above, so the start of Xvfb counts towards them.
    const auto waitFor = [&](const std::function<bool()>& up, const char* what) {
        while (!up()) {
            process_->WaitFor(0ms);
            if (process_->Ended() || std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error(what);
            std::this_thread::sleep_for(20ms);
        }
    };
    // Plasma on X11: the X server has to run first, as kwin_x11 and xprop both reach it through
    // DISPLAY. There is no Wayland socket here, and socket_ is not passed on to clients.
    if (!wayland) {
        xServer_.emplace();
        if (!xServer_->Running()) throw std::runtime_error("Xvfb did not start");
        xDisplay_ = xServer_->Display().toStdString();
        env.insert("DISPLAY", xServer_->Display());
        process_.emplace(QStringLiteral("kwin_x11"), QStringList{"--replace"}, env);
        // Ready once it names itself on the root window as the manager of the screen.
        waitFor(
            [&] {
                // Once the property is set, xprop prints a line with "window id # 0x..."; before
                // that it says the property is not found, and the wait goes on.
                const auto said = e2e::RunForOutput(QStringLiteral("xprop"),
                                                    {"-root", "_NET_SUPPORTING_WM_CHECK"}, env, 5s);
                return said && said->contains("window id");
            },
            "kwin_x11 did not start");
        return;
    }
    // The installed binary carries a file capability (cap_sys_resource) that
    // containers cannot grant, so the kernel refuses to run it; a copy has none.
    const QString kwin = dir + "/kwin_wayland";
    // If kwin_wayland is not installed, findExecutable gives an empty path, the copy fails and
    // this throws.
    if (!QFile::copy(QStandardPaths::findExecutable("kwin_wayland"), kwin) ||
        !QFile::setPermissions(kwin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw std::runtime_error("cannot copy kwin_wayland");
    // KWin picks a free X display number itself and tells it to the programs it
    // starts once its X server is up: this one writes it down.
    const QString told = dir + "/x-display", tell = dir + "/tell-x";
    QFile script(tell);
    // Written under another name and then renamed, so the wait below finds either no file or a
    // complete one, never half a display name.
    const QByteArray text = "#!/bin/sh\necho \"$DISPLAY\" >" + told.toUtf8() + ".new && mv " + told.toUtf8() +
                            ".new " + told.toUtf8() + "\n";
    if (!script.open(QIODevice::WriteOnly) || script.write(text) != text.size() ||
        !script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw std::runtime_error("cannot write the X display's teller");
    // Closing writes out what is buffered, and must come before KWin starts: Linux refuses to run
    // a file that is still open for writing.
    script.close();
    process_.emplace(kwin,
                     QStringList{"--virtual", "--width", "1024", "--height", "768", "--socket",
                                 QString::fromStdString(socket_), "--xwayland", tell},
                     env);
    waitFor(
        [&] {
            QFile file(told);
            if (!QFile::exists(dir + "/" + QString::fromStdString(socket_)) ||
                !file.open(QIODevice::ReadOnly))
                return false;
            // The script's ":1" and newline become ":1". An empty file counts as not ready.
            xDisplay_ = file.readAll().trimmed().toStdString();
            return !xDisplay_.empty();
        },
        "kwin_wayland did not start");
}

std::vector<std::string> PrivateCompositor::ClientEnvironment() const {
    const std::string runtime = "XDG_RUNTIME_DIR=" + runtime_.path().toStdString();
    const std::string wayland = "WAYLAND_DISPLAY=" + socket_;
    // MeasureStart adds these to its own process's environment, so a variable that must not be
    // inherited is given empty: bench_startup sets QT_QPA_PLATFORM to xcb for itself, and
    // "QT_QPA_PLATFORM=" overrides that. Without X11 on GNOME, DISPLAY and XAUTHORITY come out
    // empty in the same way.
    switch (kind_) {
        case CompositorKind::Sway:
        case CompositorKind::Weston:
            return {runtime, wayland, "QT_QPA_PLATFORM=wayland"};
        case CompositorKind::Gnome:
        case CompositorKind::GnomeWithoutX11:
            // No platform named: the program takes its own way.
            return {runtime,
                    wayland,
                    "QT_QPA_PLATFORM=",
                    "XDG_SESSION_TYPE=wayland",
                    "XDG_CURRENT_DESKTOP=GNOME",
                    "DISPLAY=" + xDisplay_,
                    "XAUTHORITY=" + xAuthority_};
        case CompositorKind::PlasmaWayland:
        case CompositorKind::PlasmaX11:
            break;
    }
    // Shared by both Plasma kinds. bus_ is always set here, because StartPlasma fills it before
    // anything else can succeed.
    std::vector<std::string> env{runtime,
                                 "QT_QPA_PLATFORM=",
                                 "DISPLAY=" + xDisplay_,
                                 "XAUTHORITY=",
                                 "XDG_CURRENT_DESKTOP=KDE",
                                 "KDE_FULL_SESSION=true",
                                 "KDE_SESSION_VERSION=5",
                                 "DBUS_SESSION_BUS_ADDRESS=" + bus_->Address().toStdString()};
    if (kind_ == CompositorKind::PlasmaWayland) {
        env.insert(env.end(), {wayland, "XDG_SESSION_TYPE=wayland"});
    } else {
        env.push_back("XDG_SESSION_TYPE=x11");
    }
    return env;
}

}  // namespace kubrano::bench
