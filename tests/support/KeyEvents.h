#pragma once
// What the controls were told by a queue of input, as words a test compares: "down Left",
// "up Left", "focus lost" (pointer events are left out).
#include <string>
#include <vector>

#include "platform/core/Input.h"

namespace test_support {

inline std::vector<std::string> KeyEvents(const platform::InputQueue& q) {
    using Type = platform::InputEvent::Type;
    std::vector<std::string> said;
    for (const auto& e : q) {
        if (e.type == Type::KeyDown) said.push_back("down " + e.key);
        if (e.type == Type::KeyUp) said.push_back("up " + e.key);
        if (e.type == Type::FocusLost) said.push_back("focus lost");
    }
    return said;
}

}  // namespace test_support
