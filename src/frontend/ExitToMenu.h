#pragma once
// A screen that is not built yet: it names itself in the chosen language, says it is coming,
// and its exit leaves through the screen transition like every other screen, so the menu
// comes back on the lane that opened it.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace game {

class ExitToMenu : public platform::Component {
public:
    LD_COMPONENT(ExitToMenu)

    platform::Ref<platform::Animator> ScreenTransition;
    platform::Ref<platform::Label> TitleTxt;
    platform::Ref<platform::Label> NoteTxt;
    platform::Ref<platform::Label> ExitTxt;
    std::string TitleEnglish;
    std::string TitleSpanish;

    void Describe(platform::Fields& f) override;
    void Start() override;

    void ExitButton();
};

}  // namespace game
