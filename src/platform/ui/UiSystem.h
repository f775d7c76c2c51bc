#pragma once
// Routes the frame's input (World::input()) to on-screen controls in phase 1 of the frame.
//
// Pointers: a finger (or the mouse, finger 0) that goes down on a control belongs to it until
// that finger goes up, wherever it is by then: a button gets onDown on the press and onUp on
// the release, plus onClick when the release is over the same button; a slider follows the
// finger. The topmost control under the pointer wins: higher order on top, then later in scene
// order. Keys: a key down presses the topmost button bound to it (repeats of a held key are
// ignored), its key up releases it with a click. A control that is not interactable, disabled,
// inactive or destroyed gets nothing, though a non-interactable one still covers what is below
// it. Losing focus releases every press without a click, then clicks the topmost button bound
// to the key name "FocusLost" (the pause button lists it beside "Escape") that the focus loss
// reaches (Button::ReachableOnFocusLoss).
//
// The focus: the keyboard's (and a game controller's) way to every control a finger reaches.
// One control at a time has it, drawn with a ring (a slider with a halo): any reachable button
// that calls something and whose `focusable` is set, or slider, that is on a canvas and not covered
// by another control (an open dialogue or menu dims what is below it, so the focus stays inside
// it). Keys that a reachable button is bound to stay that button's, so the arrows still dash in a
// level and walk the menu; the others move the focus. Down and Tab move it to the next control in
// reading order (top to bottom, then left to right, wrapping), Up to the previous; Left and
// Right step a focused slider one step, or move to the neighbouring control of the same row.
// With nothing focused, Left and Right focus the first slider and step it (a screen of sliders
// answers at once); without one they focus the first control. Return and Space press the
// focused button (its release clicks it), before any button bound to them. A finger on a slider
// gives it the focus. A focused control that goes out of reach or is covered loses it. A held
// Left or Right repeats on a slider after kRepeatDelay, every kRepeatEvery (real time).
//
// Modal layers (platform/ui/Modal.h): while one is up, everything above (the focus too) applies
// only to the controls beneath the topmost layer up, and nothing else gets anything: a touch
// elsewhere, a key no control of the layer is bound to, a finger or key held on a control outside
// it (let go without a call), the focus-loss click of a pause button behind it. InputLayer is that
// one rule.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Input.h"
#include "platform/core/System.h"
#include "platform/ui/Canvas.h"

namespace platform {

class Button;
class Modal;
class Object;
class Slider;
struct AudioClip;

class UiSystem : public System {
public:
    // The key name a button lists to be clicked when the window loses focus.
    static constexpr std::string_view kFocusLostKey = "FocusLost";
    static constexpr double kRepeatDelay = 0.4;
    static constexpr double kRepeatEvery = 0.08;

    void Input(World& world) override;
    void SceneUnloading(World& world) override;

    // Routes one event now (Input routes the queue through this).
    void Route(World& world, const InputEvent& e);

    // The topmost reachable control under a canvas point.
    struct Hit {
        Button* button = nullptr;
        Slider* slider = nullptr;
        CanvasRect rect;
        explicit operator bool() const { return button || slider; }
    };
    Hit ControlAt(const World& world, Vec2 canvasPoint) const;
    // The modal layer that has the input now: the topmost one up; null when none is.
    const Modal* InputLayer(const World& world) const;

    // Buttons' press sounds go through this; the engine points it at its audio system (this
    // library does not link audio, and a silent world simply leaves it unset).
    using SoundPlayer = std::function<void(const std::shared_ptr<const AudioClip>&, float volume)>;
    void SetSoundPlayer(SoundPlayer player) { playSound_ = std::move(player); }
    bool hasSoundPlayer() const { return static_cast<bool>(playSound_); }
    void PlaySound(const std::shared_ptr<const AudioClip>& clip, float volume = 1) const {
        if (playSound_ && clip) playSound_(clip, volume);
    }

    // A control calls this as it calls into the game: the call may move, hide or cover the
    // control with the focus, so the next look at the focus reads the scene again.
    void ControlCalled() { focusChecked_ = false; }

    // How many fingers and keys hold a control now.
    std::size_t HeldCount() const { return fingers_.size() + keys_.size(); }
    // The control with the focus, if any.
    Slider* FocusedSlider() const { return focus_.slider.get(); }
    Button* FocusedButton() const { return focus_.button.get(); }
    // Every control the focus can stop on now, in reading order.
    struct Control {
        Button* button = nullptr;
        Slider* slider = nullptr;
        Vec2 centre;
        bool operator==(const Control&) const = default;
    };
    std::vector<Control> FocusOrder(const World& world) const;

private:
    struct FingerHold {
        int finger = 0;
        Ref<Button> button;
        Ref<Slider> slider;
    };
    struct KeyHold {
        std::string key;
        Ref<Button> button;
    };

    void PointerDown(World& world, const InputEvent& e);
    void PointerMove(World& world, const InputEvent& e);
    void PointerUp(World& world, const InputEvent& e);
    // Ends a finger's hold; `at` is where it went up, empty when the up was lost.
    void EndFinger(World& world, int finger, std::optional<Vec2> at);
    void KeyDown(World& world, const InputEvent& e);
    void KeyUp(World& world, const InputEvent& e);
    // The topmost button bound to `key` that it reaches; for the focus loss, as each button's
    // focus-loss reach says.
    Button* ButtonForKey(const World& world, std::string_view key, bool focusLoss = false) const;
    // Whether input may reach a control on `o` under the layer that has the input.
    static bool Admits(const Modal* layer, const Object& o);
    void LoseFocus(World& world);
    // Lets every press go without a click; a control outside `layer` gets no call at all.
    void ReleaseAll(const Modal* layer);
    void Drag(Slider& s, Vec2 canvasPoint) const;
    // Keys no button took; each returns whether it took the key.
    bool NavigationKeyDown(World& world, std::string_view key);
    bool PressFocused(World& world, std::string_view key);
    bool MoveFocus(World& world, int direction);
    bool MoveInRow(World& world, int direction);
    void StepSlider(World& world, Slider& s, std::string_view key, int direction);
    bool Focusable(const World& world, const Control& c) const;
    // Drops a focus whose control went out of reach or under a cover. It reads the whole scene,
    // so it looks again only once something may have changed since its last look: the frame's
    // updates, an event routed, a control's call into the game, a new focus.
    void DropLostFocus(const World& world);
    void Focus(Button* b, Slider* s);
    void FocusFromOrder(const Control& c);
    void RepeatHeldStep(World& world);

    std::vector<FingerHold> fingers_;
    std::vector<KeyHold> keys_;
    struct Focused {
        Ref<Button> button;
        Ref<Slider> slider;
        explicit operator bool() const { return button || slider; }
    } focus_;
    // Whether DropLostFocus has looked since anything could have changed its answer.
    bool focusChecked_ = false;
    // A held Left or Right stepping the focused slider.
    struct StepHold {
        std::string key;
        int direction = 0;
        double next = 0;  // real time of the next repeat
    };
    std::optional<StepHold> stepping_;
    SoundPlayer playSound_;
};

// Key names compare without regard to case ("a" is "A").
bool SameKey(std::string_view a, std::string_view b);

}  // namespace platform
