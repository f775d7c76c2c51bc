#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace platform {

void AnimationSystem::Add(Animator& a) {
    animators_.push_back(MakeRef(&a));
}

void AnimationSystem::Animate(World& world) {
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    const float scaled = world.clock().DeltaTime();
    const float real = world.clock().UnscaledDeltaTime();
    // By index and up to the count at the start: an event may instantiate objects whose
    // animators join (and first run) next frame.
    const std::size_t n = animators_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].get();
        if (!a || !a->enabled() || !a->object().activeInHierarchy()) continue;
        a->Advance(a->realTime() ? real : scaled);
    }
}

}  // namespace platform
