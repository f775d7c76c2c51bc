/*
 * Runs particle effects written as inline JSON and checks the live particles after a known number
 * of frames. Effect parses a description, Emitter puts it on a new object and starts it, and Step
 * advances the world by 1/64 s, so expected counts and positions can be worked out from rates and
 * lifetimes. The last suite feeds the parser faulty descriptions and looks for the key in the
 * refusal.
 */
#include <gtest/gtest.h>

#include "AnimTestWorld.h"

namespace animtest {
namespace {

struct SparkWorld : TestWorld {
    Asset<ParticleEffect> Effect(const std::string& json) {
        // No file is read here; the path is passed so that error messages can name it, which
        // BadEffects checks.
        return {"Test", ParseParticleEffect(Json::parse(json), "particles/Test.json", "Test")};
    }
    Particles& Emitter(const std::string& json, bool play = true, Vec3 at = {}) {
        Object& o = world.CreateObject("Emitter");
        // The position is set before Play, so the first particles start there and not at the
        // origin.
        o.SetLocalPosition(at);
        auto& p = o.Add<Particles>();
        p.SetEffect(Effect(json));
        if (play) p.Play();
        return p;
    }
};

// SparkWorld stays apart from the test class so that a test can build further worlds of its own,
// as the seed test does.
struct Sparks : ::testing::Test, SparkWorld {};

const char* const kFountain = R"({"rate": 100, "burst": 5, "lifetime": [0.2, 0.6], "speed": [1, 3],
    "direction": 90, "spread": 90, "gravity": 4, "colors": ["white", "#ff000000"],
    "size": [0.4, 0], "duration": 1, "loop": true})";

TEST_F(Sparks, SameSeedSameParticlesOtherSeedOthers) {
    auto run = [](std::uint64_t seed) {
        SparkWorld w;
        // Seeded before the emitter exists, so its draws all follow from the given seed. The 40
        // frames are 0.625 s, past the longest lifetime of 0.6, so deaths are compared as well as
        // births.
        w.world.random().Seed(seed);
        auto& p = w.Emitter(kFountain);
        w.Step(40);
        return p.live();
    };
    const auto a = run(7), b = run(7), c = run(8);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position) << i;
        EXPECT_EQ(a[i].color, b[i].color) << i;
        EXPECT_EQ(a[i].size, b[i].size) << i;
    }
    // Different sizes settle it at once; otherwise the sizes are equal and c can be indexed up to
    // a.size().
    bool differs = a.size() != c.size();
    for (std::size_t i = 0; !differs && i < a.size(); ++i)
        differs = !(a[i].position == c[i].position);
    EXPECT_TRUE(differs);
}

TEST_F(Sparks, BurstEmitsItsCountOnceAndEndsTheCycle) {
    auto& p = Emitter(R"({"burst": 12, "duration": 0, "lifetime": 1})");
    Step();
    EXPECT_EQ(p.live().size(), 12u);
    EXPECT_FALSE(p.playing()) << "a burst-only effect is done emitting";
    Step(10);
    EXPECT_EQ(p.live().size(), 12u);
}

TEST_F(Sparks, RateEmitsEvenlyAndAFrameSpreadsItsParticlesAlongTheEmittersPath) {
    auto& p = Emitter(R"({"rate": 64, "lifetime": 10, "speed": 0, "duration": 2})");
    Step(32);
    EXPECT_EQ(p.live().size(), 32u) << "64 per second at 64 frames per second";
    // A fast emitter: four particles a frame land between its last and its new position.
    auto& q = Emitter(R"({"rate": 256, "lifetime": 10, "speed": 0, "duration": 2})");
    Step();
    const std::size_t before = q.live().size();
    // 256 per second makes 4 per frame. Over a move from 0 to 4 each particle takes the middle of
    // its quarter: x is 0.5, 1.5, 2.5 and 3.5.
    q.object().SetLocalPosition({4, 0, 0});
    Step();
    ASSERT_EQ(q.live().size(), before + 4);
    for (std::size_t i = before; i < q.live().size(); ++i)
        EXPECT_FLOAT_EQ(q.live()[i].position.x, 0.5f + static_cast<float>(i - before));
}

TEST_F(Sparks, StopLetsLiveParticlesDieOut) {
    auto& p = Emitter(R"({"rate": 100, "lifetime": [0.25, 0.5], "duration": 1, "loop": true})");
    Step(16);
    const std::size_t alive = p.live().size();
    ASSERT_GT(alive, 10u);
    p.Stop();
    EXPECT_FALSE(p.playing());
    Step();
    EXPECT_LE(p.live().size(), alive);
    EXPECT_GT(p.live().size(), 0u) << "stopping does not kill live particles";
    Step(32);  // past the longest lifetime
    EXPECT_TRUE(p.live().empty());
}

