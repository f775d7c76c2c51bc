#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace platform {

namespace {

// Finds how many arguments an operation takes, without building its caller twice.
class ArityVisitor final : public Fields {
public:
    explicit ArityVisitor(std::string_view name) : name_(name) {}
    int arity = -1;

protected:
    void Field(std::string_view, FieldRole, FieldSlot) override {}
    bool WantsOps(std::string_view n) const override { return arity < 0 && n == name_; }
    void Op(std::string_view, OpSlot op) override { arity = op.arity; }

private:
    std::string_view name_;
};

int Arity(Component& c, std::string_view op) {
    ArityVisitor v(op);
    v.self = &c;
    c.Describe(v);
    return v.arity;
}

}  // namespace

std::string InvokeWith(const OpCalls& calls, float arg) {
    std::string first;
    const Value args[] = {Value(arg)};
    for (const auto& call : calls.calls) {
        Object* o = call.target.get();
        if (!o) continue;
        Component* comp = o->GetByType(call.component);
        if (!comp || !o->world().ReadyForCalls(*comp)) continue;
        const bool takesValue = Arity(*comp, call.op) == 1;
        auto e = CallOperation(
            *comp, call.op, takesValue ? std::span<const Value>(args) : std::span<const Value>());
        if (first.empty()) first = std::move(e);
    }
    return first;
}

void Slider::Describe(Fields& f) {
    f.value("value", value).value("min", min).value("max", max).ref("onChange", onChange);
    f.value("size", size).value("color", color).value("trackColor", trackColor);
    f.value("order", order).value("interactable", interactable);
    f.state("dragging", dragging_);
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
    if (value != before) Notify();
}

float Slider::ValueAt(float canvasX, float centerX, float width) const {
    if (width <= 0) return value;
    const float t = std::clamp((canvasX - (centerX - width / 2)) / width, 0.0f, 1.0f);
    return min + t * (max - min);
}

float Slider::Fraction() const {
    return max > min ? (value - min) / (max - min) : 0.0f;
}

bool Slider::Present() const {
    return enabled() && object().activeInHierarchy() && !object().pendingDestroy();
}

void Slider::Notify() {
    const auto e = InvokeWith(onChange, value);
    if (!e.empty()) world().log().Write(object().Path() + ": Slider: " + e);
}

}  // namespace platform
