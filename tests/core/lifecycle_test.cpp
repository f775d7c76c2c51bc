// When components start and get their per-frame calls.
#include <gtest/gtest.h>

#include "CoreTestKit.h"

using namespace platform;
using testcomp::CoreFixture;
using testcomp::Counter;
using testcomp::Hook;

namespace {

using LifecycleTest = CoreFixture;

TEST_F(LifecycleTest, DisabledComponentGetsNoCallsAndStartsOnceWhenFirstEnabled) {
    world.LoadSceneNow("switches");
    Counter& c = *world.Find("Off")->Get<Counter>();
    Step(3);
    EXPECT_EQ(c.starts, 0);
    EXPECT_EQ(c.updates, 0);

    c.SetEnabled(true);
    Step();
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(c.updates, 1);

    c.SetEnabled(false);
    Step();
    EXPECT_EQ(c.updates, 1);
    c.SetEnabled(true);
    Step();
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(c.updates, 2);
}

TEST_F(LifecycleTest, InactiveObjectAndItsChildrenGetNoCallsUntilActivated) {
    world.LoadSceneNow("switches");
    Object& asleep = *world.FindPath("Asleep");
    Counter& self = *asleep.Get<Counter>();
    Counter& child = *world.FindPath("Asleep/Dreamer")->Get<Counter>();
    Step(2);
    EXPECT_EQ(self.starts + self.updates + child.starts + child.updates, 0);

    asleep.SetActive(true);
    Step();
    EXPECT_EQ(self.starts, 1);
    EXPECT_EQ(child.starts, 1);
    EXPECT_EQ(child.updates, 1);

    asleep.SetActive(false);
    Step(2);
    EXPECT_EQ(self.updates, 1);
    EXPECT_EQ(child.updates, 1);
}

// A start that enables (or adds) another component starts it in the same start step, before
// the frame's per-frame calls, wherever that component sits in scene order.
TEST_F(LifecycleTest, StartThatEnablesAnotherStartsItInTheSameFrame) {
    for (bool sleeperFirst : {true, false}) {
        SCOPED_TRACE(sleeperFirst ? "sleeper before waker" : "sleeper after waker");
        World w{registry, content, prefs};
        Counter* sleeper = nullptr;
        Counter* added = nullptr;
        auto makeSleeper = [&] {
            sleeper = &w.CreateObject("Sleeper").Add<Counter>();
            sleeper->SetEnabled(false);
        };
        if (sleeperFirst) makeSleeper();
        w.CreateObject("Waker").Add<Hook>().onStart = [&](Hook& self) {
            sleeper->SetEnabled(true);
            added = &self.object().Add<Counter>();
        };
        if (!sleeperFirst) makeSleeper();

        w.Frame(kFrame);
        EXPECT_EQ(sleeper->starts, 1);
        EXPECT_EQ(sleeper->updates, 1);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->starts, 1);
        EXPECT_EQ(added->updates, 1);
    }
}

TEST_F(LifecycleTest, ComponentAddedDuringAnUpdateStartsNextFrame) {
    Counter* added = nullptr;
    world.CreateObject("Spawner").Add<Hook>().onUpdate = [&](Hook& self) {
        if (!added) added = &world.CreateObject("Spawned").Add<Counter>();
        if (self.updates == 1) {
            EXPECT_EQ(added->starts, 0);
        }
    };
    Step();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->updates, 0);
    Step();
    EXPECT_EQ(added->starts, 1);
    EXPECT_EQ(added->updates, 1);
}

// Per-frame calls go in scene order (object, then component) even for components added later
// to objects made earlier, and after one that removed objects; a component that switches its
// own object off mid-pass does not take the call from the rest of that object this frame.
TEST_F(LifecycleTest, PerFrameCallsKeepSceneOrderAsObjectsAndComponentsCome) {
    std::vector<std::string> order;
    auto hook = [&](Object& o, std::string name) -> Hook& {
        Hook& h = o.Add<Hook>();
        h.onUpdate = [&order, name](Hook&) { order.push_back(name); };
        return h;
    };
    Object& a = world.CreateObject("A");
    Object& b = world.CreateObject("B");
    hook(a, "a1");
    Hook& b1 = hook(b, "b1");
    hook(b, "b2");
    Object& c = world.CreateObject("C");
    hook(c, "c1");
    Object& doomed = world.CreateObject("Doomed");
    hook(doomed, "doomed");
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "b2", "c1", "doomed"}));

    b1.onUpdate = [&](Hook&) {
        order.push_back("b1");
        hook(a, "a2");
        hook(world.CreateObject("D"), "d1");
        world.Destroy(doomed);
        b.SetActive(false);
    };
    order.clear();
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "b2", "c1", "doomed"}));

    b1.onUpdate = nullptr;
    b.SetActive(true);
    hook(c, "c2");
    order.clear();
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "b2", "c1", "c2", "d1"}));
}

}  // namespace

namespace {

// Counts the input events the routing phase sees.
struct InputCounter : System {
    int* seen;
    explicit InputCounter(int* s) : seen(s) {}
    void Input(World& w) override { *seen += static_cast<int>(w.input().size()); }
};

TEST_F(LifecycleTest, QueuedInputIsRoutedInTheNextFrameOnly) {
    int seen = 0;
    world.AddSystem(std::make_unique<InputCounter>(&seen));
    world.input().push_back({InputEvent::Type::KeyDown, 0, 0, 0, "Left"});
    Step(3);
    EXPECT_EQ(seen, 1);
}

}  // namespace
