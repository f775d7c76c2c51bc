#pragma once
#include <string>

#include "platform/core/Bindings.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

// A horizontal slider, `size` reference pixels centred on the object: a finger (or the mouse)
// that goes down anywhere on it moves the value there and drags it between min (left end) and
// max (right end). The keyboard reaches it through focus (see UiSystem): Left and Right move a
// focused slider by `step`. Each change calls onChange; a bound operation that takes one number
// receives the new value. Drawn as a track, a fill up to the value and a knob, ringed while it
// has the focus.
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
    // One key press: to the next multiple of the step (counted from min) in that direction
    // (+1 right, -1 left), so a value set by a finger comes back onto the steps. Notifies.
    void StepBy(int direction);
    // The step in value units: `step`, or a tenth of the range when that is not positive.
    float StepSize() const;
    // 0..1 along the track.
    float Fraction() const;
    bool Present() const;
    bool Reachable() const { return interactable && Present(); }
    bool dragging() const { return dragging_; }
    void SetDragging(bool d) { dragging_ = d; }
    bool focused() const { return focused_; }
    void SetFocused(bool f) { focused_ = f; }

    float value = 0;
    float min = 0, max = 1;
    float step = 0;  // one key press; 0: a tenth of the range
    OpCalls onChange;
    Vec2 size{600, 80};
    Color color{0.0f, 0.9f, 1.0f, 1.0f};  // fill and knob
    Color trackColor{1.0f, 1.0f, 1.0f, 0.18f};
    int order = 0;
    bool interactable = true;

private:
    void Notify();
    bool dragging_ = false;
    bool focused_ = false;
};

// Calls each binding with `arg` when its operation takes one argument, with none otherwise.
// Returns the first fault (empty when all went well); a binding whose target is gone is skipped.
std::string InvokeWith(const OpCalls& calls, float arg);

}  // namespace platform
