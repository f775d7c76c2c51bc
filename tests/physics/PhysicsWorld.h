#pragma once
// A headless world with the collision parts, and small components that record what they hear.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Describe.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionSystem.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/prefs/MemoryPrefs.h"

namespace physics_test {

using namespace platform;
using Log = std::vector<std::string>;

// Writes "<label> contact|enter|leave <other's name>" for each notice, then runs onNotice.
class Recorder : public Component {
public:
    LD_COMPONENT(Recorder)
    std::string label;
    Log* log = nullptr;
    std::function<void(const std::string& kind, Object& other)> onNotice;

    void Describe(Fields& f) override { f.value("label", label); }
    void OnContactBegin(Object& other) override { Note("contact", other); }
    void OnOverlapBegin(Object& other) override { Note("enter", other); }
    void OnOverlapEnd(Object& other) override { Note("leave", other); }

private:
    void Note(const std::string& kind, Object& other) {
        EXPECT_TRUE(started()) << label << " heard " << kind << " before its Start";
        if (log)
            log->push_back((label.empty() ? object().name() : label) + " " + kind + " " +
                           other.name());
        if (onNotice) onNotice(kind, other);
    }
};

// Moves its object by script every frame, as the game's rows do.
class Mover : public Component {
public:
    LD_COMPONENT(Mover)
    Vec2 velocity{};
    void Describe(Fields& f) override { f.value("velocity", velocity); }
    void Update() override {
        const float dt = clock().DeltaTime();
        object().SetPosition(object().position() + Vec3(Vec2{velocity.x * dt, velocity.y * dt}));
    }
};

// A world of its own: table-driven tests make a fresh one per case.
struct PhysicsRig {
    Registry registry;
    Content content{LD_SOURCE_DIR "/tests/physics/content"};
    MemoryPrefs prefs;
    World world{registry, content, prefs};
    CollisionSystem* system = nullptr;
    Log log;

    PhysicsRig() {
        RegisterPhysics(registry, world);
        registry.Add<Recorder>();
        registry.Add<Mover>();
        system = world.GetSystem<CollisionSystem>();
    }

    // An object with a collider and a recorder.
    Object& Make(const std::string& name, Vec2 at, Vec2 size = {1, 1}, bool trigger = false,
                 Object* parent = nullptr) {
        Object& o = world.CreateObject(name, parent);
        o.SetLocalPosition(at);
        auto& c = o.Add<Collider>();
        c.size = size;
        c.trigger = trigger;
        o.Add<Recorder>().log = &log;
        return o;
    }
    // Hooks every recorder of the world (after a scene load) to the log.
    void Listen() {
        world.ForEach<Recorder>([&](Recorder& r) { r.log = &log; });
    }
    // One frame; returns what was heard in it.
    Log Frame(double dt = 1.0 / 60.0) {
        log.clear();
        world.Frame(dt);
        return log;
    }
};

struct PhysicsWorld : ::testing::Test, PhysicsRig {};

}  // namespace physics_test
