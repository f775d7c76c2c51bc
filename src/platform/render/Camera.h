#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {

// The view of the world: centred on its object (tag it "MainCamera"), showing viewHeight world
// units from top to bottom of the 9:16 game area. A camera can be moved or parented like any
// object; its rotation and scale are ignored, so a shaking or zoomed parent only moves it.
class Camera : public Component {
public:
    LD_COMPONENT(Camera)
    std::string_view PartName() const override { return "camera"; }
    void Describe(Fields& f) override;

    float viewHeight = 20;
    Color background{0.035f, 0.039f, 0.078f, 1};
};

}  // namespace platform
