// The SDL2_mixer device. Clips become chunks over sample buffers in the mixer's own format
// (Mix_QuickLoad_RAW), so nothing is decoded or converted while the game runs.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/HeadlessAudioDevice.h"

namespace platform {

namespace {

constexpr int kOutChannels = 2;
constexpr int kChunkFrames = 1024;  // ~23 ms: short enough that a dash sounds on the dash

// The SDL audio subsystem and the mixer's device, opened and closed together.
class MixerSession {
public:
    // nullptr with the reason when there is no device to play on.
    static std::unique_ptr<MixerSession> Open(bool acceptSilentDrivers, std::string& why) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return nullptr;
        }
        std::unique_ptr<MixerSession> s(new MixerSession);  // closes the subsystem on failure
        const char* driver = SDL_GetCurrentAudioDriver();
        const std::string_view name = driver ? driver : "";
        if (!acceptSilentDrivers && (name == "dummy" || name == "disk")) {
            why = "SDL audio driver \"" + std::string(name) + "\" plays to nowhere";
            return nullptr;
        }
        // No allowed changes: SDL converts to the hardware, so the mixer is exactly this
        // format and the synthesised samples go in as they are.
        if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kOutChannels, kChunkFrames, nullptr,
                                0) != 0) {
            why = Mix_GetError();
            // Shutting SDL's audio down now would stall the launch: a driver that found no
            // device (ALSA on a machine without a sound card) still runs its device-watching
            // thread, and quitting waits up to 100 ms for that thread's next wake-up. The
            // subsystem stays up, idle, until the process ends; a later attempt reuses it.
            s->keepSubsystem_ = true;
            return nullptr;
        }
        s->open_ = true;
        Mix_AllocateChannels(AudioDevice::kChannels);
        // SDL_mixer stamps a pause with SDL_GetTicks() and reads a stamp of 0 as "not paused":
        // a pause in SDL's first millisecond would be lost. The device is handed out only once
        // the clock has ticked (opening the mixer takes far longer anyway).
        while (SDL_GetTicks64() == 0) SDL_Delay(1);
        return s;
    }

    ~MixerSession() {
        if (open_) Mix_CloseAudio();
        if (!keepSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    MixerSession(const MixerSession&) = delete;
    MixerSession& operator=(const MixerSession&) = delete;

private:
    MixerSession() = default;
    bool open_ = false;
    bool keepSubsystem_ = false;
};

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

// A chunk does not own the memory Mix_QuickLoad_RAW gives it: the buffer lives beside it and
// is declared first, so it outlives the chunk.
struct LoadedClip {
    std::vector<std::int16_t> pcm;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
};

int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class SdlAudioDevice final : public AudioDevice {
public:
    explicit SdlAudioDevice(std::unique_ptr<MixerSession> session) : session_(std::move(session)) {}

    ~SdlAudioDevice() override {
        // Nothing may still be mixing from a buffer about to be freed.
        Mix_HaltChannel(-1);
    }

    ClipId Load(const ClipSamples& clip) override {
        // The mixer runs at the synthesiser's rate; a clip at another would play off pitch.
        if (clip.sampleRate != kSampleRate || clip.channels < 1 || clip.channels > 2)
            return kNoClip;
        LoadedClip c;
        c.pcm.resize(clip.frames() * kOutChannels);
        for (std::size_t i = 0; i < clip.frames(); ++i) {
            c.pcm[2 * i] = clip.samples[i * clip.channels];
            c.pcm[2 * i + 1] = clip.samples[i * clip.channels + clip.channels - 1];
        }
        c.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                        static_cast<Uint32>(c.pcm.size() * sizeof(std::int16_t))));
        if (!c.chunk) return kNoClip;
        clips_.push_back(std::move(c));
        return static_cast<ClipId>(clips_.size() - 1);
    }

    Voice Play(ClipId clip, float volume, bool loop) override {
        if (clip < 0 || clip >= static_cast<ClipId>(clips_.size())) return {};
        const int ch = Mix_PlayChannel(-1, clips_[clip].chunk.get(), loop ? -1 : 0);
        if (ch < 0 || ch >= kChannels) return {};
        Mix_Volume(ch, MixVolume(volume));
        serials_[ch] = ++nextSerial_;
        return Voice{ch, serials_[ch]};
    }

    void Stop(Voice v) override {
        if (Owns(v)) Mix_HaltChannel(v.channel);
    }
    void Pause(Voice v) override {
        if (Owns(v)) Mix_Pause(v.channel);
    }
    void Resume(Voice v) override {
        if (Owns(v)) Mix_Resume(v.channel);
    }
    void SetVolume(Voice v, float volume) override {
        if (Owns(v)) Mix_Volume(v.channel, MixVolume(volume));
    }
    VoiceState State(Voice v) const override {
        if (!Owns(v)) return VoiceState::Stopped;
        return Mix_Paused(v.channel) ? VoiceState::Paused : VoiceState::Playing;
    }
    void StopAll() override { Mix_HaltChannel(-1); }
    bool audible() const override { return true; }

private:
    // The voice's play is still the one on its channel (paused counts as playing for SDL).
    bool Owns(Voice v) const {
        return v.channel >= 0 && v.channel < kChannels && serials_[v.channel] == v.serial &&
               Mix_Playing(v.channel);
    }

    std::unique_ptr<MixerSession> session_;  // first: closed after every chunk is freed
    std::vector<LoadedClip> clips_;
    std::array<std::uint32_t, kChannels> serials_{};
    std::uint32_t nextSerial_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenAudioDevice(const std::function<void(const std::string&)>& report,
                                             bool acceptSilentDrivers) {
    std::string why;
    if (auto session = MixerSession::Open(acceptSilentDrivers, why))
        return std::make_unique<SdlAudioDevice>(std::move(session));
    if (report) report("audio: no sound device (" + why + "); sound is off");
    return std::make_unique<HeadlessAudioDevice>();
}

}  // namespace platform
