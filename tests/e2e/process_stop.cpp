/*
 * Terminates first and kills after five seconds, so a stop waits ten at most.
 */
#include "tests/e2e/process_stop.h"

namespace kubrano::e2e {

void Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
    process.waitForFinished(5000);
}

}  // namespace kubrano::e2e
