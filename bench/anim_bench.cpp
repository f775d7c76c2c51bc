// Per-frame cost of the Animate phase as the game loads it: animators playing 2-3 tracks each
// (scale with a back ease, position, a part colour through the field declaration) and emitting
// particle effects. Time per iteration is one whole World::Frame, in microseconds.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/Install.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/render/Particles.h"
#include "platform/render/ParticlesInstall.h"

namespace {

using namespace platform;

// Only the field the tracks write: the bench measures animation, not drawing parts.
class BenchSprite : public Component {
public:
    LD_COMPONENT(BenchSprite)
    std::string_view PartName() const override { return "sprite"; }
    Color color = Color::White();
    // The name given here and PartName together form the "sprite.color" that the Bob track
    // addresses.
    void Describe(Fields& f) override { f.value("color", color); }
};

const char* const kController = R"({
  "parameters": {"Fast": {"type": "bool"}},
  "entry": "Idle",
  "clips": {
    "Bob": {"length": 1, "loop": true, "tracks": [
      {"property": "localScale", "keys": [{"time": 0, "value": [0.8, 0.8], "ease": "back"},
                                          {"time": 0.5, "value": [1.1, 1.1], "ease": "easeInOut"},
                                          {"time": 1, "value": [0.8, 0.8]}]},
      {"property": "position", "keys": [{"time": 0, "value": [0, 0], "ease": "easeInOut"},
                                        {"time": 0.5, "value": [0, 0.3], "ease": "easeInOut"},
                                        {"time": 1, "value": [0, 0]}]},
      {"path": "Body", "property": "sprite.color",
       "keys": [{"time": 0, "value": "white"}, {"time": 0.5, "value": "#ffd23f"}, {"time": 1, "value": "white"}]}]},
    "Pulse": {"length": 0.25, "loop": true, "tracks": [
      {"property": "localScale", "keys": [{"time": 0, "value": [1, 1], "ease": "easeOut"},
                                          {"time": 0.25, "value": [1.2, 1.2]}]},
      {"path": "Body", "property": "sprite.alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.25, "value": 0.5}]}]}
  },
  "states": {"Idle": {"clip": "Bob"}, "Fast": {"clip": "Pulse"}},
  "transitions": [
    {"from": "Idle", "to": "Fast", "when": [{"param": "Fast", "is": true}], "duration": 0.1},
    {"from": "Fast", "to": "Idle", "when": [{"param": "Fast", "is": false}], "duration": 0.1}]})";

const char* const kEffect = R"({"rate": 120, "lifetime": [0.3, 0.6], "speed": [1, 3],
  "direction": 90, "spread": 120, "gravity": 6, "colors": ["white", "#ffd23f", "#ff6b3500"],
  "size": [0.3, 0.05], "shape": "circle", "duration": 1, "loop": true})";

// The world holds on to the registry, content and prefs it is built from, so they are declared
// before it and destroyed after it. The animator pointers do not own anything; the objects belong
// to the world.
struct Scene {
    Registry registry;
    Content content{LD_SOURCE_DIR "/content"};
    MemoryPrefs prefs;
    World world{registry, content, prefs};
    std::vector<Animator*> animators;

    Scene(int animatorCount, int effectCount) {
        // The component and both installs come before the controller is parsed against this
        // registry and before objects are made.
        registry.Add<BenchSprite>();
        InstallAnimation(registry, world);
        InstallParticles(registry, world);
        // A fixed seed gives each run the same random numbers, so runs can be compared.
        world.random().Seed(42);
        const Asset<AnimController> ctrl{
            "Bench",
            ParseAnimController(Json::parse(kController), "anims/Bench.json", "Bench", registry)};
        const Asset<ParticleEffect> fx{
            "Bench", ParseParticleEffect(Json::parse(kEffect), "particles/Bench.json", "Bench")};
        for (int i = 0; i < animatorCount; ++i) {
            Object& o = world.CreateObject("Animated" + std::to_string(i));
            world.CreateObject("Body", &o).Add<BenchSprite>();
            auto& a = o.Add<Animator>();
            a.SetController(ctrl);
            animators.push_back(&a);
        }
        for (int i = 0; i < effectCount; ++i) {
            Object& o = world.CreateObject("Emitter" + std::to_string(i));
            // Five emitters stand at x = -2, -1, 0, 1 and 2.
            o.SetLocalPosition({static_cast<float>(i) - 2, 0, 0});
            o.Add<Particles>().SetEffect(fx);
        }
        // 120 frames are 2 seconds, over three times the longest particle lifetime of 0.6. They
        // run in the constructor, so they are not timed.
        for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60.0);  // reach a steady particle count
    }
};

void BM_AnimateFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Incremented before the test, so the first switch comes at frame 30, where 30 / 30 = 1 is odd
    // and sets Fast; frame 60 clears it. With 30 animators, indices 0, 3 up to 27 switch, 10 in
    // all; with none, the loop does nothing.
    std::uint64_t frame = 0;
    for (auto _ : state) {
        // Every half second a third of the animators switch state, so transitions and their
        // pose snapshots are part of the load.
        if (++frame % 30 == 0)
            for (std::size_t i = 0; i < scene.animators.size(); i += 3)
                scene.animators[i]->SetBool("Fast", (frame / 30) % 2 == 1);
        scene.world.Frame(1.0 / 60.0);
    }
    // Counted after the timed loop, so it costs the figure nothing; it is the number alive after
    // the last frame.
    std::size_t live = 0;
    scene.world.ForEach<Particles>([&](Particles& p) { live += p.live().size(); });
    state.counters["liveParticles"] = static_cast<double>(live);
}

// The pairs follow ArgNames: both loads together, then animators alone, then effects alone, so a
// change in the first can be traced to one side.
BENCHMARK(BM_AnimateFrame)
    ->ArgNames({"animators", "effects"})
    ->Args({30, 5})
    ->Args({30, 0})
    ->Args({0, 5})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
