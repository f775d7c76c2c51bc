#include "frontend/RegisterFrontend.h"

#include "frontend/CanvasFollow.h"
#include "frontend/ExitToMenu.h"
#include "frontend/LanguageManager.h"
#include "frontend/LoadLevel.h"
#include "frontend/LocalizedText.h"
#include "frontend/MenuManager.h"
#include "platform/core/Registry.h"

namespace game {

void RegisterFrontend(platform::Registry& registry) {
    registry.Add<LoadLevel>();
    registry.Add<MenuManager>();
    registry.Add<LanguageManager>();
    registry.Add<ExitToMenu>();
    registry.Add<CanvasFollow>();
    registry.Add<LocalizedText>();
}

}  // namespace game
