/*
 * Turns a JSON effect description into a checked ParticleEffect and runs it as short-lived
 * particles. Parsing rejects bad values up front, so the simulation divides by lifetimes and
 * indexes colours without checking them again. Play arms a cycle; Simulate, called from
 * ParticleSystem::Animate, first moves and removes old particles, then creates new ones through
 * Emit and Spawn. Cycle time, fractional particles and the emitter's last position carry over from
 * one step to the next.
 */
#include "platform/render/Particles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/anim/ContentReader.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace platform {

Color ParticleEffect::ColorAt(float t) const {
    // Must come first: with a single colour, size() - 2 below would wrap round to a huge index.
    if (colors.size() == 1) return colors.front();
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(colors.size() - 1);
    // The min keeps t = 1 on the last pair. With three colours, t = 0.75 gives x = 1.5, halfway
    // from colour 1 to colour 2; t = 1 gives x = 2, held to i = 1 with a blend of 1, the last
    // colour.
    const auto i = std::min(static_cast<std::size_t>(x), colors.size() - 2);
    return Color::Lerp(colors[i], colors[i + 1], x - static_cast<float>(i));
}

namespace {

// A number, or [min, max] with min <= max.
void Range(const JsonCursor& j, float& lo, float& hi) {
    if (j.IsNumber()) {
        lo = hi = j.Number();
        return;
    }
    j.ExpectArray();
    if (j.size() != 2) j.Fail("expected a number or [min, max]");
    lo = j.at(0).Number();
    hi = j.at(1).Number();
    if (hi < lo) j.Fail("[min, max] with max below min");
}

void ReadColors(ParticleEffect& e, const JsonCursor& j) {
    j.ExpectArray();
    if (j.size() == 0) j.Fail("needs at least one colour");
    // The default white must go, or it would stay as the first colour of the blend.
    e.colors.clear();
    for (std::size_t i = 0; i < j.size(); ++i) {
        Color c;
        if (auto err = slot_detail::LoadColor(c, j.at(i).json()); !err.empty()) j.at(i).Fail(err);
        e.colors.push_back(c);
    }
}

void ReadShape(ParticleEffect& e, const JsonCursor& j) {
    const auto s = j.String();
    if (s == "square")
        e.shape = ParticleShape::Square;
    else if (s == "circle")
        e.shape = ParticleShape::Circle;
    else
        j.Fail("\"" + s + "\" is not \"square\" or \"circle\"");
}

float NonNegative(const JsonCursor& j) {
    const float v = j.Number();
    if (v < 0) j.Fail("must not be negative");
    return v;
}

}  // namespace

std::shared_ptr<const ParticleEffect> ParseParticleEffect(const Json& json, const std::string& file,
                                                          const std::string& name) {
    const JsonCursor j(json, file);
    j.ExpectObject({"about", "rate", "burst", "lifetime", "speed", "direction", "spread", "gravity",
                    "colors", "size", "shape", "duration", "loop", "maxParticles"});
    auto e = std::make_shared<ParticleEffect>();
    e->name = name;
    if (j.Has("rate")) e->rate = NonNegative(j["rate"]);
    if (e->rate > kMaxParticles * 60.0f)
        j["rate"].Fail("at most " + std::to_string(kMaxParticles * 60) + " a second");
    if (j.Has("burst")) {
        e->burst = j["burst"].Int();
        if (e->burst < 0 || e->burst > kMaxParticles)
            j["burst"].Fail("must be from 0 to " + std::to_string(kMaxParticles));
    }
    if (j.Has("lifetime")) {
        Range(j["lifetime"], e->lifetimeMin, e->lifetimeMax);
        // Age divides by the lifetime. Range has already ensured max is not below min, so testing
        // the minimum covers both.
        if (e->lifetimeMin <= 0) j["lifetime"].Fail("a lifetime must be above 0");
    }
    if (j.Has("speed")) Range(j["speed"], e->speedMin, e->speedMax);
    e->direction = j.Number("direction", e->direction);
    if (j.Has("spread")) {
        e->spread = NonNegative(j["spread"]);
        if (e->spread > 360) j["spread"].Fail("at most 360 degrees");
    }
    e->gravity = j.Number("gravity", 0);
    if (j.Has("colors")) ReadColors(*e, j["colors"]);
    if (j.Has("size")) {
        const auto s = j["size"];
        if (s.IsNumber())
            e->sizeStart = e->sizeEnd = NonNegative(s);
        else {
            s.ExpectArray();
            if (s.size() != 2) s.Fail("expected a number or [start, end]");
            e->sizeStart = NonNegative(s.at(0));
            e->sizeEnd = NonNegative(s.at(1));
        }
    }
    if (j.Has("shape")) ReadShape(*e, j["shape"]);
    if (j.Has("duration")) e->duration = NonNegative(j["duration"]);
    e->loop = j.Bool("loop", false);
    // With no time in a cycle, Simulate would restart it, burst included, kMaxCyclesPerStep times
    // every frame. The check follows the reading of duration, so the default of 1 counts when the
    // key is absent.
    if (e->loop && e->duration <= 0) j["loop"].Fail("a looping effect needs a duration above 0");
    if (j.Has("maxParticles")) {
        e->maxParticles = j["maxParticles"].Int();
        if (e->maxParticles < 1 || e->maxParticles > kMaxParticles)
            j["maxParticles"].Fail("must be from 1 to " + std::to_string(kMaxParticles));
    }
    return e;
}

