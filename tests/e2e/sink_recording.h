#pragma once
// What a private sound stack's sink plays, recorded as raw signed 16-bit
// stereo at 48 kHz: from the null sink's monitor with parec, or, for ALSA,
// from the default device written to a file.

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <optional>
#include <vector>

#include "tests/e2e/sound_stack.h"
#include "tests/e2e/spawned_process.h"

namespace kubrano::e2e {

class SinkRecording {
public:
    // Returns once recording runs; throws when it cannot start. For ALSA,
    // the stack must record (AlsaDevice::Record), and the last stream opened
    // before Finish is what is recorded.
    explicit SinkRecording(const PrivateSoundStack& stack);
    SinkRecording(const SinkRecording&) = delete;
    SinkRecording& operator=(const SinkRecording&) = delete;

    // Ends the recording and gives what it holds, interleaved. For ALSA,
    // call once the stream has closed.
    std::vector<std::int16_t> Finish();

private:
    QTemporaryDir dir_;
    QString file_;
    std::optional<SpawnedProcess> parec_;
};

}  // namespace kubrano::e2e
