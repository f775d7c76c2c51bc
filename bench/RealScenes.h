#pragma once
// The game's real scenes, as the figures in docs/benchmarks.md measure them: every scene in
// content/scenes, loaded headless by the real engine with the game's components, a returning
// player's progress (every level open, the tutorial seen) and a fixed seed, so each run of a
// benchmark plays exactly the same frames.
//
// A level ("Nivel N") is played with the character's collider off, so it never dies, while it
// dashes left and right as a player does, for kLevelSeconds: every stage and every row spawn
// of the level passes through the frames measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Spread.h"
#include "app/GameRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderPass.h"

namespace realbench {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int kFps = 60;
inline constexpr double kLevelSeconds = 75;
// How long a screen runs before its frame is taken: its entry animations have settled.
inline constexpr double kScreenSeconds = 2.5;

inline std::filesystem::path ContentDir() {
    return LD_SOURCE_DIR "/content";
}

// Every scene in content/scenes, levels first ("Nivel 1" ...), then the screens by name.
inline std::vector<std::string> AllScenes() {
    std::vector<std::string> levels, screens;
    for (const auto& e : std::filesystem::directory_iterator(ContentDir() / "scenes")) {
        if (e.path().extension() != ".json") continue;
        const std::string name = e.path().stem().string();
        (name.rfind("Nivel ", 0) == 0 ? levels : screens).push_back(name);
    }
    std::sort(levels.begin(), levels.end());
    std::sort(screens.begin(), screens.end());
    levels.insert(levels.end(), screens.begin(), screens.end());
    return levels;
}

inline bool IsLevel(std::string_view scene) {
    return scene.rfind("Nivel ", 0) == 0;
}

inline platform::EngineOptions Options(std::uint64_t seed = 7) {
    platform::EngineOptions o;
    o.contentDir = ContentDir();
    o.seed = seed;
    o.frameTime = kFrame;
    o.headless = true;
    o.registerGame = game::RegisterGameComponents;
    return o;
}

// A returning player: every level open, the tutorial seen, full volumes, English.
inline void ReturningPlayer(platform::PrefStore& prefs) {
    for (int level = 1; level <= 4; ++level)
        prefs.SetInt("Lvl" + std::to_string(level) + "Unlocked", 1);
    prefs.SetInt("Tutorial", 1);
    prefs.SetInt("Language", 0);
    prefs.SetFloat("MusicVolume", 1);
    prefs.SetFloat("SfxVolume", 1);
}

// The one component of that class in the scene, or nullptr.
inline platform::Component* FindComponent(platform::World& world, std::string_view type) {
    for (const auto& o : world.objects())
        if (platform::Component* c = o->GetByType(type)) return c;
    return nullptr;
}

inline void Call(platform::World& world, std::string_view type, std::string_view op) {
    if (platform::Component* c = FindComponent(world, type)) platform::CallOperation(*c, op, {});
}

// A scene being played: loaded, started, and stepped frame by frame as a player would.
class Play {
public:
    explicit Play(const std::string& scene, std::uint64_t seed = 7)
        : engine_(Options(seed)), scene_(scene), level_(IsLevel(scene)) {
        ReturningPlayer(engine_.prefs());
        world().LoadSceneNow(scene);
        Frame();
        if (level_) Untouchable(true);
    }

    platform::World& world() { return engine_.world(); }
    platform::Engine& engine() { return engine_; }
    bool level() const { return level_; }
    const std::string& scene() const { return scene_; }
    int frame() const { return frame_; }

    // One 60 Hz frame; in a level the character dashes out and back once a second (right on
    // even seconds, left on odd ones), as thumbs do.
    void Frame() {
        if (level_) Thumbs();
        world().Frame(kFrame);
        ++frame_;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // The character's collider, off so rows pass through it, or on again to let it die.
    void Untouchable(bool off) {
        if (platform::Component* pj = FindComponent(world(), "PersonajeController"))
            if (platform::Component* c = pj->object().GetPart("collider")) c->SetEnabled(!off);
    }

private:
    void Thumbs() {
        const int inSecond = frame_ % kFps;
        const bool right = (frame_ / kFps) % 2 == 0;
        if (inSecond == 10)
            Call(world(), "PersonajeController", right ? "RightButton" : "LeftButton");
        if (inSecond == 30)
            Call(world(), "PersonajeController", right ? "SoltarDerecha" : "SoltarIzquierda");
    }

    platform::Engine engine_;
    std::string scene_;
    bool level_;
    int frame_ = 0;
};

// The moments of a level the drawing figures take besides its play: the death screen (the
// character let die after 3 s; it meets a row within the next 15) and the pause menu (paused at
// 10 s, its entry animation over 2 s later).
enum class Moment { Screen, Heaviest, Death, Pause };

inline void PlayTo(Play& play, Moment m) {
    if (m == Moment::Death) {
        play.Frames(kFps * 3);
        play.Untouchable(false);  // the next row it meets ends the run
        play.Frames(kFps * 15);
    } else if (m == Moment::Pause) {
        play.Frames(kFps * 10);
        Call(play.world(), "LevelManager", "PauseSystem");
        play.Frames(kFps * 2);
    }
}

// The frame of a level's run with the most to draw (draw commands, sampled every half second;
// the first of equals): chosen by what the frame holds, so every run takes the same one.
inline int HeaviestFrame(const std::string& scene) {
    Play play(scene);
    platform::DrawList list;
    int best = 0;
    std::size_t most = 0;
    const int frames = int(kLevelSeconds * kFps);
    for (int f = 1; f < frames; ++f) {
        play.Frame();
        if (f % 30 != 0) continue;
        platform::BuildDrawList(play.world(), list);
        if (list.size() > most) most = list.size(), best = play.frame();
    }
    return best;
}

// Registers one benchmark a level, named prefix/<scene>, run once per repetition.
template <class Fn>
int RegisterPerLevel(const std::string& prefix, Fn fn) {
    for (const std::string& scene : AllScenes())
        if (IsLevel(scene))
            benchmark::RegisterBenchmark((prefix + "/" + scene).c_str(), fn, scene)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->Apply(WithSpread);
    return 0;
}

}  // namespace realbench
