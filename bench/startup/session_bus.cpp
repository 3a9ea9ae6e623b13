/*
 * Runs dbus-daemon as a child process and holds the constructor until its socket file appears, so
 * the address can be used at once.
 */
#include "bench/startup/session_bus.h"

#include <QFile>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace kubrano::bench {

using namespace std::chrono_literals;

SessionBus::SessionBus(const QString& folder, const QString& config, const QProcessEnvironment& env)
    : socket_(folder + "/bus"),
      address_("unix:path=" + socket_),
      process_(QStringLiteral("dbus-daemon"), {config, "--nofork", "--address=" + address_}, env) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!QFile::exists(socket_)) {
        process_.WaitFor(0ms);
        // With --nofork the daemon stays this child, so its early end shows here before the 10 s
        // pass.
        if (process_.Ended() || std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the session bus did not start");
        std::this_thread::sleep_for(10ms);
    }
}

}  // namespace kubrano::bench
