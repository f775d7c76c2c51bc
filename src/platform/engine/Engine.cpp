#include "platform/engine/Engine.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Install.h"

namespace platform {

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      content_(options_.contentDir),
      ownPrefs_(options_.prefs ? nullptr : std::make_unique<MemoryPrefs>()),
      prefs_(options_.prefs ? options_.prefs : ownPrefs_.get()),
      world_(std::make_unique<World>(registry_, content_, *prefs_)) {
    world_->random().Seed(options_.seed);
    // Engine parts first: game components build on them and must not take their names.
    InstallPlatform(registry_, *world_, options_);
    if (options_.registerGame) options_.registerGame(registry_);
    contactCount_ = ContactCounter(*world_);
}

// The world goes first: its components may still use the store and content while they end.
Engine::~Engine() {
    world_.reset();
}

void Engine::SetPrefs(PrefStore& p) {
    prefs_ = &p;
    world_->SetPrefs(p);
}

void Engine::Step(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) world_->Frame(options_.frameTime);
}

std::int64_t Engine::FramesFor(double seconds, double frameTime) {
    if (!(seconds > 0) || !(frameTime > 0)) return 0;
    // A hair below the exact ratio still counts as that many frames: 0.5 s of 1/60 s frames is
    // 30 frames, not 31 because 1/60 is not exact.
    const double frames = std::ceil(seconds / frameTime - 1e-9);
    // Compared before the conversion, which past the integer's range is undefined.
    if (!(frames < static_cast<double>(kMaxFrames))) return kMaxFrames;
    return static_cast<std::int64_t>(frames);
}

std::int64_t Engine::RunSeconds(double seconds) {
    const std::int64_t frames = FramesFor(seconds, options_.frameTime);
    Step(frames);
    return frames;
}

std::string Engine::FirstScene() const {
    const auto file = content_.root() / "game.json";
    const Json game = content_.ReadJson(file);
    if (!game.is_object() || !game.contains("firstScene") || !game["firstScene"].is_string())
        throw LoadError(content_.Display(file) + ": needs a \"firstScene\" text");
    return game["firstScene"].get<std::string>();
}

void Engine::Launch() {
    world_->LoadSceneNow(FirstScene());
}

}  // namespace platform
