#include "window/sound/cue_player.h"

#include <SDL.h>

#include <span>
#include <vector>

#include "assets/sounds/cues.h"
#include "window/sound/cue_loader.h"
#include "window/sound/mixer.h"
#include "window/sound/quiet_alsa.h"

namespace kubrano {
namespace {

// The game's cues are numbered as the built-in list.
static_assert(CueSteineWeg == SteineWegWave && CueOhoh == OhohWave && CueStart == StartWave);

constexpr int PreferredRate = 48000;
constexpr int Channels = 2;
// About 11 ms at 48 kHz: a cue starts within one buffer of PlayCue.
constexpr Uint16 BufferFrames = 512;

std::vector<SampleBuffer> LoadCues(OutputFormat format) {
    std::vector<SampleBuffer> cues;
    for (int index = 0; index < CueCount; ++index) {
        cues.push_back(LoadCue(CueWave(index), format));  // a cue that fails stays empty and silent
    }
    return cues;
}

}  // namespace

// Owns the audio subsystem reference, the device and the mixer its callback reads.
struct CuePlayer::Device {
    SDL_AudioDeviceID id = 0;
    std::unique_ptr<Mixer> mixer;  // set before the device is unpaused, fixed afterwards

    ~Device() {
        if (id != 0) {
            SDL_CloseAudioDevice(id);  // waits for a running callback, so the mixer outlives it
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static void Fill(void* userdata, Uint8* stream, int length) {
        // SDL hands out buffers in the S16 format we asked for, from its aligned allocator.
        static_cast<Device*>(userdata)->mixer->Mix(
            std::span(reinterpret_cast<std::int16_t*>(stream),
                      static_cast<std::size_t>(length) / sizeof(std::int16_t)));
    }
};

CuePlayer::CuePlayer() {
    // SDL would otherwise take over SIGINT and SIGTERM from the program; with
    // override priority, so that no environment variable can bring that back.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Kubrano");
    QuietAlsaDiagnostics();  // a missing sound card is not worth a word
    // Only audio: the joystick subsystem is someone else's and must not fail with ours.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    auto device = std::make_unique<Device>();
    SDL_AudioSpec wanted{};
    wanted.freq = PreferredRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Channels;
    wanted.samples = BufferFrames;
    wanted.callback = Device::Fill;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // The device's own rate saves a resampling stage; format and channels SDL converts to.
    device->id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->id == 0) {
        return;  // the Device's destructor quits the subsystem again
    }
    // The cues are converted to the device's format once, here; the device starts
    // paused, so the callback cannot see the mixer before it exists.
    device->mixer = std::make_unique<Mixer>(LoadCues({obtained.freq, obtained.channels}));
    SDL_PauseAudioDevice(device->id, 0);
    device_ = std::move(device);
}

CuePlayer::~CuePlayer() = default;

void CuePlayer::PlayCue(Cue cue) {
    if (device_) {
        device_->mixer->Start(cue);
    }
}

void CuePlayer::SetMuted(bool muted) {
    if (device_) device_->mixer->SetMuted(muted);
}

bool CuePlayer::DeviceOpen() const { return device_ != nullptr; }

}  // namespace kubrano
