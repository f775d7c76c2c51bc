// Without a pointer: on every screen, and in every menu a level opens, the keyboard's Down and
// Tab and a controller's d-pad take the focus to every control that a finger can press, and
// Return or A presses the focused one.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/GameRegistry.h"
#include "frontend/MenuManager.h"
#include "frontend/SettingsManager.h"
#include "level/LevelManager.h"
#include "level/progress.h"
#include "platform/core/Gamepad.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace {

using platform::InputEvent;
namespace progress = game::progress;

platform::EngineOptions Options() {
    platform::EngineOptions o;
    o.contentDir = LD_SOURCE_DIR "/content";
    o.seed = 5;
    o.frameTime = 1.0 / 60.0;
    o.headless = true;
    o.registerGame = game::RegisterGameComponents;
    return o;
}

// How a walk moves the focus on and presses what has it.
enum class Device { Keyboard, Gamepad };

class FocusWalk : public game_test::GameTest {
public:
    FocusWalk() : GameTest(Options()) {
        game::MenuManager::ResetClassState();
        prefs().SetInt(progress::kFirstTimePlaying, 1);
        prefs().SetInt(progress::kTutorial, 1);
        prefs().SetInt("Lvl1Unlocked", 1);
        prefs().SetFloat(progress::kMusicVolume, 1);
        prefs().SetFloat(progress::kSfxVolume, 1);
        pads.Connect(0);
    }
    ~FocusWalk() override { game::MenuManager::ResetClassState(); }
    void TestBody() override {}

    platform::UiSystem& ui() { return *world().GetSystem<platform::UiSystem>(); }

    // Every control a finger reaches now: the screen touched on a fine grid, what each touch
    // lands on. Controls that only stand for keys of their own (a level's screen halves, which
    // Left and Right press) are left to those keys.
    std::set<std::string> Touchable() {
        std::set<std::string> found;
        for (float y = -950; y <= 950; y += 10)
            for (float x = -530; x <= 530; x += 10) {
                const auto hit = ui().ControlAt(world(), {x, y});
                if (hit.button && !hit.button->focusable) continue;
                // A dialogue's dim only keeps taps off what is below it.
                if (hit.button && hit.button->onDown.calls.empty() &&
                    hit.button->onUp.calls.empty() && hit.button->onClick.calls.empty())
                    continue;
                if (hit.button) found.insert(hit.button->object().Path());
                if (hit.slider) found.insert(hit.slider->object().Path());
            }
        return found;
    }
    std::string Focused() {
        if (auto* b = ui().FocusedButton()) return b->object().Path();
        if (auto* s = ui().FocusedSlider()) return s->object().Path();
        return "";
    }

    // A controller's button pressed and let go, a frame each, as a key is tapped.
    void TapPad(const char* button) {
        pads.Button(0, button, true, world().input());
        engine.Step(1);
        pads.Button(0, button, false, world().input());
        engine.Step(1);
    }
    void Next(Device d) { d == Device::Keyboard ? TapKey("Tab") : TapPad("dpdown"); }
    void Confirm(Device d) { d == Device::Keyboard ? TapKey("Return") : TapPad("a"); }

    // Moves the focus on until it comes round again; what it stopped on.
    std::set<std::string> WalkAll(Device d) {
        std::set<std::string> seen;
        for (int i = 0; i < 40; ++i) {
            Next(d);
            const std::string now = Focused();
            EXPECT_FALSE(now.empty()) << "nothing took the focus";
            if (!seen.insert(now).second) break;
        }
        return seen;
    }
    // Moves the focus to the control at `path`.
    void FocusOn(Device d, const std::string& path) {
        for (int i = 0; i < 40 && Focused() != path; ++i) Next(d);
        ASSERT_EQ(Focused(), path);
    }

    platform::GamepadInput pads;
};

struct Screen {
    const char* name;
    std::function<void(FocusWalk&)> open;
    std::vector<std::string> controls;  // what a finger can press there, by path
};

// A scene opened and its screen transition over, so every control is up.
void OpenLevel(FocusWalk& t, const char* scene) {
    t.world().LoadSceneNow(scene);
    t.engine.Step(60);
}

void PauseLevel(FocusWalk& t) {
    OpenLevel(t, "Nivel 2");
    t.TapKey("Escape");
    t.engine.Step(30);
}

void KillInLevel(FocusWalk& t) {
    OpenLevel(t, "Nivel 1");
    // The character stays in its lane: the rows come and end the run.
    ASSERT_GE(t.StepUntil(
                  [&] {
                      return t.world()
                          .FindPath("Canvas/DeathScreen/Panel/RetryButton")
                          ->activeInHierarchy();
                  },
                  1800),
              0);
    t.engine.Step(30);
}

