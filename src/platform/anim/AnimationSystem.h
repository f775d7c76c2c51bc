#pragma once
// Advances every enabled animator on an active object in the Animate phase of the frame, in the
// order the animators joined the world. Animators sign themselves up when they wake, so a frame
// walks the animators only, not every component of the scene.
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/System.h"

namespace platform {

class Animator;

class AnimationSystem : public System {
public:
    void Animate(World& world) override;
    void Add(Animator& a);
    std::size_t count() const { return animators_.size(); }

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace platform
