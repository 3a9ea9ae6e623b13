/*
 * Runs a program as a child and times it from just before the fork until the caller's watch
 * reports a first frame. The child's standard error goes to a pipe, whose text reaches the watch
 * through Drain, or to /dev/null. After settling, the child gets SIGTERM and is reaped, which
 * yields its peak memory; only then does afterEnd run.
 */
#include "bench/startup/start_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

extern char** environ;

namespace kubrano::bench {
namespace {

using Clock = std::chrono::steady_clock;

// This process's environment with `added` over it, made before the fork:
// nothing but exec may run in the child of a threaded program.
std::vector<std::string> Environment(const std::vector<std::string>& added) {
    std::vector<std::string> all;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // The name keeps its '=', so an added PATH=x replaces PATH=y but not PATHS=y.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        const bool replaced =
            std::any_of(added.begin(), added.end(), [&](const std::string& a) { return a.rfind(name, 0) == 0; });
        if (!replaced) all.push_back(entry);
    }
    all.insert(all.end(), added.begin(), added.end());
    return all;
}

// Whatever is waiting in the non-blocking pipe `fd`.
std::string Drain(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    return text;
}

}  // namespace

Start MeasureStart(const std::string& program, const std::vector<std::string>& environment,
                   const FrameWatch& watch, std::chrono::milliseconds settle) {
    Start start;
    std::vector<std::string> env = Environment(environment);
    // These pointers lead into the strings of env, which must stay unchanged until the exec.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    if (watch.readsStandardError && pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return start;
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);

    const auto began = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The copy made by dup2 is not close-on-exec, so standard error survives the exec while
        // the original descriptors close.
        dup2(watch.readsStandardError ? pipeFds[1] : devNull, STDERR_FILENO);
        execle(program.c_str(), program.c_str(), static_cast<char*>(nullptr), envp.data());
        // Reached only when the exec fails; _exit skips the exit handlers copied from the parent.
        _exit(127);
    }
    close(devNull);
    if (pipeFds[1] >= 0) close(pipeFds[1]);
    const int errorFd = pipeFds[0];
    if (child < 0) {
        if (errorFd >= 0) close(errorFd);
        return start;
    }
    const auto limit = began + std::chrono::seconds(20);
    // On timeout painted stays false, yet the child is still settled, ended and measured.
    while (Clock::now() < limit) {
        if (watch.seen(Drain(errorFd))) {
            start.painted = true;
            start.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
            break;
        }
        // This reaps the child, so going on to the kill below could hit a reused pid.
        if (waitpid(child, nullptr, WNOHANG) == child) {  // died before its first frame
            if (errorFd >= 0) close(errorFd);
            return start;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Let it finish starting (devices, first ticks of idle) before taking its
    // peak; a full pipe would hold it up meanwhile.
    for (const auto settled = Clock::now() + settle; Clock::now() < settled;) {
        Drain(errorFd);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    // wait4 reports this child's usage, where getrusage would give the largest of all children
    // reaped so far.
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        Drain(errorFd);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (errorFd >= 0) close(errorFd);
    // Linux counts ru_maxrss in KiB: 204800 becomes 200.
    start.peakMemoryMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    watch.afterEnd();
    return start;
}

// An even count gives the upper middle value: {1, 2, 3, 4} picks index 2, so 3.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace kubrano::bench
