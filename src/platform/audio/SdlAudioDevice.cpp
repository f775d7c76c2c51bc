// The SDL audio device, with a mixer of our own (Mixer): every clip is synthesised into 16-bit
// samples at the device's rate, so playing is adding voices together in SDL's audio callback,
// nothing decoded or converted while the game runs. (A general mixing library would bring a
// few dozen codec libraries along, loaded at every launch for sounds the game never decodes.)
#include <SDL.h>

#include <cstdint>
#include <string_view>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MixingAudioDevice.h"

namespace platform {

namespace {

constexpr int kOutChannels = 2;
// ~21 ms at 48 kHz: a dash sounds on the dash (the limiter adds its millisecond).
constexpr int kChunkFrames = 1024;

void MixCallback(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                     bytes / int(kOutChannels * sizeof(std::int16_t)));
}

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
        want.callback = &MixCallback;
        want.userdata = &s->mixer_;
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

    Mixer& mixer() { return mixer_; }
    // Keeps SDL's audio thread out of the mixer while the game changes it.
    void Lock() const { SDL_LockAudioDevice(device_); }
    void Unlock() const { SDL_UnlockAudioDevice(device_); }

private:
    Session() = default;
    SDL_AudioDeviceID device_ = 0;
    bool keepSubsystem_ = false;
    bool left_ = false;
    Mixer mixer_;
};

class SdlAudioDevice final : public MixingAudioDevice {
public:
    explicit SdlAudioDevice(std::unique_ptr<Session> session)
        : MixingAudioDevice(session->mixer()), session_(std::move(session)) {}

    ~SdlAudioDevice() override {
        // Nothing may still be mixing from a buffer about to be freed.
        StopAll();
    }

    void ReleaseAtExit() override { session_->LeaveOpen(); }
    bool audible() const override { return true; }

private:
    void Lock() const override { session_->Lock(); }
    void Unlock() const override { session_->Unlock(); }

    std::unique_ptr<Session> session_;  // closed before the clips (the base's) are freed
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
