/*
 * Measures what a sounding cue costs by running two streams side by side: the start cue repeated
 * in a wave file that an external program plays, and the same cue started again and again through
 * a CuePlayer in this process. MeasureStreams drives it all: it starts the reference first, opens
 * its own stream, lets both settle, then samples the counters until the span is over. The totals
 * are divided by elapsed time before either stream is stopped, so shutting down is not counted.
 */
#include "bench/idle/stream_cost.h"

#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdint>
#include <thread>

#include "assets/sounds/cues.h"
#include "tests/e2e/spawned_process.h"
#include "tests/e2e/task_switches.h"
#include "platform/sound/cue_loader.h"
#include "platform/sound/cue_player.h"
#include "platform/sound/output_stream.h"

namespace kubrano::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The start cue is 2.1 s long: started every 2 s, one always sounds.
constexpr auto CueEvery = 2s;

// Takes the lowest byte first, whatever the host's byte order: 16 in 2 bytes becomes 10 00 in hex.
// `bytes` must not exceed 4, as shifting a 32-bit value by 32 or more is undefined.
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
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36. Format tag 1 is plain PCM.
    QByteArray wave = "RIFF" + Little(36 + data, 4) + "WAVEfmt " + Little(16, 4) + Little(1, 2) +
                      Little(channels, 2) + Little(rate, 4) + Little(rate * channels * 2, 4) +
                      Little(channels * 2, 2) + Little(16, 2) + "data" + Little(data, 4);
    wave.append(reinterpret_cast<const char*>(samples.data()), static_cast<qsizetype>(data));
    return wave;
}

SampleBuffer Repeated(const SampleBuffer& cue, std::chrono::milliseconds span) {
    // Counts samples, not frames: 1500 ms at 48 kHz stereo is 96000 * 1500 / 1000 = 144000. Whole
    // cues are appended, so the result may run over by part of one; an empty cue gives an empty
    // buffer instead of an endless loop.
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

// Starts the reference playing the start cue over and over, for longer than
// the game's stream can take to open and be measured.
bool StartReference(const ReferencePlayer& reference, std::chrono::milliseconds span, const QTemporaryDir& dir,
                    QProcess& player) {
    QFile file(dir.filePath("cues.wav"));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(Wave(Repeated(LoadCue(CueWave(StartWave), StreamFormat), span + 15s))) < 0)
        return false;
    // Flushes what QFile still buffers before another process opens the file.
    file.close();
    // The game's server length would override the reference's own latency,
    // and its client configuration the reference's shared memory.
    player.setProcessEnvironment(
        e2e::WithEntries(QProcessEnvironment::systemEnvironment(),
                         QStringList{"PULSE_LATENCY_MSEC=", "PULSE_CLIENTCONFIG="} + reference.environment));
    player.setStandardOutputFile(QProcess::nullDevice());
    player.setStandardErrorFile(QProcess::nullDevice());
    player.start(reference.program, reference.arguments + QStringList{file.fileName()});
    return player.waitForStarted(5000);
}

}  // namespace

StreamCost MeasureStreams(const std::vector<pid_t>& server, const std::optional<ReferencePlayer>& reference,
                          std::chrono::milliseconds span) {
    // Declared before the process, so destroyed after it: on an early return QProcess kills and
    // reaps the player before its wave file is removed.
    QTemporaryDir dir;
    QProcess player;
    if (reference && !StartReference(*reference, span, dir, player)) return {};
    CuePlayer cues(200ms);
    cues.Start();
    cues.PlayCue(CueStart);
    if (!Eventually([&] { return cues.DeviceOpen(); }, 10s)) return {};
    std::this_thread::sleep_for(1s);  // past both streams' start
    const pid_t self = getpid();
    e2e::TaskSwitches audio(self, {.threadsNamed = "SDLAudioP", .voluntaryOnly = true});
    e2e::TaskSwitches all(self, {.threadsNamed = {}, .voluntaryOnly = true});
    ProcessLoad gameLoad(server);
    ProcessLoad referenceLoad(reference ? reference->server : std::vector<pid_t>{});
    const auto start = Clock::now();
    auto nextCue = start + CueEvery - 500ms;
    while (Clock::now() - start < span) {
        std::this_thread::sleep_for(100ms);
        if (Clock::now() >= nextCue) {
            cues.PlayCue(CueStart);
            // Steps from the planned time, not from now, so the lateness of the 100 ms polling
            // does not add up.
            nextCue += CueEvery;
        }
        audio.Sample();
        all.Sample();
        gameLoad.Sample();
        referenceLoad.Sample();
    }
    // The last round can overshoot `span`, so rates use the time really elapsed.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The main thread is taken out because, when it is the caller, this loop's own sleeps wake it
    // about ten times a second.
    StreamCost cost{static_cast<double>(audio.Total()) / seconds,
                    static_cast<double>(all.Total() - all.MainThread()) / seconds, gameLoad.Result(),
                    reference ? referenceLoad.Result() : Load{}};
    if (reference && player.state() != QProcess::Running) return {};  // it ended before the span did
    player.terminate();
    if (!player.waitForFinished(5000)) player.kill();
    Eventually([&] { return cues.Output() == SoundOutput::Closed; }, 10s);
    return cost;
}

}  // namespace kubrano::bench
