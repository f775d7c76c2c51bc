/*
 * Drives a CollisionTracker over a list of colliders that the tests edit by id. A test adds
 * colliders, sets new places with Move or Teleport, then calls Step, which returns the events and
 * makes the present boxes the previous ones. Colliders taken out wait in a second list with their
 * boxes unchanged. The free functions build boxes and expected events, and the stream operator
 * makes failed comparisons readable.
 */
#pragma once
// A tracker with its collider list kept the way the engine keeps it: each step, a collider's
// previous box is its box at the last step.
#include <algorithm>
#include <ostream>
#include <span>
#include <vector>

#include "platform/physics/CollisionTracker.h"

namespace physics_test {

using platform::Box;
using platform::CollisionEvent;
using platform::CollisionKind;
using platform::TrackedCollider;
using platform::Vec2;

// A Box holds half sizes: a size of {1, 0.3} becomes {0.5, 0.15}.
inline Box MakeBox(Vec2 centre, Vec2 size) {
    return {centre, {size.x / 2, size.y / 2}};
}

// The ids are not sorted here. The tracker reports the smaller one first, so pass them in that
// order.
inline CollisionEvent Contact(std::uint64_t a, std::uint64_t b) {
    return {CollisionKind::ContactBegin, a, b};
}
inline CollisionEvent Enter(std::uint64_t a, std::uint64_t b) {
    return {CollisionKind::OverlapBegin, a, b};
}
inline CollisionEvent Leave(std::uint64_t a, std::uint64_t b) {
    return {CollisionKind::OverlapEnd, a, b};
}

using Events = std::vector<CollisionEvent>;

class TrackerScene {
public:
    explicit TrackerScene(platform::CollisionTracker::BroadPhase broad =
                              platform::CollisionTracker::BroadPhase::SortAndSweep)
        : tracker(broad) {}

    // Both boxes start equal, so the first step sees no movement. The returned reference lasts
    // only until the list next changes.
    TrackedCollider& Add(std::uint64_t id, Vec2 centre, Vec2 size, bool trigger = false) {
        TrackedCollider c;
        c.id = id;
        c.trigger = trigger;
        c.now = c.previous = MakeBox(centre, size);
        list_.push_back(c);
        return list_.back();
    }
    // The id must be in the list, as the search result is dereferenced unchecked.
    TrackedCollider& Get(std::uint64_t id) {
        return *std::find_if(list_.begin(), list_.end(),
                             [&](const TrackedCollider& c) { return c.id == id; });
    }
    void Move(std::uint64_t id, Vec2 centre) { Get(id).now.centre = centre; }
    void Teleport(std::uint64_t id, Vec2 centre) {
        Get(id).now.centre = centre;
        Get(id).teleported = true;
    }
    // Takes a collider out of the list (disabled); Restore puts it back as it was.
    void Remove(std::uint64_t id) {
        auto it = std::find_if(list_.begin(), list_.end(),
                               [&](const TrackedCollider& c) { return c.id == id; });
        // Copied before the erase, which invalidates the iterator.
        away_.push_back(*it);
        list_.erase(it);
    }
    void Restore(std::uint64_t id) {
        auto it = std::find_if(away_.begin(), away_.end(),
                               [&](const TrackedCollider& c) { return c.id == id; });
        list_.push_back(*it);
        away_.erase(it);
    }

    Events Step() {
        auto span = StepInPlace();
        return Events(span.begin(), span.end());
    }
    // The tracker's own buffer, copied nowhere.
    std::span<const CollisionEvent> StepInPlace() {
        // The tracker must see the old and new boxes before the loop makes them equal; otherwise
        // no movement would be swept.
        auto span = tracker.Step(list_);
        for (auto& c : list_) {
            c.previous = c.now;
            c.teleported = false;
        }
        return span;
    }

    platform::CollisionTracker tracker;
    std::vector<TrackedCollider>& list() { return list_; }

private:
    std::vector<TrackedCollider> list_;
    std::vector<TrackedCollider> away_;
};

}  // namespace physics_test

namespace platform {
// Placed in the event's own namespace so that GoogleTest finds it by argument-dependent lookup.
inline std::ostream& operator<<(std::ostream& os, const CollisionEvent& e) {
    const char* k = e.kind == CollisionKind::ContactBegin   ? "ContactBegin"
                    : e.kind == CollisionKind::OverlapBegin ? "OverlapBegin"
                                                            : "OverlapEnd";
    return os << k << "(" << e.a << "," << e.b << ")";
}
}  // namespace platform
