#pragma once
// The collision phase of the frame (phase 2): gathers the colliders that take part, runs the
// tracker, then delivers the notices.
//
// Taking part: an enabled, started Collider on an active object not waiting to be destroyed.
// Motion: a collider's motion since the last step is swept, unless its object (or a parent)
// jumped with Object::Teleport, which is tested only at its new place.
//
// Delivery: the step's events are computed first and copied, then delivered in the tracker's
// order (contact begins, then overlap begins, then overlap ends; within each, by pair of
// colliders in the order they joined, which is scene order). For each event the components of
// the first collider's object hear it first, then those of the second, each with the other
// object: OnContactBegin, OnOverlapBegin or OnOverlapEnd. Every component that is enabled at
// the moment of its call, on an object active at that moment, hears it.
//
// Handlers may destroy objects, disable colliders or components, and create new ones:
// - Destruction waits for the end of the frame, so a notice still reaches, and may name, an
//   object destroyed earlier in the same delivery. From the next step on it takes part in
//   nothing. The pairs of a destroyed collider end silently: there is no object left to name.
// - A collider disabled (or an object deactivated) in a handler still gets the rest of this
//   step's notices; at the next step its pairs end, with OverlapEnd delivered for trigger pairs
//   (to the partner, and to its own object if that is still active).
// - A collider created in a handler joins once it has started: not in this frame's step.
// - A Teleport made in a handler is honoured: the next step does not sweep over the jump.
//
// A scene unload forgets every pair without notices; colliders of objects kept across the load
// begin their pairs again.
#include <cstdint>
#include <vector>

#include "platform/core/System.h"
#include "platform/physics/CollisionTracker.h"

namespace platform {

class Collider;
class Object;

class CollisionSystem : public System {
public:
    CollisionSystem();
    void Collision(World& world) override;
    void SceneLoaded(World& world) override;
    void SceneUnloading(World& world) override;

    // Contact-begin events delivered since the scene loaded (each touching pair counts once,
    // however many components heard it). Script mode reads it as count.contacts.
    std::uint64_t ContactCount() const { return contacts_; }
    const CollisionTracker& tracker() const { return tracker_; }

    // Colliders join when they wake in a world and leave when destroyed.
    void Join(Collider& c);
    void Leave(Collider& c);

private:
    void Gather();
    void Deliver(const CollisionEvent& e);
    static void Notify(Object& self, Object& other, CollisionKind kind);
    Collider* Find(std::uint64_t id) const;

    std::vector<Collider*> colliders_;  // joined colliders, by id (ids grow with joining)
    std::vector<TrackedCollider> list_;
    std::vector<Collider*> listed_;  // the collider behind each entry of list_
    std::vector<CollisionEvent> delivering_;
    CollisionTracker tracker_;
    std::uint64_t nextId_ = 1;
    std::uint64_t contacts_ = 0;
};

}  // namespace platform
