// In debug and sanitizer builds a dead or empty handle dereferenced stops the program at once,
// naming the handle's type and the object that went (a release build reads null).
#include <gtest/gtest.h>

#include "CoreTestKit.h"

using namespace platform;
using testcomp::CoreFixture;
using testcomp::Counter;

namespace {

struct HandleCheckTest : CoreFixture {
    void SetUp() override {
#ifndef LD_CHECKED_HANDLES
        GTEST_SKIP() << "handles are checked in debug and sanitizer builds only";
#endif
    }
};

TEST_F(HandleCheckTest, ADeadHandleNamesItsTypeAndTheObjectThatWent) {
    Object& o = world.CreateObject("Row 3(Clone)");
    o.Add<Counter>();
    const Ref<Counter> counter = o.GetRef<Counter>();
    const ObjectHandle handle = o.handle();
    world.Destroy(o);
    Step();
    EXPECT_DEATH((void)counter->speed,
                 "Ref<Counter> dereferenced, but its object \"Row 3.Clone.\" is gone");
    EXPECT_DEATH((void)handle->name(),
                 "ObjectHandle dereferenced, but its object \"Row 3.Clone.\" is gone");
}

TEST_F(HandleCheckTest, AnEmptyHandleSaysItWasNeverSet) {
    const Ref<Counter> counter;
    const ObjectHandle handle;
    EXPECT_DEATH((void)counter->speed, "Ref<Counter> dereferenced, but it was never set");
    EXPECT_DEATH((void)*handle, "ObjectHandle dereferenced, but it was never set");
}

using HandleTest = CoreFixture;

TEST_F(HandleTest, ALiveHandleAndTheQuestionsStayQuiet) {
    Object& o = world.CreateObject("Probe");
    Counter& c = o.Add<Counter>();
    const Ref<Counter> counter = o.GetRef<Counter>();
    EXPECT_EQ(&*counter, &c);
    world.Destroy(o);
    Step();
    EXPECT_FALSE(counter);
    EXPECT_EQ(counter.get(), nullptr);
}

}  // namespace
