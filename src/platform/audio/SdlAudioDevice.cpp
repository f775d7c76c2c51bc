// The SDL audio device, with a mixer of our own: every clip is synthesised into 16-bit stereo
// samples at the device's rate, so playing is adding voices together in SDL's audio callback,
// nothing decoded or converted while the game runs. (A general mixing library would bring a
// few dozen codec libraries along, loaded at every launch for sounds the game never decodes.)
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/HeadlessAudioDevice.h"

namespace platform {

namespace {

constexpr int kOutChannels = 2;
constexpr int kChunkFrames = 1024;  // ~46 ms at 22050 Hz: a dash sounds on the dash

struct Channel {
    const std::vector<std::int16_t>* pcm = nullptr;  // interleaved stereo
    std::size_t frame = 0;
    float volume = 1;
    bool loop = false;
    bool paused = false;
    bool playing = false;
};

// Shared with SDL's audio thread; changed only with the device locked.
struct Mix {
    std::array<Channel, AudioDevice::kChannels> channels{};

    void Fill(std::int16_t* out, int frames) {
        for (int f = 0; f < frames; ++f) {
            std::int32_t l = 0, r = 0;
            for (Channel& c : channels) {
                if (!c.playing || c.paused) continue;
                const std::size_t n = c.pcm->size() / kOutChannels;
                if (c.frame >= n) {
                    if (!c.loop || n == 0) {
                        c.playing = false;
                        continue;
                    }
                    c.frame = 0;
                }
                const std::int16_t* s = c.pcm->data() + c.frame * kOutChannels;
                l += std::int32_t(float(s[0]) * c.volume);
                r += std::int32_t(float(s[1]) * c.volume);
                ++c.frame;
            }
            out[2 * f] = std::int16_t(std::clamp(l, -32768, 32767));
            out[2 * f + 1] = std::int16_t(std::clamp(r, -32768, 32767));
        }
    }

