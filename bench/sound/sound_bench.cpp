// Starting a cue must cost next to nothing on the window thread; mixing must fit
// easily in one device buffer (512 frames, about 11 ms at 48 kHz).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <memory>

#include "window/sound/cue_player.h"
#include "window/sound/mixer.h"

namespace kubrano {
namespace {

constexpr std::size_t kBufferSamples = 512 * 2;  // stereo

SampleBuffer LongNoise() {
    SampleBuffer cue(48000 * 2 * 30);  // 30 s, longer than any run below needs
    std::uint32_t state = 1;
    for (std::int16_t& s : cue) {
        state = state * 1664525u + 1013904223u;
        s = static_cast<std::int16_t>(state >> 16);
    }
    return cue;
}

void BM_MixerStart(benchmark::State& state) {
    Mixer mixer({SampleBuffer(100, 1)});
    for (auto _ : state) {
        mixer.Start(0);
    }
}
BENCHMARK(BM_MixerStart);

// Through the whole player with a running device whose callback competes for the counter.
void BM_PlayCue(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a real device if the caller names one
    CuePlayer player;
    player.PlayCue(0);  // opens the stream
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!player.DeviceOpen() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!player.DeviceOpen()) {
        state.SkipWithError("no audio device");
        return;
    }
    for (auto _ : state) {
        player.PlayCue(0);
    }
}
BENCHMARK(BM_PlayCue);

// One device buffer with the given number of playbacks sounding, each at its own position.
void BM_MixBuffer(benchmark::State& state) {
    const SampleBuffer cue = LongNoise();
    const auto voices = static_cast<std::size_t>(state.range(0));
    std::unique_ptr<Mixer> mixer;
    SampleBuffer out(kBufferSamples);
    const auto refill = [&] {
        mixer = std::make_unique<Mixer>(std::vector<SampleBuffer>{cue});
        SampleBuffer step(2);
        for (std::size_t i = 0; i < voices; ++i) {
            mixer->Start(0);
            mixer->Mix(step);
        }
    };
    refill();
    for (auto _ : state) {
        if (mixer->ActiveVoices() < voices) {
            state.PauseTiming();
            refill();
            state.ResumeTiming();
        }
        mixer->Mix(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBufferSamples / 2));
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

}  // namespace
}  // namespace kubrano

BENCHMARK_MAIN();
