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
// to the key name "FocusLost" (the pause button lists it beside "Escape").
//
// Sliders and the keyboard take the keys no button is bound to. One slider at a time has the
// focus (drawn with a halo): a finger on a slider gives it the focus; Down or Tab moves it to the
// next reachable slider in scene order, Up to the previous. Left and Right move the focused
// slider one step; with none focused they focus the first slider and step it. A held Left or
// Right repeats after kRepeatDelay, every kRepeatEvery (real time).
//
// Modal layers (platform/ui/Modal.h): while one is up, everything above applies only to the
// controls beneath the topmost layer up, and nothing else gets anything: a touch elsewhere, a
// key no control of the layer is bound to, a finger or key held on a control outside it (let go
// without a call), the focus-loss click of a pause button behind it. InputLayer is that one rule.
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

    // How many fingers and keys hold a control now.
    std::size_t HeldCount() const { return fingers_.size() + keys_.size(); }
    // The slider with the keyboard focus, if any.
    Slider* FocusedSlider() const { return focus_.get(); }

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
    Button* ButtonForKey(const World& world, std::string_view key) const;
    // Whether input may reach a control on `o` under the layer that has the input.
    static bool Admits(const Modal* layer, const Object& o);
    void LoseFocus(World& world);
    // Lets every press go without a click; a control outside `layer` gets no call at all.
    void ReleaseAll(const Modal* layer);
    void Drag(Slider& s, Vec2 canvasPoint) const;
    // Slider keys; each returns whether it took the key.
    bool SliderKeyDown(World& world, std::string_view key);
    bool MoveFocus(World& world, int direction);
    void Focus(Slider* s);
    void RepeatHeldStep(World& world);

    std::vector<FingerHold> fingers_;
    std::vector<KeyHold> keys_;
    Ref<Slider> focus_;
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
