#pragma once
// A Wayland compositor of its own for a measurement, headless and drawing
// on the CPU: sway, which draws window frames itself, or Weston, which leaves
// them to the programs.

#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/spawned_process.h"

namespace kubrano::bench {

enum class CompositorKind { Sway, Weston };

class PrivateCompositor {
public:
    explicit PrivateCompositor(CompositorKind kind);  // throws when it does not start
    PrivateCompositor(const PrivateCompositor&) = delete;
    PrivateCompositor& operator=(const PrivateCompositor&) = delete;

    // What a Qt program needs to show its windows there (NAME=VALUE).
    std::vector<std::string> ClientEnvironment() const;

private:
    QTemporaryDir runtime_;
    std::string socket_;
    std::optional<e2e::SpawnedProcess> process_;  // ended before runtime_ goes
};

}  // namespace kubrano::bench
