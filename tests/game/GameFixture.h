#pragma once
// What every headless game test does: an engine on the real content, the one component of a
// class in the scene, keys pressed as a player presses them, and stepping until something
// holds.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Fields.h"

#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"

namespace game_test {

// Helpers are public: tables of cases act on the fixture.
class GameTest : public ::testing::Test {
public:
    explicit GameTest(platform::EngineOptions options) : engine(std::move(options)) {}

    platform::World& world() { return engine.world(); }
    platform::PrefStore& prefs() { return engine.prefs(); }

    // Loads a scene and runs its first frame, so every start has run.
    void Open(std::string_view scene) {
        world().LoadSceneNow(scene);
        engine.Step(1);
    }

    // The one component of class T on a live object of the scene; throws (failing the test)
    // when there is none or more than one.
    template <class T>
    T& Only() {
        T* found = nullptr;
        int count = 0;
        world().ForEach<T>([&](T& c) {
            if (c.object().pendingDestroy()) return;
            found = &c;
            ++count;
        });
        if (count != 1)
            throw std::runtime_error(std::to_string(count) + " " + std::string(T::kTypeName) +
                                     " in the scene, not one");
        return *found;
    }

    // A declared field, read by name as script mode reads it (private state included).
    template <class T>
    static T Get(platform::Component& c, std::string_view name) {
        platform::Value v;
        if (!platform::GetField(c, name, v))
            throw std::runtime_error("no field " + std::string(name));
        if (const T* t = v.As<T>()) return *t;
        throw std::runtime_error("field " + std::string(name) + " has another type");
    }
    static void Set(platform::Component& c, std::string_view name, const platform::Value& v) {
        const std::string error = platform::SetField(c, name, v);
        if (!error.empty()) throw std::runtime_error(std::string(name) + ": " + error);
    }

    void Key(platform::InputEvent::Type type, const std::string& key) {
        platform::InputEvent e{};
        e.type = type;
        e.key = key;
        world().input().push_back(e);
    }
    // A key pressed and released, one frame each, as a player taps it.
    void TapKey(const std::string& key) {
        Key(platform::InputEvent::Type::KeyDown, key);
        engine.Step(1);
        Key(platform::InputEvent::Type::KeyUp, key);
        engine.Step(1);
    }

    // Steps until pred holds, at most `limit` frames; the frames it took, or -1 if it never
    // held.
    template <class Pred>
    int StepUntil(Pred pred, int limit = 1200) {
        for (int i = 0; i <= limit; ++i) {
            if (pred()) return i;
            if (i < limit) engine.Step(1);
        }
        return -1;
    }

    platform::Engine engine;
};

}  // namespace game_test
