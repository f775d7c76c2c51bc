#pragma once
// The credits screen: who made the game and its music, in the chosen language.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace game {

class CreditsManager : public platform::Component {
public:
    LD_COMPONENT(CreditsManager)

    // 0 the title, 1 its second copy, 2 to 5 the credit lines.
    std::vector<platform::Ref<platform::Label>> Title;
    platform::Ref<platform::Animator> Transition;

    void Describe(platform::Fields& f) override;
    void Start() override;

    void ExitButton();

private:
    void SetLanguage();
};

}  // namespace game