    static void Callback(void* self, Uint8* stream, int bytes) {
        static_cast<Mix*>(self)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                      bytes / int(kOutChannels * sizeof(std::int16_t)));
    }
};

// The SDL audio subsystem and the device, opened and closed together.
class Session {
public:
    // nullptr with the reason when there is no device to play on.
    static std::unique_ptr<Session> Open(bool acceptSilentDrivers, std::string& why) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return nullptr;
        }
        std::unique_ptr<Session> s(new Session);  // closes the subsystem on failure
        const char* driver = SDL_GetCurrentAudioDriver();
        const std::string_view name = driver ? driver : "";
        if (!acceptSilentDrivers && (name == "dummy" || name == "disk")) {
            why = "SDL audio driver \"" + std::string(name) + "\" plays to nowhere";
            return nullptr;
        }
        SDL_AudioSpec want{}, got{};
        want.freq = kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = kOutChannels;
        want.samples = kChunkFrames;
        want.callback = &Mix::Callback;
        want.userdata = &s->mix_;
        // No allowed changes: SDL converts to the hardware, so the callback mixes exactly
        // this format and the synthesised samples go in as they are.
        s->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
        if (s->device_ == 0) {
            why = SDL_GetError();
            // Shutting SDL's audio down now would stall the launch: a driver that found no
            // device (ALSA on a machine without a sound card) still runs its device-watching
            // thread, and quitting waits up to 100 ms for that thread's next wake-up. The
            // subsystem stays up, idle, until the process ends; a later attempt reuses it.
            s->keepSubsystem_ = true;
            return nullptr;
        }
        SDL_PauseAudioDevice(s->device_, 0);
        return s;
    }

    ~Session() {
        if (left_) return;
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        if (!keepSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Paused, SDL's audio thread never calls the mixer again (pausing waits out a callback
    // under way), so the mix may go; the device and its thread stay for the process's end.
    void LeaveOpen() {
        if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
        left_ = true;
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The mix, for a change made while the audio thread is kept out.
    template <class Fn>
    auto Locked(Fn&& fn) {
        SDL_LockAudioDevice(device_);
        struct Unlock {
            SDL_AudioDeviceID d;
            ~Unlock() { SDL_UnlockAudioDevice(d); }
        } unlock{device_};
        return fn(mix_);
    }

private:
    Session() = default;
    SDL_AudioDeviceID device_ = 0;
    bool keepSubsystem_ = false;
    bool left_ = false;
    Mix mix_;
};

float Volume(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

class SdlAudioDevice final : public AudioDevice {
public:
    explicit SdlAudioDevice(std::unique_ptr<Session> session) : session_(std::move(session)) {}

    ~SdlAudioDevice() override {
        // Nothing may still be mixing from a buffer about to be freed.
        StopAll();
    }

    void ReleaseAtExit() override { session_->LeaveOpen(); }

    ClipId Load(const ClipSamples& clip) override {
        // The device runs at the synthesiser's rate; a clip at another would play off pitch.
        if (clip.sampleRate != kSampleRate || clip.channels < 1 || clip.channels > 2)
            return kNoClip;
        auto pcm = std::make_unique<std::vector<std::int16_t>>(clip.frames() * kOutChannels);
        for (std::size_t i = 0; i < clip.frames(); ++i) {
            (*pcm)[2 * i] = clip.samples[i * clip.channels];
            (*pcm)[2 * i + 1] = clip.samples[i * clip.channels + clip.channels - 1];
        }
        clips_.push_back(std::move(pcm));
        return static_cast<ClipId>(clips_.size() - 1);
    }

    Voice Play(ClipId clip, float volume, bool loop) override {
        if (clip < 0 || clip >= static_cast<ClipId>(clips_.size())) return {};
        const std::vector<std::int16_t>* pcm = clips_[std::size_t(clip)].get();
        const int ch = session_->Locked([&](Mix& m) {
            for (int i = 0; i < kChannels; ++i) {
                Channel& c = m.channels[std::size_t(i)];
                if (c.playing) continue;
                c = Channel{pcm, 0, Volume(volume), loop, false, true};
                return i;
            }
            return -1;
        });
        if (ch < 0) return {};
        serials_[std::size_t(ch)] = ++nextSerial_;
        return Voice{ch, serials_[std::size_t(ch)]};
    }

    void Stop(Voice v) override {
        Change(v, [](Channel& c) { c.playing = false; });
    }
    void Pause(Voice v) override {
        Change(v, [](Channel& c) { c.paused = true; });
    }
    void Resume(Voice v) override {
        Change(v, [](Channel& c) { c.paused = false; });
    }
    void SetVolume(Voice v, float volume) override {
        Change(v, [&](Channel& c) { c.volume = Volume(volume); });
    }
    VoiceState State(Voice v) const override {
        if (!Mine(v)) return VoiceState::Stopped;
        return session_->Locked([&](Mix& m) {
            const Channel& c = m.channels[std::size_t(v.channel)];
            if (!c.playing) return VoiceState::Stopped;
            return c.paused ? VoiceState::Paused : VoiceState::Playing;
        });
    }
    void StopAll() override {
        session_->Locked([](Mix& m) {
            for (Channel& c : m.channels) c.playing = false;
        });
    }
    bool audible() const override { return true; }

private:
    // The voice's play is still the one on its channel.
    bool Mine(Voice v) const {
        return v.channel >= 0 && v.channel < kChannels &&
               serials_[std::size_t(v.channel)] == v.serial;
    }
    template <class Fn>
    void Change(Voice v, Fn&& fn) {
        if (!Mine(v)) return;
        session_->Locked([&](Mix& m) {
            Channel& c = m.channels[std::size_t(v.channel)];
            if (c.playing) fn(c);
        });
    }

    std::unique_ptr<Session> session_;  // first: closed after every clip is freed
    std::vector<std::unique_ptr<std::vector<std::int16_t>>> clips_;
    std::array<std::uint32_t, kChannels> serials_{};
    std::uint32_t nextSerial_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenAudioDevice(const std::function<void(const std::string&)>& report,
                                             bool acceptSilentDrivers) {
    std::string why;
    if (auto session = Session::Open(acceptSilentDrivers, why))
        return std::make_unique<SdlAudioDevice>(std::move(session));
    if (report) report("audio: no sound device (" + why + "); sound is off");
    return std::make_unique<HeadlessAudioDevice>();
}

}  // namespace platform
