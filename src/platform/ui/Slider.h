#pragma once
#include <string>

#include "platform/core/Bindings.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

// A horizontal slider, `size` reference pixels centred on the object: a finger (or the mouse)
// that goes down on it drags the value between min (left end) and max (right end). Each change
// calls onChange; a bound operation that takes one number receives the new value. Drawn as a
// track, a fill up to the value and a knob.
class Slider : public Component {
public:
    LD_COMPONENT(Slider)
    std::string_view PartName() const override { return "slider"; }
    void Describe(Fields& f) override;
    void Awake() override;

    // Clamped to min..max; calls onChange when the value changes.
    void SetValue(float v);
    // The same without onChange: for showing a stored setting.
    void SetValueWithoutNotify(float v);
    // The value under a canvas x coordinate, given the slider's centre and width on the canvas.
    float ValueAt(float canvasX, float centerX, float width) const;
    // 0..1 along the track.
    float Fraction() const;
    bool Present() const;
    bool Reachable() const { return interactable && Present(); }
    bool dragging() const { return dragging_; }
    void SetDragging(bool d) { dragging_ = d; }

    float value = 0;
    float min = 0, max = 1;
    OpCalls onChange;
    Vec2 size{600, 80};
    Color color{0.0f, 0.9f, 1.0f, 1.0f};  // fill and knob
    Color trackColor{1.0f, 1.0f, 1.0f, 0.18f};
    int order = 0;
    bool interactable = true;

private:
    void Notify();
    bool dragging_ = false;
};

// Calls each binding with `arg` when its operation takes one argument, with none otherwise.
// Returns the first fault (empty when all went well); a binding whose target is gone is skipped.
std::string InvokeWith(const OpCalls& calls, float arg);

}  // namespace platform
