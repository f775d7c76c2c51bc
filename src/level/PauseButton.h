#pragma once
// Keeps the level's pause control within reach only while a pause makes sense: not while the
// tutorial panel is up, the screen transition runs, the character is dying or the end titles
// play. Escape and losing the window's focus press the same control, so they obey it too.
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace game {

class LevelManager;

class PauseButton : public platform::Component {
public:
    LD_COMPONENT(PauseButton)
    platform::Ref<LevelManager> Level;

    void Describe(platform::Fields& f) override;
    void Update() override;
    bool Available() const;
};

}  // namespace game
