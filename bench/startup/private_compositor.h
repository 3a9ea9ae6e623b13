#pragma once
// A Wayland compositor of its own for a measurement, headless and drawing
// on the CPU: sway, which draws window frames itself; Weston, which leaves
// them to the programs; or GNOME's mutter, which leaves them to the programs
// too, with its X server for older programs or without.

#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/spawned_process.h"

namespace kubrano::bench {

enum class CompositorKind { Sway, Weston, Gnome, GnomeWithoutX11 };

class PrivateCompositor {
public:
    explicit PrivateCompositor(CompositorKind kind);  // throws when it does not start
    PrivateCompositor(const PrivateCompositor&) = delete;
    PrivateCompositor& operator=(const PrivateCompositor&) = delete;

    // What a Qt program needs to show its windows there (NAME=VALUE): on sway
    // and Weston it is sent to Wayland; in a GNOME session it gets what such
    // a session gives its programs and takes its own way.
    std::vector<std::string> ClientEnvironment() const;

    // The compositor's X server (":N") and its authority file, if it runs one.
    const std::string& XDisplay() const { return xDisplay_; }
    const std::string& XAuthority() const { return xAuthority_; }

private:
    void StartGnome(QProcessEnvironment env, bool withX11);

    CompositorKind kind_;
    QTemporaryDir runtime_;
    std::string socket_;
    std::string xDisplay_;
    std::string xAuthority_;
    std::optional<e2e::SpawnedProcess> bus_;      // GNOME's session bus, ended last
    std::optional<e2e::SpawnedProcess> process_;  // ended before runtime_ goes
};

}  // namespace kubrano::bench
