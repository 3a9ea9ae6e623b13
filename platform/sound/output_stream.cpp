#include "platform/sound/output_stream.h"

#include <algorithm>
#include <span>

#include "platform/devices/sdl_library.h"
#include "platform/devices/sdl_subsystem.h"
#include "platform/sound/audio_driver_choice.h"

namespace kubrano {
namespace {

void Fill(void* userdata, Uint8* stream, int length) {
    OutputStream::Feed& feed = *static_cast<OutputStream::Feed*>(userdata);
    const SdlFunctions& sdl = *LoadedSdl();
    if (feed.raiseThread) {
        feed.raiseThread = false;
        sdl.SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL);
    }
    CueChannel& channel = feed.channel;
    // SDL hands out buffers in the S16 format we asked for, from its aligned allocator.
    const std::span out(reinterpret_cast<std::int16_t*>(stream),
                        static_cast<std::size_t>(length) / sizeof(std::int16_t));
    // A device SDL found gone is still called back, into nothing: the
    // playbacks wait for the sound thread, which runs them on by the clock.
    if (sdl.GetAudioDeviceStatus(feed.device) == SDL_AUDIO_STOPPED) {
        std::fill(out.begin(), out.end(), 0);
        if (!channel.lost.exchange(true)) channel.wakeup.Signal();
        return;
    }
    const auto now = SharedMoment::Clock::now();
    channel.lastAnswer.Store(now);
    const std::uint64_t begunBefore = channel.mixer.Begun();
    const bool sounding = channel.mixer.Mix(out, now);
    if (sounding) channel.lastSounding.Store(now);
    channel.sounding = channel.mixer.ActiveVoices() > 0;
    if (channel.mixer.Begun() != begunBefore) channel.lastBegun.Store(now);
    if (channel.awaitingBuffer.exchange(false)) channel.wakeup.Signal();
}

}  // namespace

int BufferFramesOn(std::string_view driver) {
    return driver == PipeWireDriver ? PipeWireBufferFrames : BufferFrames;
}

OutputStream::OutputStream(CueChannel& channel) : feed_{channel} {}

OutputStream::~OutputStream() { Close(); }

bool OutputStream::Open() {
    if (device_ != 0) return true;
    SDL_AudioSpec wanted{};
    wanted.freq = StreamFormat.rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(StreamFormat.channels);
    wanted.callback = Fill;
    wanted.userdata = &feed_;
    // No changes allowed: the cues were converted for exactly this format.
    InSdlTurn([&] {
        const SdlFunctions& sdl = *LoadedSdl();
        const char* const current = sdl.GetCurrentAudioDriver();
        const std::string_view driver = current != nullptr ? current : "";
        wanted.samples = static_cast<Uint16>(BufferFramesOn(driver));
        feed_.raiseThread = driver == PipeWireDriver;
        lostInSilence_ = driver == PipeWireDriver;
        device_ = sdl.OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        feed_.device = device_;  // held still until Play: no callback reads it yet
    });
    return device_ != 0;
}

void OutputStream::Play() {
    if (device_ != 0) InSdlTurn([this] { LoadedSdl()->PauseAudioDevice(device_, 0); });
}

void OutputStream::Close() {
    if (device_ == 0) return;
    // Waits for a running callback, which never takes the turn.
    InSdlTurn([this] { LoadedSdl()->CloseAudioDevice(device_); });
    device_ = 0;
}

bool OutputStream::IsOpen() const { return device_ != 0; }

bool OutputStream::LostInSilence() const { return lostInSilence_; }

}  // namespace kubrano
