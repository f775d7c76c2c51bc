#pragma once
// Keeps an on-screen element over a world object as the camera moves: the menu's name plates,
// record labels and unlock notes are text on the canvas, but they belong to their lanes and
// scroll with the carousel. Put it on a direct child of the canvas object.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace game {

class CanvasFollow : public platform::Component {
public:
    LD_COMPONENT(CanvasFollow)

    platform::ObjectHandle Target;
    platform::Vec2 Offset;  // world units from the target

    void Describe(platform::Fields& f) override;
    void Update() override;
};

}  // namespace game
