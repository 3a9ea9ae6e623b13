// Starting a cue must cost next to nothing on the window thread; mixing must fit
// easily in one device buffer (512 frames, about 11 ms at 48 kHz).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "bench/report/benchmark_figures.h"
#include "bench/report/figure.h"

#include "platform/sound/cue_player.h"
#include "platform/sound/mixer.h"

namespace kubrano {
namespace {

constexpr std::size_t BufferSamples = 512 * 2;  // stereo

SampleBuffer LongNoise() {
    SampleBuffer cue(48000 * 2 * 30);  // 30 s, longer than any run below needs
    std::uint32_t state = 1;
    for (std::int16_t& s : cue) {
        state = state * 1664525u + 1013904223u;
        s = static_cast<std::int16_t>(state >> 16);
    }
    return cue;
}

constexpr OutputFormat Format{48000, 2};

// With the clock read that PlayCue makes for it.
void BM_MixerStart(benchmark::State& state) {
    Mixer mixer({SampleBuffer(100, 1)}, Format);
    for (auto _ : state) {
        mixer.Start(0, std::chrono::steady_clock::now());
    }
}
BENCHMARK(BM_MixerStart);

// Through the whole player with a running device whose callback competes for the counter.
void BM_PlayCue(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // a real device if the caller names one
    CuePlayer player;
    player.Start();
    player.PlayCue(CueSteineWeg);  // opens the stream
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!player.DeviceOpen() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!player.DeviceOpen()) {
        state.SkipWithError("no audio device");
        return;
    }
    for (auto _ : state) {
        player.PlayCue(CueSteineWeg);
    }
}
BENCHMARK(BM_PlayCue);

// One device buffer with the given number of playbacks sounding, each at its own position.
void BM_MixBuffer(benchmark::State& state) {
    const SampleBuffer cue = LongNoise();
    const auto voices = static_cast<std::size_t>(state.range(0));
    std::unique_ptr<Mixer> mixer;
    SampleBuffer out(BufferSamples);
    // One moment for every start and buffer: the figure is the mixing alone.
    const auto now = std::chrono::steady_clock::now();
    const auto refill = [&] {
        mixer = std::make_unique<Mixer>(std::vector<SampleBuffer>{cue}, Format);
        SampleBuffer step(2);
        for (std::size_t i = 0; i < voices; ++i) {
            mixer->Start(0, now);
            mixer->Mix(step, now);
        }
    };
    refill();
    for (auto _ : state) {
        if (mixer->ActiveVoices() < voices) {
            state.PauseTiming();
            refill();
            state.ResumeTiming();
        }
        mixer->Mix(out, now);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(BufferSamples / 2));
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

}  // namespace
}  // namespace kubrano

namespace {

// The device buffer that the output driver grants for the player's request
// (48 kHz, 512 frames, stereo): the longest a cue can wait to be heard.
void PrintAudioBufferLength() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::printf("audio buffer length: not measured (%s)\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 512;
    wanted.callback = [](void*, Uint8* stream, int len) {
        SDL_memset(stream, 0, static_cast<std::size_t>(len));
    };
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        std::printf("audio buffer length: not measured (%s)\n", SDL_GetError());
    } else {
        kubrano::bench::PrintFigure(std::string("audio buffer length ") + SDL_GetCurrentAudioDriver(),
                                    1000.0 * obtained.samples / obtained.freq, "ms");
        SDL_CloseAudioDevice(id);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

int main(int argc, char** argv) {
    // The PlayCue case falls back to the dummy driver; the buffer is the real driver's.
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    const std::string chosenDriver = chosen ? chosen : "";
    const int status = kubrano::bench::RunBenchmarksAsFigures(
        argc, argv,
        {
            {"BM_PlayCue", "PlayCue", "ns", "<= 1000", {}},
            {"BM_MixerStart", "mixer start of a cue", "ns", {}, {}},
            {"BM_MixBuffer/1", "mix one buffer, 1 voice", "us", {}, {}},
            {"BM_MixBuffer/8", "mix one buffer, 8 voices", "us", {}, {}},
            {"BM_MixBuffer/32", "mix one buffer, 32 voices", "us", {}, {}},
        });
    if (status != 0) return status;
    if (chosenDriver.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", chosenDriver.c_str(), 1);
    PrintAudioBufferLength();
    return status;
}
