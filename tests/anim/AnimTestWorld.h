#pragma once
// A headless world with animation and particles installed, stand-ins for the drawing parts
// (only the fields the tracks write) and a fixed frame of 1/64 s, a binary fraction, so that
// clip times land exactly on key times.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/Install.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/render/Particles.h"
#include "platform/render/ParticlesInstall.h"

namespace animtest {

using namespace platform;

constexpr double kDt = 1.0 / 64.0;

class FakeSprite : public Component {
public:
    LD_COMPONENT(FakeSprite)
    std::string_view PartName() const override { return "sprite"; }
    Color color = Color::White();
    bool visible = true;
    int order = 0;
    Vec2 size{1, 1};
    ObjectHandle follow;
    void Describe(Fields& f) override {
        f.value("color", color).value("visible", visible).value("order", order);
        f.value("size", size).ref("follow", follow);
    }
};

class FakeLabel : public Component {
public:
    LD_COMPONENT(FakeLabel)
    std::string_view PartName() const override { return "label"; }
    Color color = Color::White();
    float fontSize = 64;
    std::string text;
    void Describe(Fields& f) override {
        f.value("color", color).value("fontSize", fontSize).value("text", text);
    }
};

class FakeImage : public Component {
public:
    LD_COMPONENT(FakeImage)
    std::string_view PartName() const override { return "image"; }
    Color color = Color::White();
    void Describe(Fields& f) override { f.value("color", color); }
};

// Stands in for the game's level loader, which screen transitions call when they cover.
class LoadLevelStub : public Component {
public:
    LD_COMPONENT(LoadLevel)
    int loads = 0;
    std::function<void()> onLoad;  // to look at the scene at the moment of the call
    void LoadNewLevel() {
        ++loads;
        if (onLoad) onLoad();
    }
    void Describe(Fields& f) override { f.op("LoadNewLevel", &LoadLevelStub::LoadNewLevel); }
};

// Stands in for the sandbox store's purchase dialogue, which its closing animation calls.
class DialogStub : public Component {
public:
    LD_COMPONENT(SandboxPurchaseDialog)
    int closed = 0;
    void Closed() { ++closed; }
    void Describe(Fields& f) override { f.op("Closed", &DialogStub::Closed); }
};

struct TestWorld {
    Registry registry;
    Content content;
    MemoryPrefs prefs;
    World world;

    explicit TestWorld(std::string root = LD_SOURCE_DIR "/content")
        : content(std::move(root)), world(registry, content, prefs) {
        registry.Add<FakeSprite>();
        registry.Add<FakeLabel>();
        registry.Add<FakeImage>();
        registry.Add<LoadLevelStub>();
        registry.Add<DialogStub>();
        InstallAnimation(registry, world);
        InstallParticles(registry, world);
    }

    Asset<AnimController> Controller(const std::string& json) {
        return {"Test",
                ParseAnimController(Json::parse(json), "anims/Test.json", "Test", registry)};
    }
    Animator& Animate(Object& o, const std::string& json) {
        auto& a = o.Add<Animator>();
        a.SetController(Controller(json));
        return a;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(kDt);
    }
    int LogCount(const std::string& part) {
        int n = 0;
        for (const auto& l : world.log().lines()) n += l.find(part) != std::string::npos;
        return n;
    }
};

struct AnimWorld : ::testing::Test, TestWorld {
    AnimWorld() = default;
    explicit AnimWorld(std::string root) : TestWorld(std::move(root)) {}
};

}  // namespace animtest
