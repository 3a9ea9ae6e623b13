#include "tests/e2e/sound_stack.h"

#include <stdlib.h>

#include <QFile>
#include <stdexcept>

namespace kubrano::e2e {
namespace {

constexpr const char* Names[] = {"pipewire", "pipewire-pulse", "pulseaudio", "alsa"};

// SDL's driver for each stack, in the order of SoundStack.
constexpr const char* Drivers[] = {"pipewire", "pulseaudio", "pulseaudio", "alsa"};

}  // namespace

const char* NameOf(SoundStack stack) { return Names[static_cast<int>(stack)]; }

const char* DriverOf(SoundStack stack) { return Drivers[static_cast<int>(stack)]; }

std::string TestNameOf(SoundStack stack) {
    std::string name = NameOf(stack);
    std::erase(name, '-');
    return name;
}

std::optional<SoundStack> StackNamed(std::string_view name) {
    for (const SoundStack stack : AllSoundStacks)
        if (name == NameOf(stack)) return stack;
    return std::nullopt;
}

PrivateSoundStack::PrivateSoundStack(SoundStack stack, AlsaDevice alsa) : stack_(stack) {
    switch (stack) {
        case SoundStack::PipeWire:
        case SoundStack::PipeWirePulse:
            pipeWire_.emplace();
            break;
        case SoundStack::PulseAudio:
            pulseAudio_.emplace();
            break;
        case SoundStack::Alsa:
            if (!alsaDir_.isValid()) throw std::runtime_error("no temporary folder");
            recording_ = alsa == AlsaDevice::Record;
            WriteAlsaConfiguration();
            break;
    }
}

QStringList PrivateSoundStack::Environment() const {
    QStringList entries{QStringLiteral("SDL_AUDIODRIVER=") + DriverOf(stack_)};
    if (pipeWire_) entries << "PIPEWIRE_RUNTIME_DIR=" + pipeWire_->RuntimeDir();
    if (!PulseAddress().isEmpty()) entries << "PULSE_SERVER=" + PulseAddress();
    // The system's configuration, then ours with the default device.
    if (stack_ == SoundStack::Alsa)
        entries << "ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:" + alsaDir_.filePath("asound.conf");
    return entries;
}

void PrivateSoundStack::Export() const {
    for (const QString& entry : Environment())
        setenv(entry.section('=', 0, 0).toLocal8Bit().constData(),
               entry.section('=', 1).toLocal8Bit().constData(), 1);
}

std::vector<pid_t> PrivateSoundStack::ServerPids() const {
    if (pipeWire_) return pipeWire_->Pids();
    if (pulseAudio_ && pulseAudio_->Pid() > 0) return {static_cast<pid_t>(pulseAudio_->Pid())};
    return {};
}

QString PrivateSoundStack::PulseAddress() const {
    if (pipeWire_) return pipeWire_->PulseAddress();
    if (pulseAudio_) return pulseAudio_->Address();
    return {};
}

void PrivateSoundStack::RestartServer() {
    if (pipeWire_) pipeWire_->Restart();
    if (pulseAudio_) pulseAudio_->Restart();
}

void PrivateSoundStack::StopServer() {
    if (pipeWire_) pipeWire_->Stop();
    if (pulseAudio_) pulseAudio_->Stop();
}

QString PrivateSoundStack::AlsaRecordingFile() const {
    return recording_ ? alsaDir_.filePath("sink.raw") : QString();
}

void PrivateSoundStack::WriteAlsaConfiguration() const {
    // Written once, before any stream: ALSA keeps the configuration it read
    // at times even after the file has changed, and a stream then went to a
    // device of an earlier configuration.
    // Neither device keeps time: a stream on them runs as fast as it is fed.
    const QString device =
        recording_ ? QStringLiteral(R"(pcm.!default { type file slave.pcm "null" file "%1" format "raw" })"
                                    "\n")
                         .arg(AlsaRecordingFile())
                   : QStringLiteral("pcm.!default { type null }\n");
    QFile config(alsaDir_.filePath("asound.conf"));
    if (!config.open(QIODevice::WriteOnly) || config.write(device.toUtf8()) < 0)
        throw std::runtime_error("cannot write the ALSA configuration");
}

}  // namespace kubrano::e2e
