#pragma once
// The scene switch that every scene carries, on the object of its screen-transition animator:
// once the transition has covered the screen, the animation calls LoadNewLevel. The main menu
// opens the scene of the lane the character stands on; every other scene returns to the menu.
#include "platform/core/Component.h"

namespace game {

class MenuManager;

class LoadLevel : public platform::Component {
public:
    LD_COMPONENT(LoadLevel)

    // Set in the main menu only; other scenes never read it.
    platform::Ref<MenuManager> MenuScript;

    void Describe(platform::Fields& f) override;
    // Every scene carries one, so each scene's first frame already draws with the stored
    // choice of motion.
    void Awake() override;

private:
    // Called by the transition animation's event (by name, through Describe), nothing else.
    void LoadNewLevel();
};

}  // namespace game
