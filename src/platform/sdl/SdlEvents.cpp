/*
 * Sorts each SDL event by kind, and either appends matching game events to the caller's queue or
 * raises a flag in the caller's signals. Between calls it remembers which fingers and mouse button
 * are down and which controllers are open, so an up or a move counts only after a down that was
 * accepted. Pointer positions go from window or touch coordinates to the canvas and then to unit
 * coordinates. Losing focus wipes the held state, so later events of an old press are ignored.
 */
#include "platform/sdl/SdlEvents.h"

#include <algorithm>

namespace platform {
namespace {

InputEvent Of(InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    return e;
}

// Takes a canvas position, not a window one: callers run it through the viewport first, and only
// the last step to unit coordinates happens here.
InputEvent Pointer(InputEvent::Type type, int finger, Vec2 canvas) {
    const Vec2 unit = CanvasToUnit(canvas);
    InputEvent e = Of(type);
    e.finger = finger;
    e.x = unit.x;
    e.y = unit.y;
    return e;
}

}  // namespace

// Flags in `signals` are only ever raised here, so the caller has to clear them between rounds;
// `out` is likewise only appended to.
void EventTranslator::Translate(const SDL_Event& e, const Viewport& viewport, InputQueue& out,
                                WindowSignals& signals) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return Mouse(e, viewport, out);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return Touch(e, viewport, out);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return Key(e, out);
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return Controller(e, out);
        case SDL_WINDOWEVENT:
            return Window(e, out, signals);
        case SDL_APP_WILLENTERBACKGROUND:
            return LoseFocus(out, signals);
        case SDL_APP_DIDENTERFOREGROUND:
            signals.focusGained = true;
            return;
        case SDL_QUIT:
            signals.quit = true;
            return;
        default:
            return;
    }
}

// Queues nothing itself. The handles in `controllers_` stay open, since SDL does not announce a
// pad again merely because focus came back.
void EventTranslator::Reset() {
    fingers_.clear();
    mouseDown_ = false;
    pads_.Forget();
}

void EventTranslator::Mouse(const SDL_Event& e, const Viewport& viewport, InputQueue& out) {
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
        const Vec2 at = viewport.WindowToCanvas({float(e.motion.x), float(e.motion.y)});
        out.push_back(Pointer(InputEvent::Type::PointerMove, 0, at));
        return;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    // An up whose down went elsewhere (pressed outside the window) or a second down without an
    // up between would leave a control's pressed state unbalanced.
    if (down == mouseDown_) return;
    // Changed only once the event is accepted. After a Reset() this is false, so the late up of a
    // press held at that time equals it and is dropped above.
    mouseDown_ = down;
    const Vec2 at = viewport.WindowToCanvas({float(e.button.x), float(e.button.y)});
    out.push_back(
        Pointer(down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, 0, at));
}

// Gives the game's number for an SDL finger, or -1 if it is unknown and `assign` is false.
int EventTranslator::FingerFor(SDL_FingerID id, bool assign) {
    for (const auto& [sdl, ours] : fingers_)
        if (sdl == id) return ours;
    if (!assign) return -1;
    // Counts from 1 because the mouse uses 0. With 1 and 2 held, lifting 1 leaves 2 as it is, and
    // the next touch gets 1 again.
    int ours = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& f) { return f.second == ours; }))
        ++ours;
    fingers_.emplace_back(id, ours);
    return ours;
}

void EventTranslator::Touch(const SDL_Event& e, const Viewport& viewport, InputQueue& out) {
    if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    const SDL_FingerID id = e.tfinger.fingerId;
    // SDL gives touches as fractions of the window, not pixels as for the mouse, hence a different
    // conversion.
    const Vec2 at = viewport.TouchToCanvas({e.tfinger.x, e.tfinger.y});
    if (e.type == SDL_FINGERDOWN) {
        if (FingerFor(id, false) >= 0) return;  // already down: a repeated down adds nothing
        out.push_back(Pointer(InputEvent::Type::PointerDown, FingerFor(id, true), at));
        return;
    }
    // Looked up without assigning, so a stray move or up can't create a finger that nothing would
    // lift.
    const int finger = FingerFor(id, false);
    if (finger < 0) return;  // a finger that went down before focus was lost, or elsewhere
    if (e.type == SDL_FINGERMOTION) {
        out.push_back(Pointer(InputEvent::Type::PointerMove, finger, at));
        return;
    }
    // Frees the number for the next touch; `finger` is a copy, so the up below still carries it.
    std::erase_if(fingers_, [&](const auto& f) { return f.first == id; });
    out.push_back(Pointer(InputEvent::Type::PointerUp, finger, at));
}

void EventTranslator::Key(const SDL_Event& e, InputQueue& out) {
    if (e.key.repeat) return;
    // The name comes from the key code, which follows the keyboard layout, not the key's place.
    // Keys SDL has no name for give an empty string and are dropped.
    const char* name = SDL_GetKeyName(e.key.keysym.sym);
    if (!name || !*name) return;
    InputEvent k = Of(e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp);
    k.key = name;
    out.push_back(std::move(k));
}

void EventTranslator::Controller(const SDL_Event& e, InputQueue& out) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is a device index here; every later event names the instance.
            SdlPtr<SDL_GameController> c{SDL_GameControllerOpen(e.cdevice.which)};
            if (!c) return;  // gone again, or not a controller SDL knows how to map
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c.get()));
            // Returning closes the handle just opened; SDL counts opens per device, so the one
            // already kept stays valid.
            if (pads_.connected(id)) return;  // reported at start and again as added
            pads_.Connect(id);
            controllers_.push_back(std::move(c));
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // An instance id here, so it can be compared with the ids stored when the pad was
            // connected.
            const int id = e.cdevice.which;
            pads_.Disconnect(id, out);
            // Erasing the owner closes the controller.
            std::erase_if(controllers_, [&](const SdlPtr<SDL_GameController>& c) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c.get())) == id;
            });
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = SDL_GameControllerGetStringForButton(
                static_cast<SDL_GameControllerButton>(e.cbutton.button));
            if (name) pads_.Button(e.cbutton.which, name, e.type == SDL_CONTROLLERBUTTONDOWN, out);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const char* name = SDL_GameControllerGetStringForAxis(
                static_cast<SDL_GameControllerAxis>(e.caxis.axis));
            // SDL's axis runs from -32768 to 32767: 32767 gives exactly 1, while -32768 gives a
            // hair below -1 and is not clamped here.
            if (name) pads_.Axis(e.caxis.which, name, float(e.caxis.value) / 32767.0f, out);
            return;
        }
        default:
            return;
    }
}

void EventTranslator::Window(const SDL_Event& e, InputQueue& out, WindowSignals& signals) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return LoseFocus(out, signals);
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            signals.focusGained = true;
            return;
        // One resize can arrive as several of these events; raising the same flag again does no
        // harm.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            signals.resized = true;
            return;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            signals.exposed = true;
            return;
        default:
            return;
    }
}

void EventTranslator::LoseFocus(InputQueue& out, WindowSignals& signals) {
    Reset();
    signals.focusLost = true;
    out.push_back(Of(InputEvent::Type::FocusLost));
}

}  // namespace platform
