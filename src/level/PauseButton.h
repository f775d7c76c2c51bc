#pragma once
// Keeps the level's pause control within reach only while a pause makes sense: not while the
// tutorial panel is up, the screen transition runs, the character is dying or the end titles
// play. Escape and losing the window's focus press the same control, so they obey it too.
// Out of reach, its whole icon dims, the bars drawn on its face as well as the face. Its reach
// is asked of it at each press, not set once a frame: play that a routine lets go on after the
// frame's updates (the end of a continue's delay, the cover lifting at the start or after the
// tutorial) takes a lost focus or a pad pulled out in the very next frame. The player gone
// (focus lost, pad pulled out) reaches it also while a continue's delay runs, the level still
// paused: the pause then holds, the menu back, where the player's own presses stay refused.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace game {

class LevelManager;

class PauseButton : public platform::Component {
public:
    LD_COMPONENT(PauseButton)
    platform::Ref<LevelManager> Level;

    void Describe(platform::Fields& f) override;
    void Start() override;
    void Update() override;
    bool Available() const;
    // Whether the player gone presses it now: whenever a pause is available, and during a
    // continue's delay.
    bool TakesFocusLoss() const;

private:
    bool Allows(bool duringResume) const;
    void LightIcon(bool lit);
    std::vector<float> iconAlpha_;  // the scene's alpha of each child image (the icon's bars)
    bool iconLit_ = true;
    platform::Button* button_ = nullptr;  // on this object: found once, it lives as long
};

}  // namespace game
