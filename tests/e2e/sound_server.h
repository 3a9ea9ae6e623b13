#pragma once
// A PulseAudio server with a null sink, started privately for one test or
// measurement run; the X server comes from tests/e2e/x_server.h.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kubrano::e2e {

class PrivateSoundServer {
public:
    PrivateSoundServer();  // throws when PulseAudio does not start
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    QString Address() const;  // for PULSE_SERVER
    qint64 Pid() const { return server_.processId(); }
    // Playback streams the server has right now (pactl's sink inputs).
    int Streams() const;

private:
    QTemporaryDir home_;
    QProcess server_;
};

}  // namespace kubrano::e2e
