#pragma once
// The ways the game's sound reaches a sink, each started privately for one
// test or measurement run: PipeWire through SDL's own pipewire driver or
// through pipewire-pulse, PulseAudio, and ALSA without any server.

#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/private_pipewire.h"
#include "tests/e2e/sound_server.h"

namespace kubrano::e2e {

enum class SoundStack { PipeWire, PipeWirePulse, PulseAudio, Alsa };

// What ALSA's default device does with a stream when there is no server.
enum class AlsaDevice { Discard, Record };

inline constexpr SoundStack AllSoundStacks[] = {SoundStack::PipeWire, SoundStack::PipeWirePulse,
                                                SoundStack::PulseAudio, SoundStack::Alsa};

// "pipewire", "pipewire-pulse", "pulseaudio", "alsa".
const char* NameOf(SoundStack stack);
// The SDL audio driver the stack's programs use: "pipewire", "pulseaudio" or "alsa".
const char* DriverOf(SoundStack stack);
// The name without dashes, as a test's name may carry it.
std::string TestNameOf(SoundStack stack);
std::optional<SoundStack> StackNamed(std::string_view name);

class PrivateSoundStack {
public:
    // Starts the stack's servers; throws when they do not come up. `alsa`
    // matters for SoundStack::Alsa only.
    explicit PrivateSoundStack(SoundStack stack, AlsaDevice alsa = AlsaDevice::Discard);
    PrivateSoundStack(const PrivateSoundStack&) = delete;
    PrivateSoundStack& operator=(const PrivateSoundStack&) = delete;

    SoundStack Stack() const { return stack_; }
    // "NAME=value" entries that send a program's sound here: SDL's driver
    // and the server's address, or ALSA's configuration.
    QStringList Environment() const;
    // Sets them in this process; call while no thread reads the environment.
    void Export() const;
    // The sound server's processes; none for ALSA.
    std::vector<pid_t> ServerPids() const;
    // pipewire-pulse's or PulseAudio's address; empty for ALSA.
    QString PulseAddress() const;

    // Ends the sound server's processes and starts them again at the same
    // addresses, as a desktop restarts its sound service; returns once they
    // are up. Nothing for ALSA.
    void RestartServer();
    // Ends them for good.
    void StopServer();

    // Where a recording ALSA device writes each stream it opens, raw, from
    // its start; empty unless recording.
    QString AlsaRecordingFile() const;

private:
    void WriteAlsaConfiguration() const;

    SoundStack stack_;
    bool recording_ = false;
    QTemporaryDir alsaDir_;
    std::optional<PrivatePipeWire> pipeWire_;
    std::optional<PrivateSoundServer> pulseAudio_;
};

}  // namespace kubrano::e2e
