#pragma once
// A headless game world on the real content, with the front end's classes registered: fixed
// frame time, seeded random source, in-memory preference store. The menu's class-wide memory
// is reset around every test, as if the game had just been launched.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "GameFixture.h"
#include "donations/RegisterDonations.h"
#include "frontend/LanguageManager.h"
#include "frontend/LoadLevel.h"
#include "frontend/MenuManager.h"
#include "frontend/RegisterFrontend.h"
#include "level/progress.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"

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

class FrontendTest : public game_test::GameTest {
protected:
    FrontendTest() : GameTest(HeadlessOptions()) { game::MenuManager::ResetClassState(); }
    ~FrontendTest() override { game::MenuManager::ResetClassState(); }

    // Calls a declared operation as a control or an animation event does.
    static void Call(platform::Component& c, std::string_view op) {
        EXPECT_EQ(platform::CallOperation(c, op, {}), "") << op;
    }

    // The transition animation covers the screen and calls LoadNewLevel, which loads `scene`.
    bool RunTransitionTo(std::string_view scene) {
        return StepUntil([&] { return world().ActiveScene() == scene; }, 600) >= 0;
    }

    // A finger event at a canvas point (reference pixels, origin at the centre, y up).
    void Pointer(platform::InputEvent::Type type, platform::Vec2 at, int finger = 1) {
        platform::InputEvent e{};
        e.type = type;
        e.finger = finger;
        e.x = at.x / platform::kCanvasWidth + 0.5f;
        e.y = 0.5f - at.y / platform::kCanvasHeight;
        world().input().push_back(e);
    }
    // A tap where an on-screen control is drawn.
    void TapControl(const platform::Component& control) {
        const auto at = platform::PlaceOnCanvas(control.object());
        ASSERT_TRUE(at.has_value()) << control.object().Path() << " is not on a canvas";
        Pointer(platform::InputEvent::Type::PointerDown, at->position);
        Pointer(platform::InputEvent::Type::PointerUp, at->position);
        engine.Step(1);
    }

    void UnlockLevel(int level) {
        prefs().SetInt(game::progress::LevelKey(level, game::progress::LevelSuffix::Unlocked), 1);
    }
};

}  // namespace frontend_test
