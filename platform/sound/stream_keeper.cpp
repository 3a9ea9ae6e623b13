#include "platform/sound/stream_keeper.h"

#include "platform/sound/audio_subsystem.h"
#include "platform/sound/output_stream.h"

namespace kubrano {
namespace {

using Clock = SharedMoment::Clock;

// A cue that had to wait longer than this for the stream would be heard
// out of place (a hung sound server coming back): it is dropped instead.
constexpr std::chrono::milliseconds TooLate{500};
// How soon to look again when starts wait for a running stream's next buffer.
constexpr std::chrono::milliseconds Recheck{20};

void DropIfLate(CueChannel& channel, Clock::time_point waitingSince) {
    if (Clock::now() - waitingSince > TooLate) channel.mixer.DropPending();
}

// One step while the stream is closed: sleep until a cue comes, then open.
void OpenWhenNeeded(CueChannel& channel, OutputStream& stream, AudioSubsystem& audio) {
    if (!channel.mixer.Pending()) {
        audio.Rest();
        channel.wakeup.Wait();
        return;
    }
    channel.output = SoundOutput::Opening;
    const auto opening = Clock::now();
    channel.sounding = false;
    if (!audio.Start() || !stream.Open()) {
        // Silent, as without a device; the next cue tries again.
        channel.mixer.DropPending();
        channel.output = SoundOutput::Closed;
        return;
    }
    DropIfLate(channel, opening);
    channel.lastSounding.Store(Clock::now());  // a fresh stream gets its full time before closing
    stream.Play();
    channel.output = SoundOutput::Open;
}

// One step while the stream is open: close it after the silence, else sleep until then.
void CloseWhenSilent(CueChannel& channel, OutputStream& stream, AudioSubsystem& audio) {
    const auto closeAt = channel.lastSounding.Load() + channel.closeAfter;
    const auto now = Clock::now();
    if (now < closeAt) {
        channel.wakeup.WaitFor(closeAt - now);
    } else if (channel.mixer.Pending() || channel.sounding) {
        // The next buffer takes the starts, or goes on with the playbacks, and moves
        // closeAt on; a server that is slow to ask for it must not cut a cue short.
        channel.wakeup.WaitFor(Recheck);
    } else {
        // A cue started from here on waits as pending and reopens the stream.
        stream.Close();
        audio.Rest();  // before Closed: a cue from then on finds the audio stopped, not stopping
        channel.output = SoundOutput::Closed;
    }
}

}  // namespace

void KeepStream(CueChannel& channel) {
    const auto starting = Clock::now();
    AudioSubsystem audio;  // stops last, once the stream is closed
    if (!audio.Start()) {
        channel.output = SoundOutput::Unavailable;
        channel.mixer.DropPending();
        return;
    }
    DropIfLate(channel, starting);
    {
        OutputStream stream(channel);
        channel.output = SoundOutput::Closed;
        while (!channel.leaving) {
            if (stream.IsOpen()) {
                CloseWhenSilent(channel, stream, audio);
            } else {
                OpenWhenNeeded(channel, stream, audio);
            }
        }
    }
    channel.output = SoundOutput::Closed;
}

}  // namespace kubrano
