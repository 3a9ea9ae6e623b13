#pragma once

#include <memory>

#include "window/sound/cue_sink.h"

namespace kubrano {

// The sound device with its cue list: opens the default output once, loads the
// built-in cues into it and plays them on request. Without a device it is silent.
class CuePlayer : public CueSink {
public:
    // Opens the default device and loads the cues; shows and prints nothing on failure.
    CuePlayer();
    // Closes the device; playbacks still sounding stop.
    ~CuePlayer() override;
    CuePlayer(const CuePlayer&) = delete;
    CuePlayer& operator=(const CuePlayer&) = delete;

    // Starts a new playback of the cue from its beginning and returns at once,
    // over any playbacks still sounding. Does nothing without a device or for a
    // cue that could not be loaded.
    void PlayCue(Cue cue) override;

    // Silences the output while another application is in front; playbacks run on unheard.
    void SetMuted(bool muted) override;

    bool DeviceOpen() const;

private:
    struct Device;
    std::unique_ptr<Device> device_;
};

}  // namespace kubrano
