// Real frames of every scene in content/scenes, drawn by the engine and by a bare SDL2 replay of
// the very calls the engine made for that frame, on SDL's software renderer.
//
// For each scene a frame is taken (bench/RealScenes.h plays it): a screen after its entry
// animations; a level at its heaviest moment (the frame, sampled every half second of a
// 75-second run, with the most draw commands); a level's death screen; its pause menu. The
// engine's drawing of that frame (render pass, then the SDL renderer) is recorded call by call
// (bench/FrameRecorder.h) into frames/<scene> <state>.calls, which bench/extra/bare_replay
// also plays on its own.
//
//   BM_EngineOverBare/<frame>  540 x 960: engine and replay alternate, each going first on
//                              every other iteration; counters give both means and the ratio
//                              (goal: at most 1.03), how many pixels of the two pictures
//                              differ (0: the replay is the same frame), and the frame's
//                              overdraw (pixels written / screen pixels, from the recorded
//                              calls; goal: at most 2.5)
//   BM_Engine1080/<frame>      the engine's frame alone at 1080 x 1920 (goal: at most 8 ms)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "Alternate.h"
#include "FrameRecorder.h"
#include "RealScenes.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderPass.h"
#include "platform/sdl/OffscreenRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;

using realbench::Moment;

struct Shot {
    std::string scene;
    Moment moment;
    int frames;  // how many frames the scene runs before the shot
    std::string Name() const {
        switch (moment) {
            case Moment::Screen:
                return scene;
            case Moment::Heaviest:
                return scene + " heaviest";
            case Moment::Death:
                return scene + " death";
            case Moment::Pause:
                return scene + " pause";
        }
        return scene;
    }
};

double DrawMs(platform::OffscreenRenderer& out, platform::World& world, platform::DrawList& list) {
    const auto t0 = Clock::now();
    platform::BuildDrawList(world, list);
    out.Render(list);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The scene played up to its shot.
std::unique_ptr<realbench::Play> PlayTo(const Shot& s) {
    auto play = std::make_unique<realbench::Play>(s.scene);
    if (s.moment == Moment::Screen || s.moment == Moment::Heaviest)
        play->Frames(s.frames - play->frame());
    realbench::PlayTo(*play, s.moment);
    return play;
}

void BM_EngineOverBare(benchmark::State& state, Shot shot) {
    auto play = PlayTo(shot);
    platform::OffscreenRenderer out(540, 960);
    // What the engine draws into the surface itself is written down as such: the bare replay
    // does the same, with the same loops.
    recorder::RecordDirect(out.renderer());
    platform::DrawList list;
    // Texts and art are made in the first frame, discs and the rest of the text atlas after
    // the second: the frame recorded is the third, a steady one.
    for (int i = 0; i < 2; ++i) DrawMs(out, play->world(), list);
    recorder::Begin(540, 960);
    DrawMs(out, play->world(), list);
    const calllog::Recording rec = recorder::End();
    std::filesystem::create_directories("frames");
    calllog::Save(rec, "frames/" + shot.Name() + ".calls");

    // The replay draws with the engine's own renderer into the engine's own surface, from the
    // engine's own textures: the two frames differ in the engine's work alone, not in where
    // their memory happens to lie (a surface in huge pages or not, textures that share cache
    // sets), which on a busy machine moved the ratio by a tenth from run to run.
    calllog::Replay bare(rec, out.native(), recorder::Unwrapped(), out.surface(),
                         recorder::Textures());
    // Each picture drawn over a surface filled with something neither draws, so a pixel either
    // leaves alone is a difference too.
    const auto picture = [&](auto draw) {
        SDL_FillRect(out.surface(), nullptr, 0x12345678u);
        draw();
        return out.ReadPixels();
    };
    const platform::RgbaImage bareImage = picture([&] { bare.Frame(); });
    const platform::RgbaImage engineImage = picture([&] { DrawMs(out, play->world(), list); });
    long differ = 0;
    for (std::size_t i = 0; i < bareImage.pixels.size(); i += 4)
        differ +=
            !std::equal(&bareImage.pixels[i], &bareImage.pixels[i] + 4, &engineImage.pixels[i]);
    state.counters["pixels_differ"] = double(differ);

    struct EngineFrame {
        realbench::Play& play;
        platform::OffscreenRenderer& out;
        platform::DrawList& list;
        void Frame() {
            platform::BuildDrawList(play.world(), list);
            out.Render(list);
        }
    } engine{*play, out, list};
    TimeAlternating(state, bare, engine);
    state.counters["calls"] = double(rec.calls.size());
    state.counters["overdraw"] = calllog::Overdraw(rec);
    state.counters["frame"] = double(play->frame());
}

void BM_Engine1080(benchmark::State& state, Shot shot) {
    auto play = PlayTo(shot);
    platform::OffscreenRenderer out(1080, 1920);
    platform::DrawList list;
    DrawMs(out, play->world(), list);
    for (auto _ : state) {
        platform::BuildDrawList(play->world(), list);
        out.Render(list);
    }
    state.counters["commands"] = double(list.size());
}

std::vector<Shot> Shots() {
    std::vector<Shot> shots;
    for (const std::string& scene : realbench::AllScenes()) {
        if (!realbench::IsLevel(scene)) {
            shots.push_back(
                {scene, Moment::Screen, int(realbench::kScreenSeconds * realbench::kFps)});
            continue;
        }
        shots.push_back({scene, Moment::Heaviest, realbench::HeaviestFrame(scene)});
        shots.push_back({scene, Moment::Death, 0});
        shots.push_back({scene, Moment::Pause, 0});
    }
    return shots;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const Shot& s : Shots()) {
        benchmark::RegisterBenchmark(("BM_EngineOverBare/" + s.Name()).c_str(), BM_EngineOverBare,
                                     s)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(1.0)
            ->Apply(WithSpread);
        benchmark::RegisterBenchmark(("BM_Engine1080/" + s.Name()).c_str(), BM_Engine1080, s)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0)
            ->Apply(WithSpread);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
