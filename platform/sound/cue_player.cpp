#include "platform/sound/cue_player.h"

#include <vector>

#include "assets/sounds/cues.h"
#include "platform/devices/sdl_subsystem.h"
#include "platform/sound/cue_loader.h"
#include "platform/sound/output_stream.h"
#include "platform/sound/stream_keeper.h"

namespace kubrano {
namespace {

// The game's cues are numbered as the built-in list.
static_assert(CueSteineWeg == SteineWegWave && CueOhoh == OhohWave && CueStart == StartWave);

// How long the program's end waits for a sound thread stuck in a hung device.
constexpr std::chrono::milliseconds Patience{300};

std::vector<SampleBuffer> ConvertCues() {
    std::vector<SampleBuffer> cues;
    ConversionRoom room;
    for (int index = 0; index < CueCount; ++index) {
        // A cue that fails stays empty and silent.
        cues.push_back(LoadCue(CueWave(index), StreamFormat, room));
    }
    return cues;
}

std::shared_ptr<CueChannel> MakeChannel(std::chrono::milliseconds closeAfter) {
    // The cues arrive from the sound thread; starts made before then wait for them.
    return std::make_shared<CueChannel>(std::vector<SampleBuffer>(CueCount), StreamFormat, closeAfter);
}

// Resampling the cues takes longer than building the window: the sound thread
// does it, so the window never waits for it.
void ConvertThenKeepStream(CueChannel& channel, Gate* after) {
    if (after) {
        // Opened by the device that starts first, or by the player going away.
        after->WaitOpen();
        if (channel.leaving) return;
    }
    // SDL reads its hints while it loads and converts, and the joystick's thread may set them.
    InSdlTurn([&channel] { channel.mixer.SetCues(ConvertCues(), std::chrono::steady_clock::now()); });
    KeepStream(channel);
}

}  // namespace

CuePlayer::CuePlayer(std::chrono::milliseconds closeAfter) : channel_(MakeChannel(closeAfter)) {}

void CuePlayer::Start(std::shared_ptr<Gate> after, const ThreadMaker& makeThread) {
    if (soundThread_) return;
    startAfter_ = std::move(after);
    soundThread_.emplace(
        [channel = channel_, after = startAfter_] { ConvertThenKeepStream(*channel, after.get()); }, Patience,
        makeThread);
    if (!soundThread_->Started()) {
        channel_->output = SoundOutput::Unavailable;
        channel_->mixer.DropPending();
    }
}

CuePlayer::~CuePlayer() {
    channel_->leaving = true;
    channel_->wakeup.Signal();
    if (startAfter_) startAfter_->Open();
}

void CuePlayer::PlayCue(Cue cue) {
    const SoundOutput output = channel_->output.load();
    if (output == SoundOutput::Unavailable) return;
    channel_->mixer.Start(cue, std::chrono::steady_clock::now());
    // A running stream takes the start with its next buffer; otherwise the sound thread opens it.
    if (output != SoundOutput::Open) channel_->wakeup.Signal();
}

void CuePlayer::SetMuted(bool muted) {
    channel_->mixer.SetMuted(muted);
    // Muted, the sound thread closes the stream; unmuted, it reopens it for playbacks still running.
    channel_->wakeup.Signal();
}

SoundOutput CuePlayer::Output() const { return channel_->output.load(); }

bool CuePlayer::DeviceOpen() const { return Output() == SoundOutput::Open; }

std::uint64_t CuePlayer::CuesPlayedToEnd() const { return channel_->mixer.Finished(); }

std::chrono::steady_clock::time_point CuePlayer::LastCueBegan() const { return channel_->lastBegun.Load(); }

}  // namespace kubrano
