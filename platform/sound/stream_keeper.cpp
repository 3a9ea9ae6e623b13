#include "platform/sound/stream_keeper.h"

#include "platform/sound/audio_subsystem.h"
#include "platform/sound/output_stream.h"
#include "platform/sound/stream_watch.h"

namespace kubrano {
namespace {

using Clock = SharedMoment::Clock;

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
                WatchOpenStream();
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
        // Playbacks that a lost stream left wait for the next cue: an output
        // that fails at once is not opened over and over for them.
        const bool wanted = mixer.Pending() || (mixer.ActiveVoices() > 0 && !afterLoss_);
        if (mixer.Muted() || !wanted) return Rest();
        channel_.output = SoundOutput::Opening;
        channel_.sounding = false;
        channel_.lost = false;
        if (!audio_.Start() || !stream_.Open()) {
            // Silent, as without a device; the next cue tries again.
            mixer.DropPending();
            channel_.output = SoundOutput::Closed;
            return Rest();
        }
        // A fresh stream gets its full time before closing, and before it must answer.
        const auto now = Clock::now();
        channel_.lastSounding.Store(now);
        channel_.lastAnswer.Store(now);
        watchedSince_ = now;
        afterLoss_ = false;
        stream_.Play();
        channel_.output = SoundOutput::Open;
    }

    // One step while the stream is open (stream_watch.h).
    void WatchOpenStream() {
        const OpenStream stream{.lost = channel_.lost,
                                .lostInSilence = stream_.LostInSilence(),
                                .muted = channel_.mixer.Muted(),
                                .toHear = channel_.mixer.Pending() || channel_.sounding,
                                .lastSounding = channel_.lastSounding.Load(),
                                .lastAnswer = channel_.lastAnswer.Load(),
                                .watchedSince = watchedSince_,
                                .closeAfter = channel_.closeAfter};
        const StreamStep step = NextStep(stream, Clock::now());
        switch (step.action) {
            case StreamAction::Close:
                return Close();
            case StreamAction::Lose:
                return Lose();
            case StreamAction::Wait:
                return Sleep(step.until);
            case StreamAction::AwaitBuffer:
                channel_.awaitingBuffer = true;
                Sleep(step.until);
                channel_.awaitingBuffer = false;
                return;
        }
    }

    void Sleep(std::optional<Clock::time_point> until) {
        if (!until) return channel_.wakeup.Wait();
        channel_.wakeup.WaitFor(*until - Clock::now());
        watchedSince_ = WatchedSince(watchedSince_, *until, Clock::now());
    }

    void Close() {
        // A cue started from here on waits as pending and reopens the stream.
        // The playbacks stand where the last buffer left them.
        stream_.Close();
        audio_.Rest();  // before Closed: a cue from then on finds the audio stopped, not stopping
        channel_.output = SoundOutput::Closed;
    }

    // The server went away, or its device did: the next stream is opened on
    // whatever is there then, by an audio subsystem started afresh.
    void Lose() {
        stream_.Close();
        audio_.Stop();
        afterLoss_ = true;
        channel_.output = SoundOutput::Closed;
    }

    // Sleeps until a cue, the mute's end or the player going away.
    void Rest() {
        audio_.Rest();
        channel_.wakeup.Wait();
    }

    void RunOnUnheard() {
        const auto now = Clock::now();
        channel_.mixer.RunOn(now);
        if (channel_.mixer.Muted()) channel_.mixer.BeginStarts(now);
    }

    CueChannel& channel_;
    AudioSubsystem& audio_;
    OutputStream stream_;
    Clock::time_point watchedSince_;  // see WatchedSince
    bool afterLoss_ = false;          // the last stream was lost, not closed
};

}  // namespace

void KeepStream(CueChannel& channel) {
    AudioSubsystem audio;  // stops last, once the stream is closed
    if (!audio.Start()) {
        channel.output = SoundOutput::Unavailable;
        channel.mixer.DropPending();
        return;
    }
    StreamKeeper(channel, audio).Run();
    channel.output = SoundOutput::Closed;
}

}  // namespace kubrano
