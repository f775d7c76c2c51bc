// The scene switch outside the menu: from any other screen it loads the menu.
#include <string>

#include "frontend/SceneNames.h"
#include "frontend_fixture.h"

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
                         ::testing::Values("Language", "Logros", "Settings", "Tienda", "Titles"));

}  // namespace
}  // namespace frontend_test
