#pragma once
// A world with the drawing and control parts installed, and a probe that counts the calls
// controls make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Describe.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/render/RenderInstall.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiInstall.h"
#include "platform/ui/UiSystem.h"

namespace rendertest {

using namespace platform;

// Records every bound call in order, as "Down:Name" etc., so a test reads the whole story.
class Probe : public Component {
public:
    LD_COMPONENT(Probe)
    std::vector<std::string> calls;
    std::vector<float> levels;
    int pings = 0;

    void Down(std::string who) { calls.push_back("Down:" + who); }
    void Up(std::string who) { calls.push_back("Up:" + who); }
    void Click(std::string who) { calls.push_back("Click:" + who); }
    void Level(float v) { levels.push_back(v); }
    void Ping() { ++pings; }
    void Describe(Fields& f) override { f.op("Level", &Probe::Level).op("Ping", &Probe::Ping); }
};

// Bound operations take no arguments, so each button's object carries a relay that tells the
// shared probe (the object named "Probe") which button called.
class Relay : public Component {
public:
    LD_COMPONENT(Relay)
    Probe& probe() const { return *world().FindPath("Probe")->Get<Probe>(); }
    // The name passed on is that of the object carrying the relay, so a button named "Play" is
    // recorded as "Down:Play". The probe is looked up by path at each call and used without a
    // check, so an object named "Probe" holding a Probe must exist.
    void Down() { probe().Down(object().name()); }
    void Up() { probe().Up(object().name()); }
    void Click() { probe().Click(object().name()); }
    void Describe(Fields& f) override {
        f.op("Down", &Relay::Down).op("Up", &Relay::Up).op("Click", &Relay::Click);
    }
};

struct UiFixture : ::testing::Test {
    // Members are built from top to bottom and the world's constructor takes the three above it,
    // so world must stay below them.
    Registry registry;
    Content content{LD_SOURCE_DIR "/tests/render/content"};
    MemoryPrefs prefs;
    World world{registry, content, prefs};
    Object* canvas = nullptr;
    Probe* probe = nullptr;

    UiFixture() {
        InstallRender(registry, world);
        InstallUi(registry, world);
        registry.Add<Probe>();
        registry.Add<Relay>();
        // Made before any control, since AddSlider takes this object's handle and Relay finds it
        // by its name.
        probe = &world.CreateObject("Probe").Add<Probe>();
        canvas = &world.CreateObject("Canvas");
        canvas->Add<Canvas>();
    }

    // The operation name must be one that Relay::Describe lists: Down, Up or Click.
    static OpCall CallOn(Object& o, std::string op) {
        return OpCall{o.handle(), "Relay", std::move(op), {}};
    }

    // A button at a canvas position (origin centre, y up) with an image of that size.
    Button& AddButton(const std::string& name, Vec2 at, Vec2 size, int order = 0,
                      Object* parent = nullptr) {
        // A null parent means the canvas. The Relay is added along with the image because the
        // three calls bound below are addressed to it on this same object.
        Object& o = world.CreateObject(name, parent ? parent : canvas);
        o.SetLocalPosition(at);
        o.Add<Relay>();
        auto& img = o.Add<Image>();
        img.size = size;
        img.order = order;
        auto& b = o.Add<Button>();
        b.onDown.calls.push_back(CallOn(o, "Down"));
        b.onUp.calls.push_back(CallOn(o, "Up"));
        b.onClick.calls.push_back(CallOn(o, "Click"));
        return b;
    }

    Slider& AddSlider(const std::string& name, Vec2 at, Vec2 size, float min, float max) {
        Object& o = world.CreateObject(name, canvas);
        o.SetLocalPosition(at);
        auto& s = o.Add<Slider>();
        s.size = size;
        s.min = min;
        s.max = max;
        // Awake is called by hand once size and range are in place. The value is set after it, so
        // min is what stands when the slider is handed back.
        s.Awake();
        s.value = min;
        // Level takes a float and Ping takes nothing, so one change of the slider tries both kinds
        // of operation.
        s.onChange.calls.push_back(OpCall{probe->object().handle(), "Probe", "Level", {}});
        s.onChange.calls.push_back(OpCall{probe->object().handle(), "Probe", "Ping", {}});
        return s;
    }

    void Push(InputEvent::Type t, int finger, float x, float y) {
        world.input().push_back(InputEvent{t, finger, x, y, {}});
    }
    void Down(int finger, float x, float y) { Push(InputEvent::Type::PointerDown, finger, x, y); }
    void Move(int finger, float x, float y) { Push(InputEvent::Type::PointerMove, finger, x, y); }
    void Up(int finger, float x, float y) { Push(InputEvent::Type::PointerUp, finger, x, y); }
    void Key(InputEvent::Type t, std::string name) {
        world.input().push_back(InputEvent{t, 0, 0, 0, std::move(name)});
    }
    // A key pressed and let go within one frame.
    void Press(const std::string& key) {
        Key(InputEvent::Type::KeyDown, key);
        Key(InputEvent::Type::KeyUp, key);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
    }
    std::vector<std::string> TakeCalls() { return std::exchange(probe->calls, {}); }
};

using Calls = std::vector<std::string>;

}  // namespace rendertest
