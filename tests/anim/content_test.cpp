#include <gtest/gtest.h>

#include <cmath>

#include "AnimTestWorld.h"

// The controllers and effects the game ships (content/), run against stand-in parts laid out as
// each controller's "about" describes.
namespace animtest {
namespace {

struct Shipped : AnimWorld {
    Object& Node(const std::string& name, Object* parent = nullptr) {
        Object& o = world.CreateObject(name, parent);
        o.Add<FakeSprite>();
        o.Add<FakeLabel>();
        o.Add<FakeImage>();
        return o;
    }
    Object& Tree(const std::vector<std::string>& children) {
        Object& root = Node("Root");
        root.Add<LoadLevelStub>();
        root.Add<DialogStub>();
        for (const auto& c : children) Node(c, &root);
        return root;
    }
    Animator& Play(Object& o, const std::string& controller) {
        auto& a = o.Add<Animator>();
        a.SetController({controller, content.Get<AnimController>(controller)});
        return a;
    }
    // Every property a shipped controller may touch, on the root and its children.
    static std::vector<float> Pose(const Object& root) {
        std::vector<float> p;
        auto add = [&](const Object& o) {
            for (Vec3 v : {o.localPosition(), o.localScale()}) p.insert(p.end(), {v.x, v.y, v.z});
            p.push_back(o.activeSelf());
            for (Color c :
                 {o.Get<FakeSprite>()->color, o.Get<FakeLabel>()->color, o.Get<FakeImage>()->color})
                p.insert(p.end(), {c.r, c.g, c.b, c.a});
        };
        add(root);
        for (const Object* c : root.children()) add(*c);
        return p;
    }
    // The length of a drives the loop, so both poses must come from the same tree with the same
    // children.
    static bool Same(const std::vector<float>& a, const std::vector<float>& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i] - b[i]) > 1e-4f) return false;
        return true;
    }
    // Steps `frames` frames; returns the time of the last frame that changed the pose (0: none).
    double Settle(const Object& root, int frames) {
        double last = 0;
        auto before = Pose(root);
        for (int i = 1; i <= frames; ++i) {
            Step();
            auto now = Pose(root);
            // Overwrites the time at each change, so a pause in mid-motion doesn't end the
            // measurement: changes at frames 5 and 20 give 20/64 = 0.3125 s.
            if (!Same(before, now)) last = i * kDt;
            before = std::move(now);
        }
        return last;
    }
};

TEST_F(Shipped, EveryControllerAndEffectLoads) {
    const auto anims = content.List<AnimController>();
    EXPECT_GE(anims.size(), 8u);
    for (const auto& n : anims) EXPECT_NO_THROW(content.Get<AnimController>(n)) << n;
    const auto effects = content.List<ParticleEffect>();
    EXPECT_GE(effects.size(), 2u);
    for (const auto& n : effects) EXPECT_NO_THROW(content.Get<ParticleEffect>(n)) << n;
}

struct PoseCase {
    const char* controller;
    const char* param;
    std::vector<std::string> children;
};

struct Controllers : Shipped, ::testing::WithParamInterface<PoseCase> {};

const std::vector<std::string> kPurchaseBanner = {"Dim", "Borde", "Placa", "Mensaje", "OkButton"};

// Setting the parameter animates the documented tree and settles within a snappy 0.35 s;
// clearing it comes back to the resting pose, just as quickly.
TEST_P(Controllers, ParameterAnimatesSnappilyAndClearingItReturnsToRest) {
    const auto& c = GetParam();
    Object& root = Tree(c.children);
    auto& a = Play(root, c.controller);
    Step();
    // Taken after one step, so that rest is the pose the entry state gives and not the one the
    // objects were created with.
    const auto rest = Pose(root);
    const std::string entry = a.stateName();

    a.SetBool(c.param, true);
    const double in = Settle(root, 128);
    EXPECT_GT(in, 0) << "the parameter moved nothing";
    // The slack covers frames spent switching state: 0.35 + 2/64 is 0.381, so a last change on
    // frame 24 (0.375) passes and one on frame 25 (0.391) fails.
    EXPECT_LE(in, 0.35 + 2 * kDt);

    a.SetBool(c.param, false);
    const double out = Settle(root, 128);
    EXPECT_LE(out, 0.35 + 2 * kDt);
    EXPECT_TRUE(Same(Pose(root), rest)) << "not back at rest in state " << a.stateName();
    EXPECT_EQ(a.faults(), 0) << "a track missed its target: see the log";
}

