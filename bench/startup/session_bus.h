#pragma once
// A session bus of its own for the programs measured, as a desktop session
// runs one.

#include <QProcessEnvironment>
#include <QString>

#include "tests/e2e/spawned_process.h"

namespace kubrano::bench {

class SessionBus {
public:
    // Starts dbus-daemon with `config` ("--session" for one that starts
    // services on demand, or "--config-file=FILE"), its socket in `folder`;
    // returns once the socket is there, throws when it does not come.
    SessionBus(const QString& folder, const QString& config, const QProcessEnvironment& env);

    // For DBUS_SESSION_BUS_ADDRESS.
    const QString& Address() const { return address_; }

private:
    QString socket_;
    QString address_;
    e2e::SpawnedProcess process_;
};

}  // namespace kubrano::bench
