#pragma once
// The two settings start-up is measured in. Minimal: the fonts of a minimal
// installation (fontconfig told only the DejaVu folder), no session bus, no
// desktop named. Desktop-like: where players are, as Debian's default
// desktop has it: the fonts GNOME's desktop installs (and only those, on any
// machine: fontconfig's files are the system's, told which font files there
// are), a session bus of its own with the accessibility bus running (which
// names itself on the X display's root window, as on a GNOME or other X11
// session), XDG_CURRENT_DESKTOP as GNOME sets it, and whatever platform
// themes of Qt's are installed.

#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "bench/startup/session_bus.h"
#include "tests/e2e/spawned_process.h"

namespace kubrano::bench {

// The minimal setting's environment (NAME=VALUE) for both programs, its font
// configuration in `folder`.
std::vector<std::string> MinimalEnvironment(const QTemporaryDir& folder);

class DesktopSetting {
public:
    // Starts the buses for the X display in DISPLAY; throws when they do not start.
    DesktopSetting();
    DesktopSetting(const DesktopSetting&) = delete;
    DesktopSetting& operator=(const DesktopSetting&) = delete;

    std::vector<std::string> Environment() const;
    // How the setting came out here, for the report.
    std::string Description() const;

private:
    QTemporaryDir runtime_;
    std::vector<std::string> missingFonts_;             // packages of the desktop's fonts not installed
    std::optional<SessionBus> bus_;                     // ended last
    std::optional<e2e::SpawnedProcess> accessibility_;  // ended first: it clears its root window property
};

// Font faces fontconfig lists in `environment` over this process's own.
int FontFaces(const std::vector<std::string>& environment = {});

}  // namespace kubrano::bench
