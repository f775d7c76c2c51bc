/*
 * Shows the runner's StayLeft as a bar: Start finds and hides the sprite, Update sizes it.
 */
#include "level/StayBar.h"

#include "platform/core/Describe.h"
#include "platform/core/Object.h"

namespace game {

void StayBar::Describe(platform::Fields& f) {
    f.ref("Runner", Runner).required();
    f.value("Width", Width).range(0, 100);
}

void StayBar::Start() {
    bar_ = object().Get<platform::Sprite>();
    if (bar_) bar_->SetVisible(false);
}

void StayBar::Update() {
    if (!bar_) return;
    // Without a runner, -1 takes the same hidden path as no time left.
    const float left = Runner ? Runner->StayLeft() : -1;
    bar_->SetVisible(left > 0);
    bar_->size.x = Width * (left > 0 ? left : 0);
}

}  // namespace game
