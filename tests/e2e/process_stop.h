#pragma once
// Ending a helper process the tests or benchmarks started.

#include <QProcess>

namespace kubrano::e2e {

// Asks the process to end, so it can clean up after itself (an X server
// removes its socket); kills it only if it does not go within a few seconds.
void Stop(QProcess& process);

}  // namespace kubrano::e2e
