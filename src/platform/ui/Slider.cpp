#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Describe.h"
#include "platform/core/World.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace platform {

// Skips targets that are gone or not ready, and carries on after a fault, returning the first one.
// Operations that don't declare exactly one parameter are called without the value.
std::string InvokeWith(const OpCalls& calls, float arg) {
    std::string first;
    const Value args[] = {Value(arg)};
    for (const auto& call : calls.calls) {
        Object* o = call.target.get();
        if (!o) continue;
        Component* comp = o->GetByType(call.component);
        if (!comp || !o->world().ReadyForCalls(*comp)) continue;
        const OpDecl* op = DeclarationOf(*comp).FindOp(call.op);
        const bool takesValue = op && op->arity == 1;
        auto e = CallOperation(
            *comp, call.op, takesValue ? std::span<const Value>(args) : std::span<const Value>());
        if (first.empty()) first = std::move(e);
    }
    return first;
}

void Slider::Describe(Fields& f) {
    f.value("value", value).value("min", min).value("max", max).value("step", step);
    f.ref("onChange", onChange);
    f.value("size", size).value("grab", grab).value("color", color).value("trackColor", trackColor);
    f.value("order", order).value("interactable", interactable);
    f.state("dragging", dragging_).state("focused", focused_);
    f.op("SetValue", &Slider::SetValue);
}

void Slider::Awake() {
    if (max < min) std::swap(min, max);
    value = std::clamp(value, min, max);
}

void Slider::SetValueWithoutNotify(float v) {
    value = std::clamp(v, min, max);
}

void Slider::SetValue(float v) {
    const float before = value;
    SetValueWithoutNotify(v);
    // Compared after clamping, so pushing past max while already there notifies nobody.
    if (value != before) Notify();
}

Slider::Travel Slider::KnobTravel(const CanvasRect& drawn) {
    // Inset by the largest knob, so the knob a finger holds stays on the track too; a slider
    // taller than wide still keeps half its width to travel.
    const float inset = std::min(drawn.size.y * kDraggedKnobShare, drawn.size.x / 2) / 2;
    return {drawn.center.x - drawn.size.x / 2 + inset, drawn.center.x + drawn.size.x / 2 - inset};
}

float Slider::ValueAt(float canvasX, const CanvasRect& drawn) const {
    const Travel travel = KnobTravel(drawn);
    const float span = travel.right - travel.left;
    if (span <= 0) return value;
    const float t = (canvasX - travel.left) / span;
    // The ends are the exact bounds, not min plus the whole range, which can round off max.
    if (t <= 0) return min;
    if (t >= 1) return max;
    return min + t * (max - min);
}

CanvasRect Slider::HitRect(const CanvasRect& drawn) const {
    const float g = std::max(grab, 0.0f);
    return {drawn.center, {drawn.size.x + 2 * g, drawn.size.y + 2 * g}};
}

float Slider::StepSize() const {
    return step > 0 ? step : (max - min) / 10;
}

void Slider::StepBy(int direction) {
    const float size = StepSize();
    if (size <= 0 || direction == 0) return;
    // Within a thousandth of a step counts as on it: 0.3 stored as 0.29999998 steps to 0.4.
    constexpr float kOnStep = 1e-3f;
    const float at = (value - min) / size;
    // Lands on the step grid counted from min: at 3.4, up goes to 4 and down to 3.
    const float next = direction > 0 ? std::floor(at + kOnStep) + 1 : std::ceil(at - kOnStep) - 1;
    SetValue(min + next * size);
}

float Slider::Fraction() const {
    return max > min ? (value - min) / (max - min) : 0.0f;
}

bool Slider::Present() const {
    return enabled() && object().activeInHierarchy() && !object().pendingDestroy();
}

void Slider::Notify() {
    if (auto* ui = world().GetSystem<UiSystem>()) ui->ControlCalled();
    const auto e = InvokeWith(onChange, value);
    if (!e.empty()) world().log().Write(object().Path() + ": Slider: " + e);
}

// A track, the part of it up to the knob, and the knob on top, inside the track's ends.
void Slider::Draw(DrawList& list, const CanvasPlacement& at) const {
    const Vec2 drawn = at.Scaled(size);
    const Vec2 centre = CanvasToDrawSpace(at.position);
    const float trackH = drawn.y * 0.3f;
    const float left = centre.x - drawn.x / 2;
    const auto travel = KnobTravel({centre, drawn});
    const float knobX = travel.left + (travel.right - travel.left) * Fraction();
    const float filled = knobX - left;
    Color fill = color;
    if (!interactable) fill.a *= kDisabledAlpha;
    constexpr auto U = DrawSpace::Ui;
    list.AddRoundRect(U, centre, {drawn.x, trackH}, trackH / 2, trackColor, order);
    if (Fraction() > 0)
        list.AddRoundRect(U, {left + filled / 2, centre.y}, {filled, trackH}, trackH / 2, fill,
                          order);
    const float knob = drawn.y * (dragging() ? kDraggedKnobShare : kKnobShare);
    // The keyboard's slider: a soft halo round the knob, in the knob's own colour.
    if (focused()) {
        Color halo = fill;
        halo.a *= 0.35f;
        const float ring = drawn.y * 1.25f;
        list.AddEllipse(U, {knobX, centre.y}, {ring, ring}, halo, order);
    }
    list.AddEllipse(U, {knobX, centre.y}, {knob, knob}, fill, order);
}

}  // namespace platform
