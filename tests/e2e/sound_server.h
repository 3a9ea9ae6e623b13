#pragma once
// A PulseAudio server with a null sink, started privately for one test or
// measurement run; the X server comes from tests/e2e/x_server.h.

#include <QString>
#include <QTemporaryDir>
#include <optional>

#include "tests/e2e/spawned_process.h"

namespace kubrano::e2e {

// Its processes are spawned rather than started through QProcess, so that
// the thread that starts the server keeps its synchronization visible to
// ThreadSanitizer (see spawned_process.h).
class PrivateSoundServer {
public:
    PrivateSoundServer();  // throws when PulseAudio does not start
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    QString Address() const;  // for PULSE_SERVER
    qint64 Pid() const { return server_ ? server_->Pid() : -1; }

    // Ends the server and starts it again at the same address; returns once
    // it answers, throws when it does not.
    void Restart();
    // Ends the server for good.
    void Stop();

private:
    void Spawn();

    QTemporaryDir home_;
    std::optional<SpawnedProcess> server_;  // stopped before home_ goes
};

}  // namespace kubrano::e2e
