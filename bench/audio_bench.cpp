// Load-time cost of the game's sounds: every clip in content/sounds is synthesised when the game
// starts, so the whole set must stay well under a frame budget's worth of start-up (< 50 ms).
// And the mixer's cost per second of sound, against the mixer it replaced.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <span>

#include "Alternate.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/Synth.h"

namespace {

using platform::Json;

// Parsed once: JSON reading is the content library's cost, not the synthesiser's. Read as the
// game reads a sound (LoadAudioClip), so a sound that vibrates is read too.
const std::map<std::string, Json>& Descriptions() {
    static const auto all = [] {
        std::map<std::string, Json> out;
        const std::filesystem::path dir = LD_SOURCE_DIR "/content/sounds";
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            out[e.path().stem().string()] = Json::parse(in);
        }
        return out;
    }();
    return all;
}

void BM_SynthesizeAllClips(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        for (const auto& [name, json] : Descriptions()) {
            auto clip = platform::LoadAudioClip(json, name, name);
            seconds += clip->seconds();
            benchmark::DoNotOptimize(clip->samples.samples.data());
        }
    }
    state.counters["clips"] = static_cast<double>(Descriptions().size());
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_SynthesizeAllClips)->Unit(benchmark::kMillisecond);

void BM_SynthesizeClip(benchmark::State& state, const std::string& name) {
    const Json& json = Descriptions().at(name);
    for (auto _ : state) {
        auto clip = platform::LoadAudioClip(json, name, name);
        benchmark::DoNotOptimize(clip->samples.samples.data());
    }
}

// One entry per clip, so a slow description shows by name.
const bool kRegistered = [] {
    for (const auto& [name, json] : Descriptions())
        benchmark::RegisterBenchmark(("BM_SynthesizeClip/" + name).c_str(), BM_SynthesizeClip, name)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

// The mixer as it was: mono clips at 22050 Hz copied to stereo, added frame by frame over every
// channel in integers and clamped to 16 bits (so a loud sum clipped). The baseline.
class ClampingMixer {
public:
    struct Channel {
        const std::vector<std::int16_t>* pcm;
        std::size_t frame = 0;
        float volume = 1;
    };
    std::array<Channel, platform::AudioDevice::kChannels> channels{};
    int used = 0;

    void Fill(std::int16_t* out, int frames) {
        for (int f = 0; f < frames; ++f) {
            std::int32_t l = 0, r = 0;
            for (int i = 0; i < used; ++i) {
                Channel& c = channels[std::size_t(i)];
                const std::size_t n = c.pcm->size() / 2;
                if (c.frame >= n) c.frame = 0;
                const std::int16_t* s = c.pcm->data() + c.frame * 2;
                l += std::int32_t(float(s[0]) * c.volume);
                r += std::int32_t(float(s[1]) * c.volume);
                ++c.frame;
            }
            out[2 * f] = std::int16_t(std::clamp(l, -32768, 32767));
            out[2 * f + 1] = std::int16_t(std::clamp(r, -32768, 32767));
        }
    }
};

// What plays in a level: its song and, at once (the benchmark's argument: how many of these),
// the dash, the death and a button's click, each on a loop so the load stays the same. The song
// alone stays under the limiter's ceiling; with the three effects the limiter works throughout.
const std::vector<std::string> kPlaying = {"music_level1", "dash", "death", "button"};
constexpr int kCallbackFrames = 1024;  // the SDL device's chunk

// One second of sound per Frame(), in the SDL device's chunks.
template <class M>
struct SecondOfSound {
    M mixer;
    int rate;
    std::vector<std::int16_t> out = std::vector<std::int16_t>(2 * kCallbackFrames);
    void Frame() {
        for (int left = rate; left > 0; left -= kCallbackFrames) {
            mixer.Fill(out.data(), std::min(left, kCallbackFrames));
            benchmark::DoNotOptimize(out.data());
        }
    }
};

// The mixer now (stereo at kSampleRate, float, the master limiter) against the one it
// replaced (22050 Hz, integer, clamped), each mixing a second of the same sounds.
void BM_MixerSecondOverClamping(benchmark::State& state) {
    std::vector<std::vector<std::int16_t>> pcm;
    for (const std::string& name :
         std::span(kPlaying).first(static_cast<std::size_t>(state.range(0)))) {
        pcm.push_back(platform::MixerPcm(
            platform::LoadAudioClip(Descriptions().at(name), name, name)->samples));
    }
    SecondOfSound<ClampingMixer> before{{}, 22050};
    SecondOfSound<platform::Mixer> now{{}, platform::kSampleRate};
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        before.mixer.channels[i] = {&pcm[i], 0, 1};
        now.mixer.channels[i] = {&pcm[i], 0, 1, true, false, true};
    }
    before.mixer.used = static_cast<int>(pcm.size());
    TimeAlternating(state, before, now, "clamping_us_per_s", "mixer_us_per_s");
    state.counters["rate"] = platform::kSampleRate;
    state.counters["limited"] = now.mixer.limiter().gain() < 1;
}
BENCHMARK(BM_MixerSecondOverClamping)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
