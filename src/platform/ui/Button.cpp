#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/core/Describe.h"
#include "platform/core/World.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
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
    // Both sides must be positive: a size of {200, 0} falls through to the Image's.
    if (size.x > 0 && size.y > 0) return size;
    if (const auto* img = object().Get<Image>()) return img->size;
    return {0, 0};
}

bool Button::Present() const {
    return enabled() && object().activeInHierarchy() && !object().pendingDestroy();
}

Color Button::Shade(Color c) const {
    if (!interactable) return {c.r, c.g, c.b, c.a * kDisabledAlpha};
    if (pressed()) return {c.r * kPressedShade, c.g * kPressedShade, c.b * kPressedShade, c.a};
    return c;
}

// The keyboard's and the controller's button: a ring round its hit box, bright inside and dark
// outside, so it reads on light buttons and dark screens alike, above the button's own face.
void Button::DrawFocusRing(DrawList& list, const CanvasPlacement& at) const {
    constexpr float kGap = 14, kBright = 10, kDark = 5;
    constexpr Color kRing{1.0f, 0.85f, 0.1f, 1.0f}, kEdge{0.04f, 0.05f, 0.16f, 1.0f};
    int order = 0;
    if (const auto* img = object().Get<Image>())
        order = img->order;
    else if (const auto* label = object().Get<Label>())
        order = label->order;
    const Vec2 centre = CanvasToDrawSpace(at.position);
    const Vec2 box = at.Scaled(HitSize());
    constexpr auto U = DrawSpace::Ui;
    const Vec2 inner{box.x + 2 * kGap, box.y + 2 * kGap};
    list.AddOutline(U, centre, {inner.x + 2 * kBright, inner.y + 2 * kBright}, kBright, kRing,
                    order + 2);
    list.AddOutline(U, centre, {inner.x + 2 * (kBright + kDark), inner.y + 2 * (kBright + kDark)},
                    kDark, kEdge, order + 2);
}

void Button::Press(bool withSound) {
    ++presses_;
    if (withSound) PlaySound();
    Call(onDown);
}

void Button::Release(bool click) {
    // Stops at zero, so an unmatched release still calls onUp.
    if (presses_ > 0) --presses_;
    Call(onUp);
    if (click) Call(onClick);
}

void Button::Call(const OpCalls& calls) {
    if (auto* ui = world().GetSystem<UiSystem>(); ui && !calls.calls.empty()) ui->ControlCalled();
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
