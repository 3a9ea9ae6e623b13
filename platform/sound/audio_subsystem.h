#pragma once
// SDL's audio subsystem as the sound thread holds it, started on PipeWire's
// own driver where PipeWire runs (audio_driver_choice.h).

namespace kubrano {

// SDL's ALSA driver looks for new sound cards ten times a second for as long
// as its audio runs; the sound servers' drivers are told of new devices
// instead. With a driver that polls, the audio runs only while the stream is
// open, so a closed stream costs nothing: a card plugged in meanwhile is found
// when the next cue starts the audio again.
class AudioSubsystem {
public:
    AudioSubsystem() = default;
    ~AudioSubsystem();
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;

    // Starts SDL's audio unless it runs; whether it runs.
    bool Start();
    // With no stream open: stops the audio if its driver polls for devices.
    void Rest();
    // With no stream open: stops the audio, so that its next start chooses
    // the driver again and connects to whatever server is there then.
    void Stop();

private:
    bool running_ = false;
    bool polls_ = false;
};

}  // namespace kubrano
