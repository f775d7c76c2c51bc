// The scene switch outside the menu, and the screens that are not built yet: each leaves
// through its transition back to the menu, on the lane that opened it.
#include <string>

#include "frontend/ExitToMenu.h"
#include "frontend/SceneNames.h"
#include "frontend_fixture.h"
#include "platform/ui/Label.h"

namespace frontend_test {
namespace {

using game::MenuManager;

class SceneSwitchTest : public FrontendTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SceneSwitchTest, LoadNewLevelOutsideTheMenuAlwaysLoadsTheMenu) {
    MenuManager::CarrilMenu = 3;  // whatever lane the menu remembers
    Open(GetParam());
    Call(Only<game::LoadLevel>(), "LoadNewLevel");
    EXPECT_EQ(world().PendingScene(), game::scenes::kMainMenu);
}

INSTANTIATE_TEST_SUITE_P(EveryOtherScene, SceneSwitchTest,
                         ::testing::Values("Language", "Nivel 4", "Logros", "Settings", "Tienda",
                                           "Titles"));

struct ComingScreen {
    const char* scene;
    int lane;
    const char* english;
    const char* spanish;
};

class ComingScreenTest : public FrontendTest, public ::testing::WithParamInterface<ComingScreen> {};

TEST_P(ComingScreenTest, NamesItselfAndEscapeReturnsToTheLaneThatOpenedIt) {
    const ComingScreen& c = GetParam();
    for (int language : {1, 0}) {
        prefs().SetInt(game::progress::kLanguage, language);
        Open(c.scene);
        EXPECT_EQ(Only<game::ExitToMenu>().TitleTxt->text, language == 0 ? c.english : c.spanish);
    }
    MenuManager::CarrilMenu = c.lane;
    TapKey("Escape");
    EXPECT_TRUE(Only<game::ExitToMenu>().ScreenTransition->GetBool("Transition"));
    ASSERT_TRUE(RunTransitionTo(game::scenes::kMainMenu));
    engine.Step(1);
    EXPECT_EQ(Only<MenuManager>().CarrilActual, c.lane);
}

INSTANTIATE_TEST_SUITE_P(Placeholders, ComingScreenTest,
                         ::testing::Values(ComingScreen{"Nivel 4", 3, "Level 4", "Nivel 4"}),
                         [](const auto& info) {
                             std::string name = info.param.scene;
                             std::erase(name, ' ');  // test names take no spaces
                             return name;
                         });

}  // namespace
}  // namespace frontend_test
