/*
 * Translates the page's pointer, key and focus events into InputEvents pushed on the caller's
 * queue. The pointers held down are the only state: a down adds a pair of page id and finger, a
 * move looks it up, and an up, a cancel or a lost focus removes it. Keys keep no state and go
 * through KeyNameOf, where an empty name drops the event.
 */
#include "platform/web/PageInput.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {

void PageInput::Pointer(PointerPhase phase, int pointerId, bool mouse, Vec2 pagePoint,
                        const Viewport& viewport, InputQueue& out) {
    const bool down = phase == PointerPhase::Down;
    if (down && FingerFor(pointerId, mouse, false) >= 0) return;
    const int finger = FingerFor(pointerId, mouse, down);
    if (finger < 0) return;
    InputEvent e;
    // A cancel ends up as PointerUp too, so the finger is let go like any other.
    e.type = down                          ? InputEvent::Type::PointerDown
             : phase == PointerPhase::Move ? InputEvent::Type::PointerMove
                                           : InputEvent::Type::PointerUp;
    e.finger = finger;
    const Vec2 unit = CanvasToUnit(viewport.WindowToCanvas(pagePoint));
    // A finger in a letterbox bar plays on the game's nearest edge: the whole screen is the
    // game on a phone. The mouse keeps its place (a bar is not the game on a desktop).
    e.x = mouse ? unit.x : std::clamp(unit.x, 0.0f, 1.0f);
    e.y = mouse ? unit.y : std::clamp(unit.y, 0.0f, 1.0f);
    if (phase == PointerPhase::Up || phase == PointerPhase::Cancel)
        std::erase_if(fingers_, [&](const auto& f) { return f.first == pointerId; });
    out.push_back(e);
}

int PageInput::FingerFor(int pointerId, bool mouse, bool assign) {
    for (const auto& [page, ours] : fingers_)
        if (page == pointerId) return ours;
    if (!assign) return -1;
    // Touches count up from 1 to the first free number: with 1 and 3 held, the next gets 2.
    int ours = mouse ? 0 : 1;
    if (!mouse)
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const auto& f) { return f.second == ours; }))
            ++ours;
    fingers_.emplace_back(pointerId, ours);
    return ours;
}

void PageInput::Key(bool down, std::string_view pageKey, bool repeat, InputQueue& out) {
    if (repeat) return;
    std::string name = KeyNameOf(pageKey);
    if (name.empty()) return;
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = std::move(name);
    out.push_back(std::move(e));
}

void PageInput::FocusLost(InputQueue& out) {
    // A late move or up of these pointers then finds no finger and is dropped.
    fingers_.clear();
    InputEvent e;
    e.type = InputEvent::Type::FocusLost;
    out.push_back(e);
}

std::string KeyNameOf(std::string_view k) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kNamed{{
        {"ArrowLeft", "Left"},
        {"ArrowRight", "Right"},
        {"ArrowUp", "Up"},
        {"ArrowDown", "Down"},
        {"Enter", "Return"},
        {" ", "Space"},
        {"Escape", "Escape"},
        {"Backspace", "Backspace"},
        {"Tab", "Tab"},
        {"Esc", "Escape"},
    }};
    for (const auto& [page, ours] : kNamed)
        if (k == page) return std::string(ours);
    // Upper case gives one name with or without Shift: a key pressed as "a" and let go as "A" is
    // "A" both times. The cast is needed because isalnum is undefined for a negative char.
    if (k.size() == 1 && std::isalnum(static_cast<unsigned char>(k[0])))
        return std::string(1, char(std::toupper(static_cast<unsigned char>(k[0]))));
    // Function keys pass unchanged; a lone "F" was already taken as a letter above.
    if (k.size() >= 2 && k.size() <= 3 && k[0] == 'F' &&
        std::all_of(k.begin() + 1, k.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::string(k);
    return "";
}

}  // namespace platform
