// libFuzzer target for the content loader: the input is a content file. A scene ({"objects":
// ...}) is loaded and, when it is accepted, played for a second; anything else is tried as each
// kind of asset (animation controller, particle effect, sound, pixel art) and as a template,
// which an accepted one is cloned from and played. Bad content must be refused with a LoadError,
// and content that is accepted must play without a crash: every check a component needs is
// declared, and the loader enforces it. The seeds are the game's own scenes (every shipped scene
// among them), templates and assets, and the dictionary holds the references the scenes make, so
// a mutation often points a reference at another object of the scene.
// Run: tools/fuzz.sh content SECONDS
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameRegistry.h"
#include "frontend/MenuManager.h"
#include "platform/anim/AnimController.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/render/Particles.h"
#include "platform/render/PixelArt.h"

namespace {

platform::Engine& Game() {
    static platform::Engine engine([] {
        platform::EngineOptions o;
        o.contentDir = LD_CONTENT_DIR;
        o.registerGame = game::RegisterGameComponents;
        return o;
    }());
    return engine;
}

void Play(platform::Engine& e) {
    e.Step(60);
}

template <class T>
void TryAsset(platform::Content& c, const platform::Json& j) {
    try {
        c.Parse<T>(j, "Fuzz");
    } catch (const platform::LoadError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Engine& e = Game();
    platform::World& w = e.world();
    game::MenuManager::ResetClassState();
    platform::Json j;
    try {
        j = platform::ParseJson(std::string(reinterpret_cast<const char*>(data), size),
                                "fuzz.json");
    } catch (const platform::LoadError&) {
        return 0;
    }
    try {
        if (j.is_object() && j.contains("objects")) {
            w.LoadSceneNow("Fuzz", j, "scenes/Fuzz.json");
            Play(e);
        } else {
            TryAsset<platform::AnimController>(e.content(), j);
            TryAsset<platform::ParticleEffect>(e.content(), j);
            TryAsset<platform::AudioClip>(e.content(), j);
            TryAsset<platform::PixelArt>(e.content(), j);
            const auto t = e.content().Parse<platform::TemplateAsset>(j, "Fuzz");
            w.LoadSceneNow("Empty", platform::Json::parse(R"({"objects": []})"), "Empty.json");
            w.Instantiate(*t);
            Play(e);
        }
    } catch (const platform::LoadError&) {
    }
    return 0;
}
