#pragma once
// SDL events to the backend-neutral InputEvents the game routes to its controls.
//
// Pointers: the left mouse button is finger 0; touches get fingers 1, 2, ... (the lowest free
// number, reused once lifted). Positions are 0..1 of the game area, y down; a position in a
// letterbox bar falls outside 0..1 and hits nothing. Moves are reported only while a pointer is
// down (a touch screen has no hover). SDL's own mouse events made up from touches, and touches
// made up from the mouse, are dropped: one press gives exactly one down and one up.
//
// Keys: SDL's key names ("Left", "Right", "Up", "Down", "A".."Z", "0".."9", "Escape",
// "Return", "Space", "Backspace", "Tab", "F1".."F12"); held-key repeats are dropped.
//
// Game controllers (SDL's game-controller API; the window starts its subsystem): each one
// plugged in, at start or later, is opened and its buttons and left stick go through the
// engine's GamepadInput (platform/core/Gamepad.h), the mapping every backend shares. One
// pulled out lets go of what it held and reports a lost focus, so a level pauses.
//
// Window matters that are not input for the controls come back as WindowSignals. Losing focus
// is both: a FocusLost event (the game pauses on it) and a signal. Pointers held when focus goes
// are forgotten without an up, so a press can never turn into a click the player did not finish.
#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/core/Gamepad.h"
#include "platform/core/Input.h"
#include "platform/render/Viewport.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {

struct WindowSignals {
    bool quit = false;
    bool focusLost = false;
    bool focusGained = false;
    bool resized = false;  // the output size may have changed: refresh the viewport
    bool exposed = false;  // the window's pixels may be lost: draw the next frame anew
};

class EventTranslator {
public:
    // Appends what `e` means for the game to `out`; window matters go to `signals`.
    void Translate(const SDL_Event& e, const Viewport& viewport, InputQueue& out,
                   WindowSignals& signals);
    // Forget every held pointer.
    void Reset();
    int heldPointers() const { return int(fingers_.size()) + (mouseDown_ ? 1 : 0); }
    int connectedPads() const { return pads_.connectedCount(); }

private:
    void Mouse(const SDL_Event& e, const Viewport& viewport, InputQueue& out);
    void Touch(const SDL_Event& e, const Viewport& viewport, InputQueue& out);
    void Key(const SDL_Event& e, InputQueue& out);
    void Window(const SDL_Event& e, InputQueue& out, WindowSignals& signals);
    void LoseFocus(InputQueue& out, WindowSignals& signals);
    int FingerFor(SDL_FingerID id, bool assign);
    void Controller(const SDL_Event& e, InputQueue& out);

    std::vector<std::pair<SDL_FingerID, int>> fingers_;
    GamepadInput pads_;
    std::vector<SdlPtr<SDL_GameController>> controllers_;
    bool mouseDown_ = false;
};

}  // namespace platform
