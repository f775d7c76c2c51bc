#pragma once
// Game controllers, whatever reports them (SDL's game-controller API on the desktop, the
// browser's Gamepad API, script mode), mapped onto the key names the game's controls already
// take, so a pad drives every screen as the keyboard does:
//
//   dpleft, leftshoulder, left stick left    "Left"     (dash, walk the menu, move the focus)
//   dpright, rightshoulder, left stick right "Right"
//   dpup, dpdown                             "Up", "Down" (move the focus)
//   a                                        "Return"   (confirm, press the focused control)
//   b                                        "Escape"   (back)
//   start                                    "Pause"    (pause and resume a level)
//
// Buttons carry SDL's game-controller names. A press is a key down and its release a key up,
// so a held dash stays and a quick one catches up exactly as a held key or touch does. Two
// sources of one key (the d-pad and a shoulder) make one press, released when the last lets
// go. The stick presses past half way and lets go below kStickRelease, so a stick resting
// near the threshold does not chatter. A pad pulled out lets go of all it held and then
// reports a lost focus: a level pauses, as when the window loses the focus.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Input.h"

namespace platform {

class GamepadInput {
public:
    static constexpr float kStickPress = 0.5f;
    static constexpr float kStickRelease = 0.3f;

    // The buttons the game maps, in SDL's names, for messages and checks.
    static const std::vector<std::string_view>& Buttons();
    static bool IsButton(std::string_view name);

    // A pad came (again); its id is the backend's (an SDL instance id, a browser index).
    void Connect(int pad);
    // The pad went away: what it held is released, then the focus is reported lost.
    void Disconnect(int pad, InputQueue& out);
    // A button of a connected pad; a name the game does not map is ignored.
    void Button(int pad, std::string_view name, bool down, InputQueue& out);
    // An axis of a connected pad, -1..1 (clamped); only "leftx" is mapped.
    void Axis(int pad, std::string_view axis, float value, InputQueue& out);
    // Forgets every press without a key up: the window lost the focus, which has released
    // every control already, and the releases may never come.
    void Forget() { holds_.clear(); }

    bool connected(int pad) const;
    int connectedCount() const { return static_cast<int>(pads_.size()); }

private:
    struct Hold {
        int pad;
        std::string source;  // a button name, or "leftx-" / "leftx+"
        std::string key;
    };
    void Press(int pad, std::string_view source, std::string_view key, InputQueue& out);
    void Release(int pad, std::string_view source, InputQueue& out);
    bool KeyHeld(std::string_view key) const;

    std::vector<Hold> holds_;
    std::vector<int> pads_;
};

}  // namespace platform
