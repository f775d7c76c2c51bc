// Load-time cost of the game's sounds: every clip in content/sounds is synthesised when the game
// starts, so the whole set must stay well under a frame budget's worth of start-up (< 50 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/audio/Synth.h"

namespace {

using platform::Json;

// Parsed once: JSON reading is the content library's cost, not the synthesiser's.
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
            auto clip = platform::Synthesize(json, name);
            seconds += clip.seconds();
            benchmark::DoNotOptimize(clip.samples.data());
        }
    }
    state.counters["clips"] = static_cast<double>(Descriptions().size());
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_SynthesizeAllClips)->Unit(benchmark::kMillisecond);

void BM_SynthesizeClip(benchmark::State& state, const std::string& name) {
    const Json& json = Descriptions().at(name);
    for (auto _ : state) {
        auto clip = platform::Synthesize(json, name);
        benchmark::DoNotOptimize(clip.samples.data());
    }
}

// One entry per clip, so a slow description shows by name.
const bool kRegistered = [] {
    for (const auto& [name, json] : Descriptions())
        benchmark::RegisterBenchmark(("BM_SynthesizeClip/" + name).c_str(), BM_SynthesizeClip, name)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
