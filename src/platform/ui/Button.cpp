#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/core/Describe.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace platform {

void Button::Describe(Fields& f) {
    f.ref("onDown", onDown).ref("onUp", onUp).ref("onClick", onClick);
    f.value("keys", keys).value("interactable", interactable).value("size", size);
    f.value("focusable", focusable);
    f.ref("sound", sound).value("soundVolumeKey", soundVolumeKey);
    f.state("presses", presses_).state("focused", focused_);
}

Vec2 Button::HitSize() const {
    if (size.x > 0 && size.y > 0) return size;
    if (const auto* img = object().Get<Image>()) return img->size;
    return {0, 0};
}

bool Button::Present() const {
    return enabled() && object().activeInHierarchy() && !object().pendingDestroy();
}

void Button::Press(bool withSound) {
    ++presses_;
    if (withSound) PlaySound();
    Call(onDown);
}

void Button::Release(bool click) {
    if (presses_ > 0) --presses_;
    Call(onUp);
    if (click) Call(onClick);
}

void Button::Call(const OpCalls& calls) {
    lastError_ = Invoke(calls);
    if (!lastError_.empty()) world().log().Write(object().Path() + ": Button: " + lastError_);
}

void Button::PlaySound() {
    if (!sound) return;
    // A scene names the preference that holds its effects volume, so a muted player stays
    // muted; without one the click plays at full volume.
    const float stored = soundVolumeKey.empty() ? 1.0f : world().prefs().GetFloat(soundVolumeKey);
    const float volume = stored > 0.0f ? std::min(stored, 1.0f) : 0.0f;  // a hand-edited save too
    if (auto* ui = world().GetSystem<UiSystem>()) ui->PlaySound(sound.ptr, volume);
}

}  // namespace platform
