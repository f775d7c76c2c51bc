/*
 * Finds a colour by its exact, case-sensitive name in a small fixed table, and writes the result
 * only on a match, so a caller can go on to try another reading of the same text.
 */
#include "platform/core/Color.h"

#include <cstring>

namespace platform {

bool NamedColor(const char* name, Color& out) {
    struct Entry {
        const char* name;
        Color color;
    };
    static constexpr Entry kNamed[] = {
        {"white", Color::White()},     {"black", Color::Black()},   {"red", Color::Red()},
        {"green", Color::Green()},     {"blue", Color::Blue()},     {"cyan", Color::Cyan()},
        {"magenta", Color::Magenta()}, {"yellow", Color::Yellow()}, {"clear", Color::Clear()},
    };
    for (const auto& e : kNamed) {
        if (std::strcmp(e.name, name) == 0) {
            out = e.color;
            return true;
        }
    }
    return false;
}

}  // namespace platform
