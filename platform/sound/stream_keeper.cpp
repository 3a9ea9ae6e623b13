#include "platform/sound/stream_keeper.h"

#include <algorithm>

#include "platform/sound/audio_subsystem.h"
#include "platform/sound/output_stream.h"

namespace kubrano {
namespace {

using Clock = SharedMoment::Clock;

// A cue that had to wait longer than this for the stream would be heard
// out of place (a hung sound server coming back): it is dropped instead.
constexpr std::chrono::milliseconds TooLate{500};

void DropIfLate(CueChannel& channel, Clock::time_point waitingSince) {
    if (Clock::now() - waitingSince > TooLate) channel.mixer.DropPending();
}

// The samples of the stream's format that play in `span`; no cue lasts an hour.
std::size_t SamplesIn(Clock::duration span) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::clamp<Clock::duration>(span, Clock::duration::zero(), std::chrono::hours(1)));
    return static_cast<std::size_t>(micros.count() * StreamFormat.rate / 1'000'000 * StreamFormat.channels);
}

// The stream is open only while something can be heard. While it is closed
// this thread does the mixing side's work: playbacks left in the mixer run on
// by the clock, and cues started while muted begin unheard, so that once
// unmuted they are heard from where they stand, as in a running stream.
class StreamKeeper {
public:
    StreamKeeper(CueChannel& channel, AudioSubsystem& audio)
        : channel_(channel), audio_(audio), stream_(channel) {}

    void Run() {
        channel_.output = SoundOutput::Closed;
        while (!channel_.leaving) {
            if (stream_.IsOpen()) {
                CloseWhenSilent();
            } else {
                OpenWhenNeeded();
            }
        }
    }

private:
    // One step while the stream is closed: sleep until something is to be heard, then open.
    void OpenWhenNeeded() {
        RunOnUnheard();
        Mixer& mixer = channel_.mixer;
        if (mixer.Muted() || (!mixer.Pending() && mixer.ActiveVoices() == 0)) return Rest();
        channel_.output = SoundOutput::Opening;
        const auto opening = Clock::now();
        channel_.sounding = false;
        if (!audio_.Start() || !stream_.Open()) {
            // Silent, as without a device; the next cue tries again.
            mixer.DropPending();
            channel_.output = SoundOutput::Closed;
            return Rest();
        }
        DropIfLate(channel_, opening);
        channel_.lastSounding.Store(Clock::now());  // a fresh stream gets its full time before closing
        stream_.Play();
        channel_.output = SoundOutput::Open;
    }

    // One step while the stream is open: close it at once while nothing can be
    // heard, or after the silence, else sleep until then.
    void CloseWhenSilent() {
        if (channel_.mixer.Muted()) return Close();
        const auto closeAt = channel_.lastSounding.Load() + channel_.closeAfter;
        const auto now = Clock::now();
        if (now < closeAt) {
            channel_.wakeup.WaitFor(closeAt - now);
        } else if (channel_.mixer.Pending() || channel_.sounding) {
            // The next buffer takes the starts, or goes on with the playbacks, and moves
            // closeAt on; a server that is slow to ask for it must not cut a cue short.
            // It says when it comes: an output suspended under a cue asks for nothing,
            // perhaps for hours, and looking again and again would cost all that time.
            channel_.awaitingBuffer = true;
            channel_.wakeup.Wait();
            channel_.awaitingBuffer = false;
        } else {
            Close();
        }
    }

    void Close() {
        // A cue started from here on waits as pending and reopens the stream.
        stream_.Close();
        movedOnTo_ = Clock::now();  // the callback moved the playbacks on until it stopped
        audio_.Rest();              // before Closed: a cue from then on finds the audio stopped, not stopping
        channel_.output = SoundOutput::Closed;
    }

    // Sleeps until a cue, the mute's end or the player going away.
    void Rest() {
        audio_.Rest();
        channel_.wakeup.Wait();
    }

    void RunOnUnheard() {
        const auto now = Clock::now();
        channel_.mixer.Skip(SamplesIn(now - movedOnTo_));
        movedOnTo_ = now;
        if (channel_.mixer.Muted()) channel_.mixer.BeginStarts();
    }

    CueChannel& channel_;
    AudioSubsystem& audio_;
    OutputStream stream_;
    Clock::time_point movedOnTo_ = Clock::now();  // how far the playbacks have run on with the stream closed
};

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
    StreamKeeper(channel, audio).Run();
    channel.output = SoundOutput::Closed;
}

}  // namespace kubrano
