#pragma once
// A PipeWire with a null sink, WirePlumber and pipewire-pulse, started
// privately by scripts/private-pipewire for one test or measurement run; or
// the daemon alone, with nowhere to play, as beside PulseAudio.

#include <sys/types.h>

#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "tests/e2e/spawned_process.h"

namespace kubrano::e2e {

enum class PipeWireAudio { NullSink, None };

class PrivatePipeWire {
public:
    // Throws when the daemons do not come up with the null sink as the
    // default, or without audio when the daemon's socket does not appear.
    explicit PrivatePipeWire(PipeWireAudio audio = PipeWireAudio::NullSink);
    PrivatePipeWire(const PrivatePipeWire&) = delete;
    PrivatePipeWire& operator=(const PrivatePipeWire&) = delete;

    QString RuntimeDir() const { return home_.path(); }  // for PIPEWIRE_RUNTIME_DIR
    QString PulseAddress() const;  // pipewire-pulse's, for PULSE_SERVER; none without audio
    // PipeWire, WirePlumber and pipewire-pulse, not their session bus.
    std::vector<pid_t> Pids() const;

    // Ends the daemons and starts them again, as a desktop's service manager
    // restarts them; returns once they are up as at the start. Throws when
    // they do not come up.
    void Restart();
    // Ends the daemons for good and returns once they are gone.
    void Stop();

private:
    // Returns once the daemons are up; throws when they do not come up.
    void AwaitDaemons(const std::vector<pid_t>& before);

    PipeWireAudio audio_;
    QTemporaryDir home_;
    std::optional<SpawnedProcess> daemons_;  // stopped before home_ goes
};

}  // namespace kubrano::e2e
