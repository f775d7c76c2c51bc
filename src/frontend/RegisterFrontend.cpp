/*
 * Hands each front-end component class to the registry under its own type. A new front-end
 * component needs an Add line here besides its header, or this function leaves it unregistered.
 */
#include "frontend/RegisterFrontend.h"

#include "frontend/CanvasFollow.h"
#include "frontend/CreditsManager.h"
#include "frontend/LanguageManager.h"
#include "frontend/LoadLevel.h"
#include "frontend/LocalizedText.h"
#include "frontend/LogrosManager.h"
#include "frontend/MenuManager.h"
#include "frontend/SettingsManager.h"
#include "platform/core/Registry.h"

namespace game {

void RegisterFrontend(platform::Registry& registry) {
    registry.Add<LoadLevel>();
    registry.Add<MenuManager>();
    registry.Add<LanguageManager>();
    registry.Add<SettingsManager>();
    registry.Add<LogrosManager>();
    registry.Add<CreditsManager>();
    registry.Add<CanvasFollow>();
    registry.Add<LocalizedText>();
}

}  // namespace game