// Controller and parameter together name a test, as in CameraShake_Left, because some controllers
// have several rows and test names must be unique. A child that a track addresses has to be in the
// row, or the animator counts a fault.
INSTANTIATE_TEST_SUITE_P(
    Shipped, Controllers,
    ::testing::Values(PoseCase{"Banner", "Aparecer", {}},
                      PoseCase{"PauseMenu", "MenuOn", {"Dim", "Panel"}},
                      PoseCase{"DeathScreen", "Death", {"Dim", "Panel"}},
                      PoseCase{"Panel", "Open", {}}, PoseCase{"Background", "Burst", {"Flash"}},
                      PoseCase{"CameraShake", "Right", {}}, PoseCase{"CameraShake", "Left", {}},
                      PoseCase{"CameraShake", "Up", {}}, PoseCase{"Character", "Dash", {"Aura"}},
                      PoseCase{"PurchaseBanner", "Entrar", kPurchaseBanner},
                      PoseCase{"PurchaseBanner", "Entrando", kPurchaseBanner},
                      PoseCase{"SandboxDialog", "Open", {"Dim", "Panel"}}),
    [](const auto& info) { return std::string(info.param.controller) + "_" + info.param.param; });

// Members are initialised in the order written, so the tree stands before cover and loader are
// looked up in it, and the Animator joins last.
struct Transition : Shipped {
    Object& root = Tree({"Cover"});
    Object& cover = *root.FindChild("Cover");
    LoadLevelStub& loader = *root.Get<LoadLevelStub>();
    Animator& anim = Play(root, "ScreenTransition");
    float alpha() const { return cover.Get<FakeImage>()->color.a; }
};

TEST_F(Transition, OpensAtSceneStartByDefault) {
    Step();
    EXPECT_TRUE(cover.activeSelf());
    EXPECT_EQ(alpha(), 1);
    Step(2 + 23);  // into Opening, then 0.35 s
    EXPECT_FALSE(cover.activeSelf()) << "an open cover must not draw";
    EXPECT_EQ(alpha(), 0);
}

TEST_F(Transition, StaysClosedWhilePauseIsBelowHalf) {
    // Set before the first step, so the cover is held from the start and never begins to open.
    anim.SetFloat("Pause", 0);
    Step(64);
    EXPECT_TRUE(cover.activeSelf());
    EXPECT_EQ(alpha(), 1);
    anim.SetFloat("Pause", 0.49f);
    Step(8);
    EXPECT_EQ(alpha(), 1);
    // The threshold belongs to the open side: 0.49 still holds the cover, exactly 0.5 releases it.
    anim.SetFloat("Pause", 0.5f);
    Step(2 + 23);
    EXPECT_FALSE(cover.activeSelf());
}

TEST_F(Transition, ClosesInRealTimeAndLoadsTheNextLevelOnceCovered) {
    Step(32);
    ASSERT_FALSE(cover.activeSelf());
    world.clock().SetTimeScale(0);  // the pause menu's exit
    // -1 is not an alpha the cover can have, so it stands for a load that never happened. The
    // callback samples alpha at the moment of the call, not after the step.
    float alphaAtLoad = -1;
    loader.onLoad = [&] { alphaAtLoad = alpha(); };
    anim.SetBool("Transition", true);
    // 8 frames are 0.125 s, part-way through the fade, which moves although scaled time stands
    // still.
    Step(8);
    EXPECT_TRUE(cover.activeSelf());
    EXPECT_GT(alpha(), 0);
    EXPECT_LT(alpha(), 1);
    EXPECT_EQ(loader.loads, 0);
    Step(64);
    EXPECT_EQ(loader.loads, 1);
    EXPECT_EQ(alphaAtLoad, 1) << "the level loads only behind a full cover";
    Step(64);
    EXPECT_EQ(loader.loads, 1);
}

TEST_F(Transition, LeavingWhileHeldClosedLoadsAtOnce) {
    anim.SetFloat("Pause", 0);
    Step(4);
    anim.SetBool("Transition", true);
    Step(2);
    EXPECT_EQ(loader.loads, 1);
    EXPECT_EQ(alpha(), 1);
    Step(64);
    EXPECT_EQ(loader.loads, 1);
}

TEST_F(Shipped, BannerOvershootsAndShowsLongEnoughToReadAfterABriefTrigger) {
    Object& banner = Tree({});
    auto& a = Play(banner, "Banner");
    Step();
    EXPECT_EQ(banner.localScale().x, 0);
    a.SetBool("Aparecer", true);
    Step();
    // The parameter is up for a single frame, so the banner has to finish its entrance and hold
    // without it.
    a.SetBool("Aparecer", false);
    float peak = 0;
    for (int i = 0; i < 32; ++i) {
        Step();
        peak = std::max(peak, banner.localScale().x);
    }
    EXPECT_GT(peak, 1.02f) << "back easing pops past full size";
    EXPECT_FLOAT_EQ(banner.localScale().x, 1);
    EXPECT_FLOAT_EQ(banner.Get<FakeLabel>()->color.a, 1);
    Step(64);
    EXPECT_EQ(banner.localScale().x, 0);
    EXPECT_EQ(banner.Get<FakeLabel>()->color.a, 0);
}

}  // namespace
}  // namespace animtest
