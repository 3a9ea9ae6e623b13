#include "platform/sound/audio_subsystem.h"

#include <string_view>

#include "platform/devices/sdl_library.h"
#include "platform/devices/sdl_subsystem.h"
#include "platform/sound/audio_driver_choice.h"

namespace kubrano {
namespace {

// The driver SDL chose at this start: without SDL_AUDIODRIVER it takes the first
// that works, so a sound server started meanwhile may replace ALSA.
bool DriverPollsForDevices() {
    bool polls = false;
    InSdlTurn([&polls] {
        const char* const driver = LoadedSdl()->GetCurrentAudioDriver();
        polls = driver != nullptr && std::string_view(driver) == "alsa";
    });
    return polls;
}

bool HasOutputs() {
    int outputs = 0;
    InSdlTurn([&outputs] { outputs = LoadedSdl()->GetNumAudioDevices(0); });
    return outputs > 0;
}

// PipeWire's own driver where it runs and has somewhere to play; else SDL's choice.
bool StartAudio() {
    if (PipeWireFirst(ProcessEnvironment) && StartSdlAudioOn(PipeWireDriver)) {
        if (HasOutputs()) return true;
        StopSdlSubsystem(SDL_INIT_AUDIO);
    }
    return StartSdlSubsystem(SDL_INIT_AUDIO);
}

}  // namespace

AudioSubsystem::~AudioSubsystem() { Stop(); }

bool AudioSubsystem::Start() {
    if (!running_) {
        running_ = StartAudio();
        polls_ = running_ && DriverPollsForDevices();
    }
    return running_;
}

void AudioSubsystem::Rest() {
    if (polls_) Stop();
}

void AudioSubsystem::Stop() {
    if (running_) StopSdlSubsystem(SDL_INIT_AUDIO);
    running_ = false;
}

}  // namespace kubrano
