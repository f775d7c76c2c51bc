#pragma once
// A banner that explains a new kind of obstacle the first time a player meets it: the level's
// generator calls Show when one comes onto the field; the first call on a save sets the
// banner's words in the game's language, pops it in for `Seconds` of play and remembers, under
// `Key`, that it was shown, so no later call (this run or any other) shows it again. It only
// draws: play goes on under it, nothing waits for it and no draw of chance is taken.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace game {

class Hint : public platform::Component {
public:
    LD_COMPONENT(Hint)
    std::string Key;      // the save key of this hint, a flag: 1 once shown
    std::string English;  // the words, as the Language preference picks them
    std::string Spanish;
    float Seconds = 3;  // how long it stays up, in the game's time

    void Describe(platform::Fields& f) override;
    // Shows the hint unless this save has seen it. Returns whether it showed.
    bool Show();
    bool showing() const { return showing_; }

private:
    platform::Routine ShowFor();
    bool showing_ = false;
};

}  // namespace game
