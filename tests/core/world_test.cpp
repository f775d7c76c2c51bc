/*
 * Runs a small world on fixture content with in-memory preferences, and checks routine timing,
 * scene loading, load errors and operations called by name. Each test gets a fresh fixture, whose
 * test components are registered before any scene is loaded. Tests that need time to pass advance
 * the world in 1/60 s frames; the others look at the result straight after the call.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/prefs/MemoryPrefs.h"

using namespace platform;
using testcomp::Counter;

namespace {

// The world is built from the three members above it, so it must be declared last: it is then
// constructed after them and destroyed before them.
struct Fixture : ::testing::Test {
    Registry registry;
    Content content{LD_SOURCE_DIR "/tests/fixtures/content"};
    MemoryPrefs prefs;
    World world{registry, content, prefs};
    Fixture() { testcomp::RegisterTestComponents(registry); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
    }
};

Routine Waiter(std::vector<int>& log, float secs, bool real) {
    log.push_back(1);
    if (real)
        co_await WaitRealSeconds{secs};
    else
        co_await WaitSeconds{secs};
    log.push_back(2);
}

TEST_F(Fixture, RoutineFirstStepRunsAtOnceAndScaledWaitFollowsTimeScale) {
    auto& o = world.CreateObject("a");
    auto& c = o.Add<Counter>();
    std::vector<int> log;
    auto h = c.StartRoutine(Waiter(log, 0.1f, false));
    EXPECT_EQ(log, (std::vector<int>{1}));
    // 0.1 s is six frames of 1/60 s: five leave the routine waiting and the sixth resumes it.
    Step(5);
    EXPECT_EQ(log.size(), 1u);
    Step(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_FALSE(h.Running());
}

TEST_F(Fixture, SceneLoadsAndStartsBeforeUpdate) {
    world.LoadSceneNow("basic");
    Step();
    auto* a = world.Find("A");
    ASSERT_NE(a, nullptr);
    auto* c = a->Get<Counter>();
    // One frame gives both counts, so the start has run by the end of the same frame as the first
    // update.
    EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(c->updates, 1);
    EXPECT_EQ(c->speed, 7);
    ASSERT_TRUE(c->other);
    EXPECT_EQ(c->other->object().name(), "B");
    auto& clone = world.Instantiate(*c->rows[0].ptr);
    EXPECT_EQ(clone.name(), "Row(Clone)");
}

TEST_F(Fixture, LoaderNamesFileAndPath) {
    try {
        world.LoadSceneNow("bad_field");
        // Reached only if the bad scene loads without an error.
        FAIL();
    } catch (const LoadError& e) {
        EXPECT_NE(
            std::string(e.what()).find("bad_field.json: A/Kid: Counter: unknown field \"sped\""),
            std::string::npos)
            << e.what();
    }
}

}  // namespace

namespace {

class Catcher : public platform::Component {
public:
    LD_COMPONENT(Catcher)
    platform::ObjectHandle got;
    void Take(platform::ObjectHandle o) { got = o; }
    // Binds the name to the method, which is how CallOperation finds it.
    void Describe(platform::Fields& f) override { f.op("Take", &Catcher::Take); }
};

TEST_F(Fixture, OperationsTakeObjectsByHandleOrByComponent) {
    auto& a = world.CreateObject("a");
    auto& catcher = a.Add<Catcher>();
    auto& b = world.CreateObject("b");
    auto& counter = b.Add<Counter>();
    const Value asObject(b.handle());
    EXPECT_EQ(CallOperation(catcher, "Take", {&asObject, 1}), "");
    EXPECT_EQ(catcher.got.get(), &b);
    const Value asComponent(ComponentValue{&counter, b.life()});
    // Cleared so that the next check cannot pass on the handle left by the first call.
    catcher.got = {};
    EXPECT_EQ(CallOperation(catcher, "Take", {&asComponent, 1}), "");
    EXPECT_EQ(catcher.got.get(), &b);
    // A number names no object, so the call must return an error text; an empty string means
    // success.
    const Value wrong(3);
    EXPECT_NE(CallOperation(catcher, "Take", {&wrong, 1}), "");
}

}  // namespace
