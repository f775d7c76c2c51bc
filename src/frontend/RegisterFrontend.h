#pragma once

namespace platform {
class Registry;
}

namespace game {

// The front end's component classes: the scene switch, the menu, the language, settings,
// achievements and credits screens, and the helpers their scenes use.
void RegisterFrontend(platform::Registry& registry);

}  // namespace game
