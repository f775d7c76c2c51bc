#pragma once
// The first scene of the game, run at every launch: it fixes the display for the whole run,
// and on the very first launch asks for English or Spanish and stores the first-run defaults
// before the menu opens. Every later launch goes straight to the menu.
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"

namespace game {

class LanguageManager : public platform::Component {
public:
    LD_COMPONENT(LanguageManager)

    platform::Ref<platform::Animator> ScreenTransition;

    void Describe(platform::Fields& f) override;
    void Start() override;

    void EnglishButton();
    void SpanishButton();

private:
    void Transicionar();
};

}  // namespace game
