#pragma once
// Helper programs for the tests, started with posix_spawn rather than QProcess.
//
// Qt 6.4's QProcess starts its child with clone(CLONE_VM | CLONE_VFORK).
// ThreadSanitizer intercepts clone and runs its after-fork bookkeeping in that
// child, which shares the memory and thread-local state of the thread that
// started it: from then on no release by that thread (an atomic store, a
// mutex unlock) orders anything for ThreadSanitizer, and a test thread that
// started a server would see races on every object it hands over.

#include <sys/types.h>
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace kubrano::e2e {

class SpawnedProcess {
public:
    // Starts `program`, found through PATH, with standard input and error on
    // /dev/null and standard output on `output` (/dev/null when negative).
    // Throws std::runtime_error when it cannot be started.
    SpawnedProcess(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                   int output = -1);
    // Asks the process to end, so it can clean up after itself; kills it only
    // if it does not go within a few seconds.
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    pid_t Pid() const { return pid_; }
    bool Ended() const { return reaped_; }
    // Waits at most `limit` for the end; its exit status if it exited.
    std::optional<int> WaitFor(std::chrono::milliseconds limit);

private:
    pid_t pid_ = -1;
    int pidfd_ = -1;  // readable once the process has ended
    bool reaped_ = false;
    std::optional<int> status_;
};

// `base` with "NAME=value" entries set over it; an entry with nothing after
// the "=" removes the variable.
QProcessEnvironment WithEntries(QProcessEnvironment base, const QStringList& entries);

// Runs a program to its end; its standard output if it exited with status 0 within `limit`.
std::optional<QByteArray> RunForOutput(const QString& program, const QStringList& arguments,
                                       const QProcessEnvironment& env, std::chrono::milliseconds limit);

}  // namespace kubrano::e2e