// The part.

namespace {
// A very short looping cycle in a long frame starts at most this many cycles (and bursts).
constexpr int kMaxCyclesPerStep = 64;
}  // namespace

void Particles::Describe(Fields& f) {
    f.ref("effect", effect_).value("playOnStart", playOnStart_);
    f.state("playing", playing_);
    f.op("Play", &Particles::Play).op("Stop", &Particles::Stop);
}

void Particles::Awake() {
    if (auto* sys = world().GetSystem<ParticleSystem>())
        sys->Add(*this);
    else
        world().log().Write("Particles on \"" + object().Path() + "\": no particle system");
}

void Particles::Start() {
    if (playOnStart_) Play();
}

void Particles::OnEnabledChanged(bool enabled) {
    if (!enabled) {
        Stop();
        // Before Start has run, Start itself makes the first Play, so enabling then must not play
        // as well.
        live_.clear();
    } else if (started() && playOnStart_) {
        Play();
    }
}

void Particles::Play() {
    // Returns before the seed is drawn, so a part without an effect takes nothing from the world's
    // random source.
    if (!effect_) return;
    random_.Seed(
        static_cast<std::uint64_t>(world().random().Range(0, std::numeric_limits<int>::max())));
    playing_ = true;
    burstDue_ = true;
    cycleTime_ = 0;
    owed_ = 0;
    // Forgets the old position, so an emitter moved while it was not simulated doesn't string its
    // first particles along the jump.
    hasLastPos_ = false;
}

void Particles::Stop() {
    playing_ = false;
    burstDue_ = false;
}

// Live particles go too, since Simulate would otherwise age them with the new effect's colours,
// sizes and gravity. The new effect doesn't emit until Play is called.
void Particles::SetEffect(Asset<ParticleEffect> e) {
    effect_ = std::move(e);
    Stop();
    live_.clear();
}

namespace {
// Sets the look from the life fraction: size 0.3 to 0.05 at half life gives 0.175.
void Age(const ParticleEffect& e, Particle& p) {
    const float t = p.age / p.lifetime;
    p.size = e.sizeStart + (e.sizeEnd - e.sizeStart) * t;
    p.color = e.ColorAt(t);
}
}  // namespace

Particle Particles::Spawn(const ParticleEffect& e, Vec2 at) {
    Particle p;
    p.shape = e.shape;
    // Lifetime, speed and angle are drawn in this order; changing it changes the look of an effect
    // for the same seed.
    p.lifetime = random_.Range(e.lifetimeMin, e.lifetimeMax);
    const float speed = random_.Range(e.speedMin, e.speedMax);
    // Half the cone lies on each side: direction 90 with spread 60 draws angles from 60 to 120.
    const float half = e.spread / 2;
    const float deg = e.direction + random_.Range(-half, half);
    const float rad = deg * std::numbers::pi_v<float> / 180.0f;
    p.velocity = {std::cos(rad) * speed, std::sin(rad) * speed};
    p.position = at;
    return p;
}

