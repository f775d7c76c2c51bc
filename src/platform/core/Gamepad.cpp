/*
 * Turns pad buttons and the left stick's sideways axis into key events by keeping a list of holds,
 * one for each pad and source now pressed. Button and Axis decide whether a source went down or
 * up; Press and Release update the list and queue an event only when a key gains its first hold or
 * loses its last. Holds are counted across pads, so two pads on one key make one press. Input
 * counts only while its pad is connected.
 */
#include "platform/core/Gamepad.h"

#include <algorithm>

namespace platform {
namespace {

struct Mapping {
    std::string_view button;
    std::string_view key;
};

// Several buttons may share a key, but a button needs a single row, since KeyOf stops at the first
// match.
constexpr Mapping kMap[] = {
    {"dpleft", "Left"}, {"dpright", "Right"}, {"leftshoulder", "Left"}, {"rightshoulder", "Right"},
    {"dpup", "Up"},     {"dpdown", "Down"},   {"a", "Return"},          {"b", "Escape"},
    {"start", "Pause"},
};

// An empty result means the button is not mapped, so no row may have an empty key.
std::string_view KeyOf(std::string_view button) {
    for (const auto& m : kMap)
        if (m.button == button) return m.key;
    return {};
}

InputEvent KeyEvent(InputEvent::Type type, std::string_view key) {
    InputEvent e{};
    e.type = type;
    e.key = std::string(key);
    return e;
}

}  // namespace

const std::vector<std::string_view>& GamepadInput::Buttons() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (const auto& m : kMap) v.push_back(m.button);
        return v;
    }();
    return names;
}

bool GamepadInput::IsButton(std::string_view name) {
    return !KeyOf(name).empty();
}

bool GamepadInput::connected(int pad) const {
    return std::find(pads_.begin(), pads_.end(), pad) != pads_.end();
}

void GamepadInput::Connect(int pad) {
    if (!connected(pad)) pads_.push_back(pad);
}

void GamepadInput::Disconnect(int pad, InputQueue& out) {
    if (!connected(pad)) return;
    std::erase(pads_, pad);
    // Release erases from holds_, so the sources are copied out before the first one is let go.
    std::vector<std::string> sources;
    for (const auto& h : holds_)
        if (h.pad == pad) sources.push_back(h.source);
    for (const auto& s : sources) Release(pad, s, out);
    out.push_back(KeyEvent(InputEvent::Type::FocusLost, {}));
}

void GamepadInput::Button(int pad, std::string_view name, bool down, InputQueue& out) {
    const std::string_view key = KeyOf(name);
    if (key.empty() || !connected(pad)) return;
    if (down)
        Press(pad, name, key, out);
    else
        Release(pad, name, out);
}

void GamepadInput::Axis(int pad, std::string_view axis, float value, InputQueue& out) {
    if (axis != "leftx" || !connected(pad)) return;
    value = std::clamp(value, -1.0f, 1.0f);
    const auto held = [&](std::string_view source) {
        return std::any_of(holds_.begin(), holds_.end(),
                           [&](const Hold& h) { return h.pad == pad && h.source == source; });
    };
    // Let go first, so a stick flicked from one side to the other releases before it presses.
    if (held("leftx-") && value > -kStickRelease) Release(pad, "leftx-", out);
    if (held("leftx+") && value < kStickRelease) Release(pad, "leftx+", out);
    if (value <= -kStickPress && !held("leftx-")) Press(pad, "leftx-", "Left", out);
    // A value of 0.6 presses Right, 0.4 keeps it held and 0.2 releases it above.
    if (value >= kStickPress && !held("leftx+")) Press(pad, "leftx+", "Right", out);
}

bool GamepadInput::KeyHeld(std::string_view key) const {
    return std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.key == key; });
}

void GamepadInput::Press(int pad, std::string_view source, std::string_view key, InputQueue& out) {
    for (const auto& h : holds_)
        if (h.pad == pad && h.source == source) return;  // a repeated down
    // Asked before the new hold is added, which would itself count. With dpleft down, leftshoulder
    // adds a hold but queues no second KeyDown.
    const bool first = !KeyHeld(key);
    holds_.push_back({pad, std::string(source), std::string(key)});
    if (first) out.push_back(KeyEvent(InputEvent::Type::KeyDown, key));
}

void GamepadInput::Release(int pad, std::string_view source, InputQueue& out) {
    const auto it = std::find_if(holds_.begin(), holds_.end(),
                                 [&](const Hold& h) { return h.pad == pad && h.source == source; });
    if (it == holds_.end()) return;  // an up whose down came before a lost focus
    // Copied because erasing the hold destroys its text, which the test and the event below still
    // need.
    const std::string key = it->key;
    holds_.erase(it);
    if (!KeyHeld(key)) out.push_back(KeyEvent(InputEvent::Type::KeyUp, key));
}

}  // namespace platform
