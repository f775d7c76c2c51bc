#pragma once
#include <string>

#include "platform/core/Bindings.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"

namespace platform {

class DrawList;

// A horizontal slider, `size` reference pixels centred on the object: a finger (or the mouse)
// that goes down anywhere on it, or within `grab` reference pixels around it, moves the value
// there and drags it between min and max. The knob's centre travels between the track's ends
// inset by the knob's radius, so the knob never shows past the track, and a press anywhere on
// the knob at an end stores exactly that end. The keyboard reaches it through focus (see UiSystem):
// Left and Right move a focused slider by `step`. Each change calls onChange; a bound operation
// that takes one number receives the new value. Drawn as a track, a fill up to the value and a
// knob, ringed while it has the focus.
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
    // The knob's diameter, a share of the slider's height: larger while a finger drags it.
    static constexpr float kKnobShare = 0.8f, kDraggedKnobShare = 0.95f;
    // Where the knob's centre can go (x on the canvas) for a slider drawn over `drawn`.
    struct Travel {
        float left, right;
    };
    static Travel KnobTravel(const CanvasRect& drawn);
    // The value under a canvas x coordinate for a slider drawn over `drawn`: exactly min or max
    // from the knob's centre at an end outwards.
    float ValueAt(float canvasX, const CanvasRect& drawn) const;
    // The area that takes a press: `drawn` grown by `grab` on every side.
    CanvasRect HitRect(const CanvasRect& drawn) const;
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
    // Its track, the fill up to the knob and the knob at `at`, haloed while it has the focus.
    void Draw(DrawList& list, const CanvasPlacement& at) const;

    float value = 0;
    float min = 0, max = 1;
    float step = 0;  // one key press; 0: a tenth of the range
    OpCalls onChange;
    Vec2 size{600, 80};
    float grab =
        40;  // about a fingertip with the height: a press just off the track still takes it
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
