#include "platform/sound/output_stream.h"

#include <span>

#include "platform/devices/sdl_library.h"
#include "platform/devices/sdl_subsystem.h"
#include "platform/sound/audio_driver_choice.h"

namespace kubrano {
namespace {

void Fill(void* userdata, Uint8* stream, int length) {
    OutputStream::Feed& feed = *static_cast<OutputStream::Feed*>(userdata);
    if (feed.raiseThread) {
        feed.raiseThread = false;
        LoadedSdl()->SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL);
    }
    CueChannel& channel = feed.channel;
    const std::uint64_t begunBefore = channel.mixer.Begun();
    // SDL hands out buffers in the S16 format we asked for, from its aligned allocator.
    const bool sounding = channel.mixer.Mix(std::span(
        reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / sizeof(std::int16_t)));
    const auto now = SharedMoment::Clock::now();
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
        device_ = sdl.OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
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

}  // namespace kubrano
