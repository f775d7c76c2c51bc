#pragma once
// A headless world over the fixture content, stepped at a fixed 1/60 s, plus a component whose
// start and per-frame behaviour a test supplies.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "TestComponents.h"
#include "platform/prefs/MemoryPrefs.h"

namespace testcomp {

// Runs whatever the test hands it, so one class covers "a start that enables another", "an
// update that destroys", and so on, without a new component per case.
class Hook : public Component {
public:
    LD_COMPONENT(Hook)
    int starts = 0, updates = 0, destroys = 0;
    std::function<void(Hook&)> onStart, onUpdate;
    std::function<void()> onDestroy;
    void Start() override {
        ++starts;
        if (onStart) onStart(*this);
    }
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override {
        ++destroys;
        if (onDestroy) onDestroy();
    }
};

struct CoreFixture : ::testing::Test {
    static constexpr double kFrame = 1.0 / 60.0;
    Registry registry;
    Content content{LD_SOURCE_DIR "/tests/fixtures/content"};
    MemoryPrefs prefs;
    World world{registry, content, prefs};

    CoreFixture() {
        RegisterTestComponents(registry);
        registry.Add<Hook>();
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // The component of type T on the live object of that name; throws (failing the test) when
    // there is none.
    template <class T>
    T& On(std::string_view name) {
        Object* o = world.Find(name);
        T* c = o ? o->Get<T>() : nullptr;
        if (!c)
            throw std::runtime_error("no " + std::string(T::kTypeName) + " on " +
                                     std::string(name));
        return *c;
    }
};

}  // namespace testcomp
