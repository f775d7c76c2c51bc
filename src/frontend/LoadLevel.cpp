#include "frontend/LoadLevel.h"

#include "frontend/MenuManager.h"
#include "frontend/SceneNames.h"
#include "level/progress.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace game {

void LoadLevel::Describe(platform::Fields& f) {
    f.ref("MenuScript", MenuScript);
    f.op("LoadNewLevel", &LoadLevel::LoadNewLevel);
}

void LoadLevel::Awake() {
    world().display().reduceMotion = progress::ReduceMotion(world().prefs());
}

void LoadLevel::LoadNewLevel() {
    if (world().ActiveScene() != scenes::kMainMenu) {
        world().LoadScene(scenes::kMainMenu);
        return;
    }
    // The menu scene must hand its switch the menu; content that does not gets a clear line in
    // the log and stays on the menu rather than reading nowhere.
    if (!MenuScript) {
        world().log().Write("LoadLevel: the main menu gives its scene switch no MenuScript");
        return;
    }
    const std::string_view scene = scenes::LaneScene(MenuScript->CarrilActual);
    if (!scene.empty()) world().LoadScene(scene);
}

}  // namespace game
