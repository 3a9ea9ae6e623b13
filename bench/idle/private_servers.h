#pragma once
// The servers a desktop player has, started privately for one measurement run:
// an X server (Xvfb) and a PulseAudio server with a null sink.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kubrano::bench {

class PrivateDisplay {
public:
    PrivateDisplay();  // throws when Xvfb does not start
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    QString Name() const { return name_; }  // for DISPLAY

private:
    QProcess server_;
    QString name_;
};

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

}  // namespace kubrano::bench
