/*
 * Starts helper programs, waits for them against a deadline and collects their output. A pidfd
 * stands for each child, so the poll that waits for pipe data also waits for a process to end.
 * WaitFor reaps the child; the destructor relies on it after each signal, and RunForOutput drains
 * the pipe before calling it. Until a child is reaped its pid cannot be reused, so a signal sent
 * by pid reaches the right process.
 */
#include "tests/e2e/spawned_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace kubrano::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Strings for execve's argument and environment arrays, kept alive with them.
class CStrings {
public:
    explicit CStrings(const QStringList& strings) {
        for (const QString& s : strings) bytes_.push_back(s.toLocal8Bit());
        for (QByteArray& b : bytes_) pointers_.push_back(b.data());
        // execve finds the end of each array by its null pointer: two strings give three entries.
        pointers_.push_back(nullptr);
    }
    char* const* Get() { return pointers_.data(); }

private:
    std::vector<QByteArray> bytes_;
    std::vector<char*> pointers_;
};

// Sleeps until `fd` is readable or `deadline` passes; whether it is readable.
bool Readable(int fd, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
        // A passed deadline becomes zero, since ppoll rejects a negative timeout; zero still
        // checks the descriptor once. With 1.5 s left, the split below gives 1 s and 500,000,000
        // ns.
        const auto ns = std::max<std::chrono::nanoseconds::rep>(left.count(), 0);
        const timespec timeout{static_cast<time_t>(ns / 1'000'000'000),
                               static_cast<long>(ns % 1'000'000'000)};
        pollfd watched{fd, POLLIN, 0};
        const int ready = ppoll(&watched, 1, &timeout, nullptr);
        if (ready > 0) return true;
        // A signal only interrupts the wait: the next round works out the time left from the
        // deadline again, so signals do not lengthen it.
        if (ready == 0 || errno != EINTR) return false;
    }
}

}  // namespace

SpawnedProcess::SpawnedProcess(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& env, int output) {
    CStrings argv(QStringList{program} + arguments);
    CStrings envp(env.toStringList());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output >= 0) {
        // The copy on descriptor 1 stays open across exec, even when `output` itself is
        // close-on-exec.
        posix_spawn_file_actions_adddup2(&actions, output, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&pid_, argv.Get()[0], &actions, nullptr, argv.Get(), envp.Get());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("cannot start " + program.toStdString() + ": " + std::strerror(failed));
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd_ < 0) {
        // The destructor does not run when the constructor throws, so the child is ended and
        // reaped here.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("pidfd_open failed");
    }
}

SpawnedProcess::~SpawnedProcess() {
    if (!reaped_) {
        kill(pid_, SIGTERM);
        // A child that dies of SIGTERM leaves no exit status, so reaped_ tells it from one still
        // running.
        if (!WaitFor(std::chrono::seconds(5)) && !reaped_) {
            kill(pid_, SIGKILL);
            WaitFor(std::chrono::seconds(5));
        }
    }
    close(pidfd_);
}

std::optional<int> SpawnedProcess::WaitFor(std::chrono::milliseconds limit) {
    if (!reaped_ && Readable(pidfd_, Clock::now() + limit)) {
        int status = 0;
        if (waitpid(pid_, &status, 0) == pid_) {
            reaped_ = true;
            if (WIFEXITED(status)) status_ = WEXITSTATUS(status);
        }
    }
    return status_;
}

std::optional<QByteArray> RunForOutput(const QString& program, const QStringList& arguments,
                                       const QProcessEnvironment& env, std::chrono::milliseconds limit) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    const auto deadline = Clock::now() + limit;
    QByteArray output;
    std::optional<int> status;
    try {
        SpawnedProcess process(program, arguments, env, pipeFds[1]);
        // While our own write end stays open, read would not see the end of the output.
        close(pipeFds[1]);
        char buffer[4096];
        while (Readable(pipeFds[0], deadline)) {
            const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
            if (got <= 0) break;
            output.append(buffer, static_cast<qsizetype>(got));
        }
        status = process.WaitFor(std::chrono::duration_cast<std::chrono::milliseconds>(
            std::max(deadline - Clock::now(), Clock::duration::zero())));
    } catch (const std::runtime_error&) {
        close(pipeFds[1]);
    }
    close(pipeFds[0]);
    // An empty status differs from 0 too, so a failed start, a timeout and death by a signal all
    // give nullopt.
    if (status != 0) return std::nullopt;
    return output;
}

QProcessEnvironment WithEntries(QProcessEnvironment base, const QStringList& entries) {
    for (const QString& entry : entries) {
        // Only the first "=" splits: "A=b=c" sets A to "b=c".
        const QString name = entry.section('=', 0, 0), value = entry.section('=', 1);
        if (value.isEmpty())
            base.remove(name);
        else
            base.insert(name, value);
    }
    return base;
}

}  // namespace kubrano::e2e
