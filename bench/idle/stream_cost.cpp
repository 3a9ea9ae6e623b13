#include "bench/idle/stream_cost.h"

#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdint>
#include <thread>

#include "assets/sounds/cues.h"
#include "tests/e2e/task_switches.h"
#include "window/sound/cue_loader.h"
#include "window/sound/cue_player.h"
#include "window/sound/output_stream.h"

namespace kubrano::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The start cue is 2.1 s long: started every 2 s, one always sounds.
constexpr auto CueEvery = 2s;

QByteArray Little(std::uint32_t value, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xff));
    return out;
}

// A RIFF WAVE file of signed 16-bit samples in the stream's format.
QByteArray Wave(const SampleBuffer& samples) {
    const auto data = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    const auto channels = static_cast<std::uint32_t>(StreamFormat.channels);
    const auto rate = static_cast<std::uint32_t>(StreamFormat.rate);
    QByteArray wave = "RIFF" + Little(36 + data, 4) + "WAVEfmt " + Little(16, 4) + Little(1, 2) +
                      Little(channels, 2) + Little(rate, 4) + Little(rate * channels * 2, 4) +
                      Little(channels * 2, 2) + Little(16, 2) + "data" + Little(data, 4);
    wave.append(reinterpret_cast<const char*>(samples.data()), static_cast<qsizetype>(data));
    return wave;
}

SampleBuffer Repeated(const SampleBuffer& cue, std::chrono::milliseconds span) {
    const auto wanted = static_cast<std::size_t>(StreamFormat.rate * StreamFormat.channels) *
                        static_cast<std::size_t>(span.count()) / 1000;
    SampleBuffer out;
    while (!cue.empty() && out.size() < wanted) out.insert(out.end(), cue.begin(), cue.end());
    return out;
}

bool Eventually(const std::function<bool()>& done, Clock::duration limit) {
    for (const auto end = Clock::now() + limit; !done(); std::this_thread::sleep_for(5ms))
        if (Clock::now() > end) return false;
    return true;
}

}  // namespace

GameStreamCost MeasureGameStream(const std::vector<pid_t>& server, std::chrono::milliseconds span) {
    CuePlayer player(200ms);
    player.Start();
    player.PlayCue(CueStart);
    if (!Eventually([&] { return player.DeviceOpen(); }, 10s)) return {};
    std::this_thread::sleep_for(1s);  // past the stream's start, as for the reference
    const pid_t self = getpid();
    e2e::TaskSwitches audio(self, {.threadsNamed = "SDLAudioP", .voluntaryOnly = true});
    e2e::TaskSwitches all(self, {.threadsNamed = {}, .voluntaryOnly = true});
    ProcessLoad load(server);
    const auto start = Clock::now();
    auto nextCue = start + CueEvery - 500ms;
    while (Clock::now() - start < span) {
        std::this_thread::sleep_for(100ms);
        if (Clock::now() >= nextCue) {
            player.PlayCue(CueStart);
            nextCue += CueEvery;
        }
        audio.Sample();
        all.Sample();
        load.Sample();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    GameStreamCost cost{static_cast<double>(audio.Total()) / seconds,
                        static_cast<double>(all.Total() - all.MainThread()) / seconds, load.Result()};
    Eventually([&] { return player.Output() == SoundOutput::Closed; }, 10s);
    return cost;
}

Load MeasureReferenceStream(const QString& program, const QStringList& arguments,
                            const std::vector<pid_t>& server, std::chrono::milliseconds span) {
    QTemporaryDir dir;
    QFile file(dir.filePath("cues.wav"));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(Wave(Repeated(LoadCue(CueWave(StartWave), StreamFormat), span + 3s))) < 0)
        return {};
    file.close();
    QProcess player;
    // The game's server length would override the reference's own latency,
    // and its client configuration the reference's shared memory.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("PULSE_LATENCY_MSEC");
    environment.remove("PULSE_CLIENTCONFIG");
    player.setProcessEnvironment(environment);
    player.setStandardOutputFile(QProcess::nullDevice());
    player.setStandardErrorFile(QProcess::nullDevice());
    player.start(program, arguments + QStringList{file.fileName()});
    if (!player.waitForStarted(5000)) return {};
    std::this_thread::sleep_for(1s);  // past the stream's start, as for the game
    ProcessLoad load(server);
    const auto start = Clock::now();
    while (Clock::now() - start < span) {
        std::this_thread::sleep_for(100ms);
        load.Sample();
    }
    const Load result = load.Result();
    player.terminate();
    if (!player.waitForFinished(5000)) player.kill();
    return result;
}

}  // namespace kubrano::bench