const Screen kScreens[] = {
    {"Language",
     [](FocusWalk& t) {
         t.prefs().SetInt(progress::kFirstTimePlaying, 0);
         t.engine.Launch();
         t.engine.Step(2);
     },
     {"Canvas/English", "Canvas/Spanish"}},
    {"MainMenu",
     [](FocusWalk& t) { OpenLevel(t, "MainMenu"); },
     {"Canvas/FlechaIzquierda", "Canvas/FlechaDerecha", "Canvas/Jugar"}},
    {"Settings",
     [](FocusWalk& t) { OpenLevel(t, "Settings"); },
     {"Canvas/MusicBar", "Canvas/SfxBar", "Canvas/English", "Canvas/Spanish", "Canvas/ReduceMotion",
      "Canvas/Salir"}},
    {"Logros", [](FocusWalk& t) { OpenLevel(t, "Logros"); }, {"Canvas/Salir"}},
    {"Titles", [](FocusWalk& t) { OpenLevel(t, "Titles"); }, {"Canvas/Salir"}},
    {"Tienda",
     [](FocusWalk& t) { OpenLevel(t, "Tienda"); },
     {"Canvas/Donar1", "Canvas/Donar5", "Canvas/Donar10", "Canvas/Salir"}},
    // A donation made: the result banner is up, and it alone has the input.
    {"StoreBanner",
     [](FocusWalk& t) {
         OpenLevel(t, "Tienda");
         t.TapKey("1");
         t.engine.Step(60);
     },
     {"Canvas/CartelCompra/OkButton"}},
    {"LevelPlay", [](FocusWalk& t) { OpenLevel(t, "Nivel 3"); }, {"Canvas/PauseButton"}},
    {"LevelPaused",
     PauseLevel,
     {"Canvas/PauseMenu/Panel/ContinueButton", "Canvas/PauseMenu/Panel/ExitButton"}},
    {"LevelDeath",
     KillInLevel,
     {"Canvas/DeathScreen/Panel/RetryButton", "Canvas/DeathScreen/Panel/MenuButton"}},
    {"Tutorial",
     [](FocusWalk& t) {
         t.prefs().SetInt(progress::kTutorial, 0);
         OpenLevel(t, "Nivel 1");
         t.engine.Step(120);
     },
     {"Canvas/TutorialPanel/OkButton"}},
};

class EveryScreen : public ::testing::TestWithParam<std::tuple<Screen, Device>> {};

TEST_P(EveryScreen, FocusReachesEveryControlAFingerReaches) {
    const auto& [screen, device] = GetParam();
    FocusWalk t;
    screen.open(t);
    const std::set<std::string> expected(screen.controls.begin(), screen.controls.end());
    EXPECT_EQ(t.Touchable(), expected) << "the screen's controls changed";
    EXPECT_EQ(t.WalkAll(device), expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryScreen,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values(Device::Keyboard, Device::Gamepad)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Device::Keyboard ? "Keyboard"
                                                                                 : "Gamepad");
                         });

// The focused control is what Return and A press, wherever the arrows are bound.
class Pressing : public ::testing::TestWithParam<Device> {};

TEST_P(Pressing, TheFocusedControlIsPressedNotTheOneBoundToTheKey) {
    const Device d = GetParam();
    FocusWalk t;
    OpenLevel(t, "Settings");
    t.FocusOn(d, "Canvas/ReduceMotion");
    t.Confirm(d);
    EXPECT_EQ(t.prefs().GetInt(progress::kReduceMotion), 1);
    // Sliders step with Left and Right (the d-pad's too).
    t.FocusOn(d, "Canvas/MusicBar");
    d == Device::Keyboard ? t.TapKey("Left") : t.TapPad("dpleft");
    EXPECT_FLOAT_EQ(t.prefs().GetFloat(progress::kMusicVolume), 0.9f);

    // The pause menu's exit, which no key was bound to: back to the menu.
    PauseLevel(t);
    t.FocusOn(d, "Canvas/PauseMenu/Panel/ExitButton");
    t.Confirm(d);
    EXPECT_GE(t.StepUntil([&] { return t.world().ActiveScene() == "MainMenu"; }, 600), 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, Pressing, ::testing::Values(Device::Keyboard, Device::Gamepad),
                         [](const auto& info) {
                             return info.param == Device::Keyboard ? "Keyboard" : "Gamepad";
                         });

// In play the arrows still dash, whatever has the focus.
TEST(FocusInPlay, ArrowsStillDashWithTheFocusOnThePauseButton) {
    FocusWalk t;
    OpenLevel(t, "Nivel 2");
    t.TapKey("Down");
    ASSERT_EQ(t.Focused(), "Canvas/PauseButton");
    auto& pj = *t.world().FindPath("Personaje");
    pj.GetPart("collider")->SetEnabled(false);  // no row ends the run meanwhile
    t.Key(InputEvent::Type::KeyDown, "Right");
    t.engine.Step(12);
    EXPECT_GT(pj.position().x, 0);
    t.Key(InputEvent::Type::KeyUp, "Right");
    t.engine.Step(30);
    EXPECT_EQ(pj.position().x, 0);
    EXPECT_EQ(t.Focused(), "Canvas/PauseButton");
}

}  // namespace
