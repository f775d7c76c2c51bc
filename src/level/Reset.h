#pragma once
#include "platform/core/Component.h"

namespace game {

class PersonajeController;

// The retry control of the death screen.
class Reset : public platform::Component {
public:
    LD_COMPONENT(Reset)
    platform::Ref<PersonajeController> PjScript;
    void Describe(platform::Fields& f) override;
    void Resetear();
};

}  // namespace game
