// The first scene: display settings at every launch, the first-run choice and its defaults,
// and the direct way to the menu on later launches.
#include "frontend/SceneNames.h"
#include "frontend_fixture.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Display.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace frontend_test {
namespace {

using game::LanguageManager;
using game::MenuManager;
namespace progress = game::progress;
using progress::LevelKey;
using progress::LevelSuffix;

class LanguageTest : public FrontendTest {
protected:
    // A launch of the game on a display that asks for something else.
    void Launch() {
        world().display().orientation = platform::Orientation::Landscape;
        world().display().targetFrameRate = 30;
        engine.Launch();
        engine.Step(1);
    }
    void ExpectDisplaySet() {
        EXPECT_EQ(world().display().orientation, platform::Orientation::Portrait);
        EXPECT_EQ(world().display().targetFrameRate, 60);
    }
    static platform::AudioPlayer& OwnAudio(LanguageManager& l) {
        return *l.object().Get<platform::AudioPlayer>();
    }
};

TEST_F(LanguageTest, FreshInstallAsksAndSpanishStoresTheFirstRunDefaults) {
    Launch();
    ExpectDisplaySet();
    EXPECT_EQ(world().ActiveScene(), "Language");
    EXPECT_EQ(world().PendingScene(), "");
    engine.RunSeconds(2);  // the choice waits for the player
    EXPECT_EQ(world().ActiveScene(), "Language");
    // Before the choice nothing is stored: the volumes read 0.
    EXPECT_EQ(prefs().GetFloat(progress::kMusicVolume), 0.0f);
    EXPECT_EQ(prefs().GetFloat(progress::kSfxVolume), 0.0f);

    LanguageManager& l = Only<LanguageManager>();
    Call(l, "SpanishButton");
    EXPECT_EQ(prefs().GetInt(progress::kLanguage), 1);
    EXPECT_EQ(prefs().GetInt(LevelKey(1, LevelSuffix::Unlocked)), 1);
    EXPECT_EQ(prefs().GetInt(progress::kFirstTimePlaying), 1);
    EXPECT_EQ(prefs().GetFloat(progress::kMusicVolume), 1.0f);
    EXPECT_EQ(prefs().GetFloat(progress::kSfxVolume), 1.0f);
    EXPECT_TRUE(OwnAudio(l).IsPlaying());
    EXPECT_TRUE(l.ScreenTransition->GetBool("Transition"));

    ASSERT_TRUE(RunTransitionTo(game::scenes::kMainMenu));
    engine.Step(1);
    MenuManager& menu = Only<MenuManager>();
    EXPECT_EQ(menu.ButtonTxt->text, "Seleccionar");
    EXPECT_EQ(menu.CarrilActual, 0);
    EXPECT_TRUE(menu.Records[0]->object().activeSelf());
}

TEST_F(LanguageTest, TheLastPressDuringTheTransitionDecides) {
    Launch();
    engine.RunSeconds(1);  // the screen has opened
    LanguageManager& l = Only<LanguageManager>();
    Call(l, "SpanishButton");
    engine.Step(2);
    Call(l, "EnglishButton");
    EXPECT_EQ(prefs().GetInt(progress::kLanguage), 0);
    EXPECT_TRUE(OwnAudio(l).IsPlaying());  // played again from the start

    ASSERT_TRUE(RunTransitionTo(game::scenes::kMainMenu));
    engine.Step(1);
    EXPECT_EQ(Only<MenuManager>().ButtonTxt->text, "Select");
}

TEST_F(LanguageTest, LaterLaunchesGoStraightToTheMenuInTheFirstFrame) {
    prefs().SetInt(progress::kFirstTimePlaying, 1);
    prefs().SetInt(progress::kLanguage, 1);
    Launch();
    ExpectDisplaySet();
    EXPECT_EQ(world().ActiveScene(), game::scenes::kMainMenu);
    engine.Step(1);
    EXPECT_EQ(Only<MenuManager>().ButtonTxt->text, "Seleccionar");
    // Nothing of the first run is written again.
    EXPECT_EQ(prefs().GetFloat(progress::kSfxVolume), 0.0f);
}

TEST_F(LanguageTest, ButtonsAreReachableByTouch) {
    Launch();
    engine.RunSeconds(1);
    // Each language button, tapped where it is drawn, makes its choice.
    struct Case {
        const char* button;
        int language;
    };
    const Case cases[] = {{"Canvas/Spanish", 1}, {"Canvas/English", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        platform::Object* button = world().FindPath(c.button);
        ASSERT_NE(button, nullptr);
        const platform::Vec3 at = button->localPosition();
        platform::InputEvent down{};
        down.type = platform::InputEvent::Type::PointerDown;
        down.x = at.x / platform::kCanvasWidth + 0.5f;
        down.y = 0.5f - at.y / platform::kCanvasHeight;
        platform::InputEvent up = down;
        up.type = platform::InputEvent::Type::PointerUp;
        world().input().push_back(down);
        world().input().push_back(up);
        engine.Step(1);
        EXPECT_EQ(prefs().GetInt(progress::kLanguage), c.language);
    }
}

}  // namespace
}  // namespace frontend_test
