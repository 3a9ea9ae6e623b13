/*
 * Records what a sound stack plays and hands it back as 16-bit samples. With a Pulse address the
 * constructor starts parec on the null sink's monitor and waits for its stream; otherwise it uses
 * the file the ALSA device writes. Finish() ends parec, if there is one, and reads whichever file
 * was chosen.
 */
#include "tests/e2e/sink_recording.h"

#include <QFile>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "tests/e2e/pulse_client.h"

namespace kubrano::e2e {
using namespace std::chrono_literals;

SinkRecording::SinkRecording(const PrivateSoundStack& stack) {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    const QString address = stack.PulseAddress();
    if (address.isEmpty()) {
        file_ = stack.AlsaRecordingFile();
        if (file_.isEmpty()) throw std::runtime_error("the ALSA device does not record");
        // Finish() then finds only what is written from here on.
        QFile::remove(file_);  // an earlier stream's
        return;
    }
    file_ = dir_.filePath("sink.raw");
    // Taken before parec starts, so that a rise in the count marks its stream.
    const int before = RecordStreams(address);
    parec_.emplace(QStringLiteral("parec"),
                   QStringList{"--device=null.monitor", "--raw", "--format=s16le", "--rate=48000",
                               "--channels=2", "--latency-msec=20", file_},
                   PulseClientEnvironment(address));
    for (const auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(20ms)) {
        if (RecordStreams(address) > before) return;
    }
    throw std::runtime_error("parec did not start recording");
}

std::vector<std::int16_t> SinkRecording::Finish() {
    if (parec_) {
        std::this_thread::sleep_for(300ms);  // what the sink played last reaches the monitor
        parec_.reset();                      // ends parec, which writes out what it has
    }
    QFile file(file_);
    // A file that cannot be opened gives an empty result, not an exception.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    // The division drops an odd byte at the end: 7 bytes give 3 samples, and 6 bytes are copied.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size()) / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(std::int16_t));
    return samples;
}

}  // namespace kubrano::e2e
