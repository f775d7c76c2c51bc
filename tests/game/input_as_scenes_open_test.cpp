// A player's keys in the very frame a scene opens, and keys pressed all through a transition
// into the next scene: every one reaches a component that has started, and the game plays on.
#include "LevelFixture.h"
#include "frontend/MenuManager.h"

namespace level_test {
namespace {

using platform::InputEvent;

class KeysAsScenesOpen : public LevelTest {
protected:
    KeysAsScenesOpen() { game::MenuManager::ResetClassState(); }
    ~KeysAsScenesOpen() override { game::MenuManager::ResetClassState(); }

    // Loads a scene and presses the key before its first frame has run.
    void LoadPressing(std::string_view scene, const std::string& key) {
        world().LoadSceneNow(scene);
        Key(InputEvent::Type::KeyDown, key);
        engine.Step(1);
    }
    // Taps the arrows, a press or a release every frame, until the scene has left `from` and
    // for a second after.
    void TapThroughExit(std::string_view from) {
        const char* keys[] = {"Right", "Left", "A", "D"};
        int after = 60;
        for (int frame = 0; frame < 600 && after > 0; ++frame) {
            Key(frame % 2 ? InputEvent::Type::KeyUp : InputEvent::Type::KeyDown,
                keys[frame / 2 % 4]);
            engine.Step(1);
            if (world().ActiveScene() != from) --after;
        }
        EXPECT_EQ(after, 0) << "still in " << from;
    }
    void Call(std::string_view op, platform::Component& c) {
        EXPECT_EQ(platform::CallOperation(c, op, {}), "") << op;
    }
};

struct KeyCase {
    const char* key;
    bool right;
};
const KeyCase kDashKeys[] = {{"Right", true}, {"D", true}, {"Left", false}, {"A", false}};

TEST_F(KeysAsScenesOpen, AnArrowHeldAsTheLevelOpensDashesTheCharacter) {
    for (const KeyCase& c : kDashKeys) {
        LoadPressing("Nivel 1", c.key);
        auto& pj = Only<game::PersonajeController>();
        EXPECT_EQ(pj.CarrilActual, c.right ? 2 : 0) << c.key;
        Key(InputEvent::Type::KeyUp, c.key);
        engine.Step(30);
        EXPECT_EQ(pj.CarrilActual, 1) << c.key;
    }
}

TEST_F(KeysAsScenesOpen, AnArrowHeldAsTheMenuOpensWalksTheCharacter) {
    for (const KeyCase& c : kDashKeys) {
        LoadPressing("MainMenu", c.key);
        // The menu opens on its first lane, which has nothing to its left.
        EXPECT_EQ(Get<bool>(Only<game::MenuManager>(), "Moving"), c.right) << c.key;
        Key(InputEvent::Type::KeyUp, c.key);
        engine.Step(120);
    }
}

TEST_F(KeysAsScenesOpen, ArrowsTappedThroughEveryExitTransitionAreHarmless) {
    for (int level = 2; level <= 4; ++level)
        prefs().SetInt(LevelKey(level, LevelSuffix::Unlocked), 1);  // every lane leads somewhere
    OpenLevel1();
    Call("PauseSystem", lvl());
    Call("ExitButton", lvl());
    TapThroughExit("Nivel 1");
    ASSERT_EQ(world().ActiveScene(), "MainMenu");
    Call("PlayButton", Only<game::MenuManager>());
    TapThroughExit("MainMenu");
}

}  // namespace
}  // namespace level_test
