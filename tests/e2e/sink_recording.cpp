#include "tests/e2e/sink_recording.h"

#include <QFile>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "tests/e2e/pulse_client.h"

namespace kubrano::e2e {
using namespace std::chrono_literals;

SinkRecording::SinkRecording(const PrivateSoundStack& stack) : stack_(stack) {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    const QString address = stack.PulseAddress();
    if (address.isEmpty()) {
        stack.SetAlsaOutput(dir_.filePath("sink.raw"));
        return;
    }
    const int before = RecordStreams(address);
    parec_.emplace(QStringLiteral("parec"),
                   QStringList{"--device=null.monitor", "--raw", "--format=s16le", "--rate=48000",
                               "--channels=2", "--latency-msec=20", dir_.filePath("sink.raw")},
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
    } else {
        stack_.SetAlsaOutput();
    }
    QFile file(dir_.filePath("sink.raw"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size()) / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(std::int16_t));
    return samples;
}

}  // namespace kubrano::e2e
