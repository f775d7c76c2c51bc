#pragma once
// A web page's input events to the backend-neutral InputEvents the game routes to its controls,
// with the same rules as the desktop window's (SdlEvents.h):
//  * Pointers: the mouse is finger 0; touch and pen pointers get fingers 1, 2, ... (the lowest
//    free number, reused once lifted), so two thumbs on the two screen halves are two fingers.
//    Positions arrive in CSS pixels of the page and leave as 0..1 of the letterboxed game area;
//    a touch in a letterbox bar is brought to the game's nearest edge (so a finger in the bar
//    beside a screen half works that half), while the mouse may be outside 0..1.
//    Moves count only while a pointer is down; a second down of a pointer already down, and an
//    up or move of one never seen going down, add nothing.
//  * Keys: the page's key names become the desktop's ("ArrowLeft" is "Left", "Enter" is
//    "Return", " " is "Space", letters upper case); held-key repeats are dropped.
//  * A hidden page is a lost focus: every held pointer is forgotten without an up, and the game
//    gets FocusLost (it pauses on it).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Input.h"
#include "platform/render/Viewport.h"

namespace platform {

enum class PointerPhase { Down, Move, Up, Cancel };

class PageInput {
public:
    void Pointer(PointerPhase phase, int pointerId, bool mouse, Vec2 pagePoint,
                 const Viewport& viewport, InputQueue& out);
    void Key(bool down, std::string_view pageKey, bool repeat, InputQueue& out);
    void FocusLost(InputQueue& out);
    int heldPointers() const { return int(fingers_.size()); }

private:
    int FingerFor(int pointerId, bool mouse, bool assign);

    std::vector<std::pair<int, int>> fingers_;  // page pointer id, our finger
};

// The desktop's name for a page key name; "" for keys the game has no name for.
std::string KeyNameOf(std::string_view pageKey);

}  // namespace platform
