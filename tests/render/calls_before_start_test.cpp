// Nothing from outside reaches a component before its Start has run: a control's call (by key,
// touch or slider), an animation event, a collision notice. One waiting to start starts first;
// one that cannot start yet (disabled since it was made) is not called at all.
#include <nlohmann/json.hpp>
#include <tuple>

#include "RenderFixture.h"
#include "platform/anim/AnimController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Install.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RegisterPhysics.h"

using namespace platform;
using namespace rendertest;

namespace {

// Says, at every call, whether its Start had run: what a game component would crash on.
class Listener : public Component {
public:
    LD_COMPONENT(Listener)
    std::vector<std::string> heard;
    void Start() override { ready_ = true; }
    void Hit() { heard.push_back(ready_ ? "after start" : "before start"); }
    void OnContactBegin(Object&) override { Hit(); }
    void Describe(Fields& f) override { f.op("Hit", &Listener::Hit); }

private:
    bool ready_ = false;
};

// A short looping clip whose event calls the listener at every loop.
const char* const kEventEachLoop = R"({
  "entry": "Go",
  "clips": {"Go": {"length": 0.05, "loop": true,
                   "events": [{"time": 0, "call": "Listener.Hit"}]}},
  "states": {"Go": {"clip": "Go"}}})";

struct Deliveries : UiFixture {
    Deliveries() {
        RegisterPhysics(registry, world);
        InstallAnimation(registry, world);
        registry.Add<Listener>();
    }
    static OpCalls HitOn(Object& o) { return {{OpCall{o.handle(), "Listener", "Hit", {}}}}; }
    // A control over the whole canvas, which the key "Right" also presses.
    void Control(Object& target) {
        Button& b = AddButton("Control", {0, 0}, {1080, 1920});
        b.keys = {"Right"};
        b.onDown = HitOn(target);
    }
};

struct DeliveryCase {
    const char* name;
    // Sets up, around the listener's object, a delivery to it in the next frame; the controls,
    // animators and colliders it makes have already started.
    void (*arrange)(Deliveries& f, Object& host);
};

const DeliveryCase kDeliveries[] = {
    {"key_bound_to_a_control",
     [](Deliveries& f, Object& host) {
         f.Control(host);
         f.Step();
         f.Key(InputEvent::Type::KeyDown, "Right");
     }},
    {"touch_on_a_control",
     [](Deliveries& f, Object& host) {
         f.Control(host);
         f.Step();
         f.Down(1, 0.5f, 0.5f);
     }},
    {"slider_dragged",
     [](Deliveries& f, Object& host) {
         Slider& s = f.AddSlider("Volume", {0, 0}, {1080, 1920}, 0, 1);
         s.onChange = Deliveries::HitOn(host);
         f.Step();
         f.Down(1, 0.9f, 0.5f);
     }},
    {"animation_event",
     [](Deliveries& f, Object& host) {
         auto controller = ParseAnimController(nlohmann::ordered_json::parse(kEventEachLoop),
                                               "anims/Test.json", "Test", f.registry);
         host.Add<Animator>().SetController(Asset<AnimController>{"Test", controller});
         f.Step();
     }},
    {"collision_notice",
     [](Deliveries& f, Object& host) {
         f.world.CreateObject("Wall").Add<Collider>();
         host.Add<Collider>();
         f.Step();
     }},
};

class CallsBeforeStart : public Deliveries,
                         public ::testing::WithParamInterface<std::tuple<DeliveryCase, bool>> {};

TEST_P(CallsBeforeStart, ReachOnlyAStartedComponent) {
    const auto& [delivery, enabled] = GetParam();
    Object& host = world.CreateObject("Listener");
    delivery.arrange(*this, host);
    // Added now, so it has not started when the next frame begins.
    auto& listener = host.Add<Listener>();
    listener.SetEnabled(enabled);
    Step(4);
    const std::vector<std::string> none;
    if (enabled) {
        EXPECT_NE(listener.heard, none);
    } else {
        EXPECT_EQ(listener.heard, none);
    }
    for (const auto& h : listener.heard) EXPECT_EQ(h, "after start");
}

INSTANTIATE_TEST_SUITE_P(All, CallsBeforeStart,
                         ::testing::Combine(::testing::ValuesIn(kDeliveries), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_enabled" : "_disabled");
                         });

}  // namespace
