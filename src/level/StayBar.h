#pragma once
// A thin bar over the runner while it stays in a side lane, emptying from full to nothing over
// the stay's longest time (MaxStay), so the dash back never comes as a surprise. It only draws:
// it reads the player controller and changes nothing of play.
#include "level/PersonajeController.h"
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace game {

class StayBar : public platform::Component {
public:
    LD_COMPONENT(StayBar)
    platform::Ref<PersonajeController> Runner;
    float Width = 1.4f;  // world units, full

    void Describe(platform::Fields& f) override;
    void Start() override;
    void Update() override;

private:
    platform::Sprite* bar_ = nullptr;  // on this object
};

}  // namespace game
