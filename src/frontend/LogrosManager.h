#pragma once
// The achievements screen: the five achievements, named and explained in the chosen language,
// each covered by a lock until it is earned. It only reads the achievement flags; the levels
// write them.
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Label.h"

namespace game {

class LogrosManager : public platform::Component {
public:
    LD_COMPONENT(LogrosManager)

    std::vector<platform::ObjectHandle> Candados;  // element i: the lock over achievement i+1
    platform::Ref<platform::Animator> Transition;
    // 0 the title, 1 its second copy; then achievement k's name at 2k, its condition at 2k+1.
    std::vector<platform::Ref<platform::Label>> Texts;

    void Describe(platform::Fields& f) override;
    void Start() override;

    void Exit();

private:
    void SetLanguage();
};

}  // namespace game
