#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Bindings.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Content.h"
#include "platform/core/Math.h"

namespace platform {

class DrawList;
struct CanvasPlacement;

// A held button darkens so the player sees the press; a switched-off control fades.
inline constexpr float kPressedShade = 0.75f;
inline constexpr float kDisabledAlpha = 0.45f;

// An on-screen control: a press (a finger, the mouse or a bound key) calls onDown, its release
// calls onUp, and a release over the same button also calls onClick. The hit box is `size`
// reference pixels centred on the object, or the size of the object's Image when unset.
// Routing is the UiSystem's; a non-interactable, disabled or inactive button gets nothing.
// The keyboard and a controller reach it through the focus (UiSystem), drawn as a ring.
class Button : public Component {
public:
    LD_COMPONENT(Button)
    std::string_view PartName() const override { return "button"; }
    void Describe(Fields& f) override;

    // The hit box size: `size`, else the Image's, else nothing to hit.
    Vec2 HitSize() const;
    bool pressed() const { return presses_ > 0; }
    // Whether it takes part in hit-testing now: a non-interactable button still covers what is
    // below it, so a greyed-out menu button never lets a tap through to the field.
    bool Present() const;
    // Whether routed input may reach it now: `interactable`, or its owner's rule when it gave one.
    bool Reachable() const { return (reachRule_ ? reachRule_() : interactable) && Present(); }
    // Code that decides the button's reach each time it is asked, in place of `interactable`:
    // a state that changes after the frame's updates (a routine's) then holds for the very next
    // input. `interactable` only shows it (the face fades by it), the owner keeping it in step
    // once a frame. An empty rule gives the reach back to `interactable`.
    void SetReachRule(std::function<bool()> rule) { reachRule_ = std::move(rule); }
    // Whether the player's leaving (the window's focus lost, a pad pulled out) reaches it now,
    // when it lists the key "FocusLost": as any press does, unless its owner gave a rule for it,
    // asked at that moment. A pause button may have one: where the player's own presses may not
    // pause (a resume under way, the game still paused), the game still holds the pause for a
    // player who has gone.
    bool ReachableOnFocusLoss() const {
        return focusLossRule_ ? focusLossRule_() && Present() : Reachable();
    }
    void SetFocusLossRule(std::function<bool()> rule) { focusLossRule_ = std::move(rule); }

    // For the UiSystem (and tests): one press begins or ends. Each source (finger or key) is
    // its own press, so two fingers on one button call onDown twice.
    void Press(bool withSound = true);
    void Release(bool click);
    // A press that ends without onUp: the button could no longer be reached at its release.
    void Drop() {
        if (presses_ > 0) --presses_;
    }
    // The first fault of the last bound call, for the log; empty when all went well.
    const std::string& lastError() const { return lastError_; }

    bool focused() const { return focused_; }
    void SetFocused(bool f) { focused_ = f; }
    // `c`, a face of the button, as the player should see it now: faded while it cannot be
    // pressed, darker while held.
    Color Shade(Color c) const;
    // The focus ring round its hit box at `at` (drawn only while it has the focus).
    void DrawFocusRing(DrawList& list, const CanvasPlacement& at) const;

    OpCalls onDown, onUp, onClick;
    std::vector<std::string> keys;
    bool interactable = true;
    // Whether the keyboard's and the controller's focus stops on it. A control that only
    // stands for keys of its own (a screen half that dashes) sets false.
    bool focusable = true;
    Vec2 size{0, 0};
    Asset<AudioClip> sound;      // played on each press, through the UiSystem's sound player
    std::string soundVolumeKey;  // the float preference that sets its volume; empty: full

private:
    void Call(const OpCalls& calls);
    void PlaySound();

    std::function<bool()> reachRule_;
    std::function<bool()> focusLossRule_;
    int presses_ = 0;
    bool focused_ = false;
    std::string lastError_;
};

}  // namespace platform
