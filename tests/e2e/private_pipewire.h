#pragma once
// A PipeWire with a null sink, WirePlumber and pipewire-pulse, started
// privately by scripts/private-pipewire for one test or measurement run.

#include <sys/types.h>

#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "tests/e2e/spawned_process.h"

namespace kubrano::e2e {

class PrivatePipeWire {
public:
    // Throws when the daemons do not come up with the null sink as the default.
    PrivatePipeWire();
    PrivatePipeWire(const PrivatePipeWire&) = delete;
    PrivatePipeWire& operator=(const PrivatePipeWire&) = delete;

    QString RuntimeDir() const { return home_.path(); }  // for PIPEWIRE_RUNTIME_DIR
    QString PulseAddress() const;                        // pipewire-pulse's, for PULSE_SERVER
    // PipeWire, WirePlumber and pipewire-pulse, not their session bus.
    std::vector<pid_t> Pids() const;

private:
    QTemporaryDir home_;
    std::optional<SpawnedProcess> daemons_;  // stopped before home_ goes
};

}  // namespace kubrano::e2e
