#include "bench/idle/cue_latency.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/sound/cue_player.h"

namespace kubrano::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr Cue Cue = CueSteineWeg;  // the shortest: 671 ms

bool Eventually(const std::function<bool()>& done, Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(200us);
    }
    return true;
}

Latencies Summarise(std::vector<double> ms) {
    Latencies result;
    result.measured = static_cast<int>(ms.size());
    if (ms.empty()) return result;
    std::sort(ms.begin(), ms.end());
    result.p50 = ms[ms.size() / 2];
    result.p90 = ms[ms.size() * 9 / 10];
    result.max = ms.back();
    return result;
}

}  // namespace

Latencies MeasureCueLatency(bool openFirst, int starts) {
    // A short close keeps the closed-stream run short; opening costs the same.
    CuePlayer player(openFirst ? 150ms : 1s);
    player.Start();
    if (!openFirst) {
        // Opens the stream and plays one cue through, past the null sink's
        // start-up; cues a little apart keep it running from then on.
        player.PlayCue(Cue);
        if (!Eventually([&] { return player.CuesPlayedToEnd() > 0; }, 10s)) return {};
    }
    std::vector<double> ms;
    for (int i = 0; i < starts; ++i) {
        if (openFirst) {
            if (!Eventually([&] { return player.Output() == SoundOutput::Closed; }, 10s)) break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(30 + 7 * (i % 8)));
        }
        const auto asked = Clock::now();
        player.PlayCue(Cue);
        if (!Eventually([&] { return player.LastCueBegan() >= asked; }, 5s)) break;
        ms.push_back(std::chrono::duration<double, std::milli>(player.LastCueBegan() - asked).count());
    }
    return Summarise(std::move(ms));
}

}  // namespace kubrano::bench
