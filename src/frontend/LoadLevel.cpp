#include "frontend/LoadLevel.h"

#include "frontend/MenuManager.h"
#include "frontend/SceneNames.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace game {

void LoadLevel::Describe(platform::Fields& f) {
    f.ref("MenuScript", MenuScript);
    f.op("LoadNewLevel", &LoadLevel::LoadNewLevel);
}

void LoadLevel::LoadNewLevel() {
    if (world().ActiveScene() != scenes::kMainMenu) {
        world().LoadScene(scenes::kMainMenu);
        return;
    }
    const std::string_view scene = scenes::LaneScene(MenuScript->CarrilActual);
    if (!scene.empty()) world().LoadScene(scene);
}

}  // namespace game
