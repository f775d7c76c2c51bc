#pragma once
// A headless game world on the real content, with the front end's classes registered: fixed
// frame time, seeded random source, in-memory preference store. The menu's class-wide memory
// is reset around every test, as if the game had just been launched.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "donations/RegisterDonations.h"
#include "frontend/LanguageManager.h"
#include "frontend/LoadLevel.h"
#include "frontend/MenuManager.h"
#include "frontend/RegisterFrontend.h"
#include "level/progress.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"

namespace frontend_test {

inline platform::EngineOptions HeadlessOptions() {
    platform::EngineOptions o;
    o.contentDir = LD_SOURCE_DIR "/content";
    o.seed = 7;
    o.frameTime = 1.0 / 60.0;
    o.headless = true;
    // The menu carries the store's purchase client.
    o.registerGame = [](platform::Registry& r) {
        game::RegisterFrontend(r);
        game::RegisterDonations(r);
    };
    return o;
}

class FrontendTest : public ::testing::Test {
protected:
    FrontendTest() { game::MenuManager::ResetClassState(); }
    ~FrontendTest() override { game::MenuManager::ResetClassState(); }

    platform::World& world() { return engine.world(); }
    platform::PrefStore& prefs() { return engine.prefs(); }

    // Loads a scene and runs its first frame, so every start has run.
    void Open(std::string_view scene) {
        world().LoadSceneNow(scene);
        engine.Step(1);
    }

    // The one component of class T in the scene.
    template <class T>
    T& Only() {
        T* found = nullptr;
        int count = 0;
        world().ForEach<T>([&](T& c) {
            found = &c;
            ++count;
        });
        EXPECT_EQ(count, 1) << T::kTypeName;
        if (!found) throw std::runtime_error(std::string(T::kTypeName) + " not in scene");
        return *found;
    }

    // Calls a declared operation as a control or an animation event does.
    static void Call(platform::Component& c, std::string_view op) {
        EXPECT_EQ(platform::CallOperation(c, op, {}), "") << op;
    }

    // A declared field read by name, as script mode reads it.
    template <class T>
    static T Field(platform::Component& c, std::string_view name) {
        platform::Value v;
        EXPECT_TRUE(platform::GetField(c, name, v)) << name;
        const T* t = v.As<T>();
        EXPECT_NE(t, nullptr) << name;
        return t ? *t : T{};
    }

    // Steps until pred holds, at most `frames` frames; false if it never did.
    template <class Pred>
    bool StepUntil(Pred pred, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            engine.Step(1);
        }
        return pred();
    }

    // The transition animation covers the screen and calls LoadNewLevel, which loads `scene`.
    bool RunTransitionTo(std::string_view scene) {
        return StepUntil([&] { return world().ActiveScene() == scene; });
    }

    void Key(platform::InputEvent::Type type, std::string key) {
        platform::InputEvent e{};
        e.type = type;
        e.key = std::move(key);
        world().input().push_back(e);
    }
    // A key pressed and released, one frame each, as a player taps it.
    void TapKey(const std::string& key) {
        Key(platform::InputEvent::Type::KeyDown, key);
        engine.Step(1);
        Key(platform::InputEvent::Type::KeyUp, key);
        engine.Step(1);
    }

    void UnlockLevel(int level) {
        prefs().SetInt(game::progress::LevelKey(level, game::progress::LevelSuffix::Unlocked), 1);
    }

    platform::Engine engine{HeadlessOptions()};
};

}  // namespace frontend_test