void Particles::Emit(const ParticleEffect& e, int count, Vec2 from, Vec2 to, float dt) {
    for (int k = 0; k < count; ++k) {
        // Particles over the limit are dropped, not postponed: Simulate has already taken them off
        // owed_.
        if (live_.size() >= static_cast<std::size_t>(e.maxParticles)) return;
        // Spread the frame's particles along the emitter's path and over the frame, so a
        // stream from a moving emitter is a line rather than clumps at each frame's position.
        const float f = (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
        Particle p = Spawn(e, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        // Each particle starts as old as the time left in the step after its birth: two in a 0.1 s
        // step have f = 0.25 and 0.75, so ages 0.075 and 0.025. The cap keeps age below lifetime,
        // so even a particle that lives less than one step stays in live_ until the next.
        p.age = std::min((1 - f) * dt, p.lifetime * 0.999f);
        p.velocity.y -= e.gravity * p.age;
        p.position.x += p.velocity.x * p.age;
        p.position.y += p.velocity.y * p.age;
        Age(e, p);
        live_.push_back(p);
    }
}

void Particles::Simulate(float dt) {
    const ParticleEffect* e = effect_.get();
    if (!e) return;
    for (Particle& p : live_) {
        p.age += dt;
        p.velocity.y -= e->gravity * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
    }
    // Runs before Age, so the life fraction stays below 1, and before emission, so the dead free
    // their places under maxParticles.
    std::erase_if(live_, [](const Particle& p) { return p.age >= p.lifetime; });
    for (Particle& p : live_) Age(*e, p);

    const Vec2 pos = object().position().xy();
    const Vec2 from = hasLastPos_ ? lastPos_ : pos;
    // Updated even while not playing, so the path for the next step covers just one step.
    lastPos_ = pos;
    hasLastPos_ = true;
    if (!playing_) return;
    if (burstDue_) {
        burstDue_ = false;
        // A zero dt and equal end points put the whole burst at the current position with age 0.
        Emit(*e, e->burst, pos, pos, 0);
    }
    // Emission over the part of the frame inside the cycle; a looping effect may start its
    // next cycle (and burst) within the frame.
    float left = dt;
    for (int cycles = 0; cycles < kMaxCyclesPerStep; ++cycles) {
        // Stops at the cycle's end: with duration 0.5, cycleTime_ 0.48 and 0.05 s to run, the step
        // is 0.02 and a looping effect spends the other 0.03 in its next cycle.
        const float step = std::min(left, e->duration - cycleTime_);
        // Keeps the average rate at any frame length: rate 30 with 0.016 s steps owes 0.48, 0.96,
        // then 1.44, which emits one particle and carries 0.44.
        owed_ += e->rate * step;
        const int n = static_cast<int>(owed_);
        owed_ -= static_cast<float>(n);
        Emit(*e, n, from, pos, step);
        cycleTime_ += step;
        left -= step;
        if (cycleTime_ < e->duration) break;
        if (!e->loop) {
            playing_ = false;
            break;
        }
        cycleTime_ = 0;
        Emit(*e, e->burst, pos, pos, 0);
        if (left <= 0) break;
    }
}

// The system.

void ParticleSystem::Add(Particles& p) {
    // Held as a Ref, so that Animate can recognise and drop a part that is gone.
    emitters_.push_back(MakeRef(&p));
}

void ParticleSystem::Animate(World& world) {
    std::erase_if(emitters_, [](const Ref<Particles>& r) { return !r; });
    const float dt = world.clock().DeltaTime();
    for (const auto& r : emitters_) {
        Particles* p = r.get();
        // A part skipped here stays in the list, so it needs no second Add to run again.
        if (p && p->enabled() && p->object().activeInHierarchy()) p->Simulate(dt);
    }
}

}  // namespace platform