TEST_F(Sparks, ParticlesLiveInWorldSpaceAndChangeOverTheirLife) {
    auto& p = Emitter(R"({"burst": 1, "duration": 0, "lifetime": 1, "speed": 2, "direction": 0,
        "colors": ["white", "black"], "size": [1, 0], "shape": "circle"})",
                      true, {3, 1, 0});
    // The particle appears at age 0 on this step. After 32 more it is 0.5 s into a life of 1 s: x
    // is 3 + 2 * 0.5 = 4, size is half-way from 1 to 0, and white to black gives a grey of 0.5.
    Step();
    p.object().SetLocalPosition({-50, 0, 0});  // moving the emitter leaves the particle be
    Step(32);
    ASSERT_EQ(p.live().size(), 1u);
    const Particle& q = p.live()[0];
    EXPECT_FLOAT_EQ(q.position.x, 3 + 2 * 0.5f);
    EXPECT_FLOAT_EQ(q.position.y, 1);
    EXPECT_FLOAT_EQ(q.size, 0.5f);
    EXPECT_EQ(q.color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(q.shape, ParticleShape::Circle);
}

TEST_F(Sparks, GravityPullsDownAndTimeScaleZeroFreezes) {
    auto& p = Emitter(R"({"burst": 1, "duration": 0, "lifetime": 5, "speed": 0, "gravity": 8})");
    Step(16);
    const float y = p.live()[0].position.y;
    EXPECT_LT(y, 0);
    world.clock().SetTimeScale(0);
    Step(16);
    EXPECT_EQ(p.live()[0].position.y, y);
}

TEST_F(Sparks, PlayOnStartAndDisabling) {
    Object& o = world.CreateObject("E");
    auto& p = o.Add<Particles>();
    // Play isn't called, unlike in Emitter, so the start has to come from the component itself.
    p.SetEffect(Effect(R"({"burst": 3, "duration": 0})"));
    Step();
    EXPECT_EQ(p.live().size(), 3u) << "plays on start by default";
    p.SetEnabled(false);
    EXPECT_TRUE(p.live().empty()) << "a disabled effect leaves nothing hanging";
    Step();
    EXPECT_TRUE(p.live().empty());
}

TEST_F(Sparks, MaxParticlesCapsTheEffect) {
    // Without the cap, 10 frames at 1000 per second would emit about 156, and a lifetime of 10 s
    // lets none die in that time.
    auto& p = Emitter(R"({"rate": 1000, "lifetime": 10, "duration": 1, "maxParticles": 20})");
    Step(10);
    EXPECT_EQ(p.live().size(), 20u);
}

struct BadEffect {
    const char* name;
    const char* json;
    const char* where;
};

struct BadEffects : Sparks, ::testing::WithParamInterface<BadEffect> {};

TEST_P(BadEffects, AreRefusedNamingTheFileAndTheKey) {
    try {
        Effect(GetParam().json);
        FAIL() << "accepted";
    } catch (const LoadError& e) {
        EXPECT_NE(
            std::string(e.what()).find(std::string("particles/Test.json: ") + GetParam().where),
            std::string::npos)
            << e.what();
    }
}

// Each row breaks one rule. A bad colour is blamed by its index from 0, so the second one is
// colors[1], while a reversed range is reported on its key as a whole.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadEffects,
    ::testing::Values(
        BadEffect{"ZeroLifetime", R"({"lifetime": 0})", "lifetime: a lifetime must be above 0"},
        BadEffect{"MaxBelowMin", R"({"speed": [3, 1]})", "speed: [min, max] with max below min"},
        BadEffect{"WideSpread", R"({"spread": 400})", "spread: at most 360 degrees"},
        BadEffect{"UnknownShape", R"({"shape": "star"})",
                  "shape: \"star\" is not \"square\" or \"circle\""},
        BadEffect{"BadColour", R"({"colors": ["white", "mauve"]})",
                  "colors[1]: \"mauve\" is not a colour"},
        BadEffect{"NoColours", R"({"colors": []})", "colors: needs at least one colour"},
        BadEffect{"LoopWithoutDuration", R"({"loop": true, "duration": 0})",
                  "loop: a looping effect needs a duration"},
        BadEffect{"FractionalBurst", R"({"burst": 2.5})", "burst: expected a whole number"},
        BadEffect{"MisspeltKey", R"({"rat": 10})", "rat: unknown key"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace animtest
