#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/devices/gate.h"
#include "platform/devices/leavable_thread.h"
#include "platform/sound/cue_channel.h"
#include "platform/sound/cue_sink.h"

namespace kubrano {

// The sound device with its cue list. The mixer is made here; a sound thread
// of its own loads SDL and converts the cues when started, then opens the
// stream to the sound server when a cue starts and closes it after a silence,
// when muted, or when the stream is lost (its server gone), so that neither a
// slow sound server nor an idle game costs the window anything. Playbacks
// follow the clock whatever the output does (mixer.h). Without a device
// everything stays silent.
class CuePlayer : public CueSink {
public:
    // Makes the mixer. The stream is closed once nothing has sounded for `closeAfter`.
    explicit CuePlayer(std::chrono::milliseconds closeAfter = std::chrono::seconds(1));
    // Stops the sound thread, waiting only a moment if the device hangs.
    ~CuePlayer() override;
    CuePlayer(const CuePlayer&) = delete;
    CuePlayer& operator=(const CuePlayer&) = delete;

    // Starts the sound thread, made by `makeThread`, once; shows and prints
    // nothing on failure. Without a thread the player is as without a device.
    // Cues started before count from when the cues are converted.
    // Given a gate, the thread makes its first SDL call only once the gate
    // opens, and leaves without any if the player goes first.
    void Start(std::shared_ptr<Gate> after = nullptr, const ThreadMaker& makeThread = MakeSystemThread);

    // Starts a new playback of the cue from its beginning and returns at
    // once, over any playbacks still sounding; never waits, locks or loads.
    // A cue started while the stream opens is heard whole once it is open,
    // unless that took longer than MaxLateness: then from where it would be.
    // Does nothing without a device or for a cue that could not be converted.
    void PlayCue(Cue cue) override;

    // Silences the output while another application is in front: the stream
    // closes and playbacks run on unheard, heard on from where they stand once
    // unmuted before their end.
    void SetMuted(bool muted) override;

    SoundOutput Output() const;
    // Whether the stream runs right now.
    bool DeviceOpen() const;

    // For tests and measurements: playbacks at their end so far, heard or
    // not, and when the last one began (its first samples were handed to the
    // device).
    std::uint64_t CuesPlayedToEnd() const;
    std::chrono::steady_clock::time_point LastCueBegan() const;

private:
    std::shared_ptr<CueChannel> channel_;
    std::shared_ptr<Gate> startAfter_;  // the thread waits for it; the destructor opens it for good
    // Last: goes first, after the destructor has told it to leave.
    std::optional<LeavableThread> soundThread_;
};

}  // namespace kubrano
