#pragma once
// A Wayland compositor of its own for a measurement, headless and drawing
// on the CPU: sway, which draws window frames itself; Weston, which leaves
// them to the programs; GNOME's mutter, which leaves them to the programs
// too, with its X server for older programs or without; or KDE's KWin, which
// draws them, with its X server, or as the window manager of an X server of
// its own (Plasma on X11).

#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "bench/startup/session_bus.h"
#include "tests/e2e/spawned_process.h"
#include "tests/e2e/x_server.h"

namespace kubrano::bench {

enum class CompositorKind { Sway, Weston, Gnome, GnomeWithoutX11, PlasmaWayland, PlasmaX11 };

class PrivateCompositor {
public:
    explicit PrivateCompositor(CompositorKind kind);  // throws when it does not start
    PrivateCompositor(const PrivateCompositor&) = delete;
    PrivateCompositor& operator=(const PrivateCompositor&) = delete;

    // What a Qt program needs to show its windows there (NAME=VALUE): on sway
    // and Weston it is sent to Wayland; in a GNOME or Plasma session it gets
    // what such a session gives its programs and takes its own way.
    std::vector<std::string> ClientEnvironment() const;

    // The compositor's X server (":N") and its authority file (empty where the
    // server asks for none), if it runs one.
    const std::string& XDisplay() const { return xDisplay_; }
    const std::string& XAuthority() const { return xAuthority_; }

private:
    void StartGnome(QProcessEnvironment env, bool withX11);
    void StartPlasma(QProcessEnvironment env, bool wayland);

    CompositorKind kind_;
    QTemporaryDir runtime_;
    std::string socket_;
    std::string xDisplay_;
    std::string xAuthority_;
    std::optional<SessionBus> bus_;               // the session's bus, ended last
    std::optional<e2e::XServer> xServer_;         // Plasma on X11: its Xvfb
    std::optional<e2e::SpawnedProcess> process_;  // ended before runtime_ goes
};

}  // namespace kubrano::bench
