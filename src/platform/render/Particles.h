#pragma once
// Particle effects: a content kind (content/particles/NAME.json) and the "particles" part that
// emits and simulates them in world space, so a moving emitter leaves a trail behind it.
//
//   {"rate": 30, "burst": 12, "lifetime": [0.3, 0.6], "speed": [2, 5], "direction": 90,
//    "spread": 60, "gravity": 6, "colors": ["#ffe066", "#ff8c1a", "#ff8c1a00"],
//    "size": [0.3, 0.05], "shape": "circle", "duration": 0.5, "loop": false, "maxParticles": 200}
//
// rate: particles per second while emitting; burst: particles at once at the start of each
// cycle; lifetime, speed: [min, max] (or one number); direction: degrees, 0 = +x, 90 = up;
// spread: the width of the cone around it in degrees (360 = all round); gravity: world units
// per second squared, pulling down (negative lifts); colors: over the life, evenly spaced;
// size: world units at birth and at death (or one number); duration: seconds of one emission
// cycle; loop: cycles repeat until Stop. Every key but the numbers' defaults may be left out.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Content.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/System.h"

namespace platform {

using Json = nlohmann::ordered_json;

enum class ParticleShape : std::uint8_t { Square, Circle };

// The most particles one effect keeps alive, or bursts at once.
inline constexpr int kMaxParticles = 10000;

struct ParticleEffect {
    static constexpr const char* kKind = "particles";
    std::string name;
    float rate = 0;
    int burst = 0;
    float lifetimeMin = 1, lifetimeMax = 1;
    float speedMin = 1, speedMax = 1;
    float direction = 90;
    float spread = 0;
    float gravity = 0;
    std::vector<Color> colors{Color::White()};
    float sizeStart = 0.2f, sizeEnd = 0.2f;
    ParticleShape shape = ParticleShape::Square;
    float duration = 1;
    bool loop = false;
    int maxParticles = 500;

    // The colour at life fraction t in [0, 1].
    Color ColorAt(float t) const;
};

// Throws LoadError naming `file` and the JSON path of the fault.
std::shared_ptr<const ParticleEffect> ParseParticleEffect(const Json& json, const std::string& file,
                                                          const std::string& name);

// One live particle, as the draw pass reads it: a `shape` of `size` world units across centred
// on `position`, in `color`.
struct Particle {
    Vec2 position;
    float size = 0;
    Color color;
    ParticleShape shape = ParticleShape::Square;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
};

class Particles : public Component {
public:
    LD_COMPONENT(Particles)
    std::string_view PartName() const override { return "particles"; }
    void Describe(Fields& f) override;
    void Awake() override;
    void Start() override;
    // Disabling clears the effect: no frozen particles are left hanging in the air.
    void OnEnabledChanged(bool enabled) override;

    // Starts emitting from the start of a cycle (burst first); live particles carry on.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Emitting (a cycle is running).
    bool playing() const { return playing_; }
    const std::vector<Particle>& live() const { return live_; }

    void SetEffect(Asset<ParticleEffect> e);
    const Asset<ParticleEffect>& effect() const { return effect_; }

    // One step of dt seconds; the particle system calls it every frame.
    void Simulate(float dt);

private:
    void Emit(const ParticleEffect& e, int count, Vec2 from, Vec2 to, float dt);
    Particle Spawn(const ParticleEffect& e, Vec2 at);

    Asset<ParticleEffect> effect_;
    bool playOnStart_ = true;
    bool playing_ = false;
    bool burstDue_ = false;
    float cycleTime_ = 0;
    float owed_ = 0;  // fractional particles carried to the next frame
    Vec2 lastPos_;
    bool hasLastPos_ = false;
    // Seeded from the world's random source at each Play: the effect stays reproducible with
    // the world's seed, while its particle count never shifts the game's own random draws.
    Random random_;
    std::vector<Particle> live_;
};

// Simulates every enabled Particles part on an active object in the Animate phase, in the order
// they joined the world, in scaled time (a paused game freezes its sparks).
class ParticleSystem : public System {
public:
    void Animate(World& world) override;
    void Add(Particles& p);

private:
    std::vector<Ref<Particles>> emitters_;
};

}  // namespace platform
