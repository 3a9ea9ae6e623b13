/*
 * Starts pacat on /dev/zero and returns once the server lists more playback streams than before,
 * or throws after ten seconds.
 */
#include "tests/e2e/sink_pacer.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/e2e/pulse_client.h"

namespace kubrano::e2e {

using namespace std::chrono_literals;

SinkPacer::SinkPacer(const QString& address) {
    // Counted before pacat starts, so streams already there are not mistaken for it: with 2
    // playing, the loop waits for 3.
    const int before = PlaybackStreams(address);
    pacat_.emplace(QStringLiteral("pacat"),
                   QStringList{"--raw", "--latency-msec=10", "--format=s16le", "--rate=48000", "--channels=2",
                               "--stream-name=pacer", "/dev/zero"},
                   PulseClientEnvironment(address));
    for (const auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(20ms)) {
        if (PlaybackStreams(address) > before) {
            std::this_thread::sleep_for(300ms);  // the sink has taken in the lower latency
            return;
        }
    }
    throw std::runtime_error("pacat did not start playing");
}

}  // namespace kubrano::e2e
