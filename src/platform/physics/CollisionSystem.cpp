#include "platform/physics/CollisionSystem.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace platform {

namespace {

bool TakesPart(const Collider& c) {
    const Object& o = c.object();
    return c.enabled() && c.started() && !o.pendingDestroy() && o.activeInHierarchy();
}

// Joined colliders are kept by id: ids grow with joining, so appending keeps the order.
auto ById(const std::vector<Collider*>& v, std::uint64_t id) {
    return std::lower_bound(v.begin(), v.end(), id,
                            [](const Collider* x, std::uint64_t i) { return x->id() < i; });
}

}  // namespace

// Room for a busy scene from the start, so the first steps of a level take nothing from the
// heap either.
CollisionSystem::CollisionSystem() {
    constexpr std::size_t n = CollisionTracker::kExpectedColliders;
    colliders_.reserve(n);
    list_.reserve(n);
    listed_.reserve(n);
    delivering_.reserve(n);
}

void CollisionSystem::Join(Collider& c) {
    c.system_ = this;
    c.id_ = nextId_++;
    colliders_.push_back(&c);
}

void CollisionSystem::Leave(Collider& c) {
    if (auto it = ById(colliders_, c.id_); it != colliders_.end() && *it == &c)
        colliders_.erase(it);
    c.system_ = nullptr;
}

Collider* CollisionSystem::Find(std::uint64_t id) const {
    auto it = ById(colliders_, id);
    return it != colliders_.end() && (*it)->id_ == id ? *it : nullptr;
}

void CollisionSystem::Collision(World&) {
    Gather();
    const auto events = tracker_.Step(list_);
    for (std::size_t i = 0; i < list_.size(); ++i) listed_[i]->last_ = list_[i].now;
    // Handlers may do anything, including work that touches the tracker: deliver from a copy.
    delivering_.assign(events.begin(), events.end());
    for (const CollisionEvent& e : delivering_) Deliver(e);
}

void CollisionSystem::Gather() {
    list_.clear();
    listed_.clear();
    // Colliders and their objects lie scattered through memory, and a paced frame finds them
    // cold: asked for all together first, they arrive side by side instead of one by one.
    for (const Collider* c : colliders_) __builtin_prefetch(c);
    for (const Collider* c : colliders_) __builtin_prefetch(&c->object());
    for (Collider* c : colliders_) {
        if (!TakesPart(*c)) continue;
        const Object& o = c->object();
        TrackedCollider t;
        t.id = c->id_;
        // An object's own colliders never meet each other.
        t.group = reinterpret_cast<std::uintptr_t>(&o);
        t.trigger = c->trigger;
        t.teleported = o.TeleportedSinceCollision();
        t.now = c->WorldBox();
        t.previous = c->last_;
        list_.push_back(t);
        listed_.push_back(c);
    }
}

void CollisionSystem::Deliver(const CollisionEvent& e) {
    Collider* a = Find(e.a);
    Collider* b = Find(e.b);
    if (!a || !b) return;  // gone altogether (a scene loaded by a handler)
    if (e.kind == CollisionKind::ContactBegin) ++contacts_;
    const ObjectHandle ha = a->object().handle(), hb = b->object().handle();
    Notify(*ha, *hb, e.kind);
    if (ha && hb) Notify(*hb, *ha, e.kind);
}

void CollisionSystem::Notify(Object& self, Object& other, CollisionKind kind) {
    // By index and handle: a handler may add components, or (loading a scene at once) remove
    // both objects under us.
    const ObjectHandle selfHandle = self.handle(), otherHandle = other.handle();
    for (std::size_t i = 0; selfHandle && otherHandle && i < self.components().size(); ++i) {
        Component& c = *self.components()[i];
        if (!c.enabled() || !self.activeInHierarchy() || !self.world().ReadyForCalls(c)) continue;
        switch (kind) {
            case CollisionKind::ContactBegin:
                c.OnContactBegin(other);
                break;
            case CollisionKind::OverlapBegin:
                c.OnOverlapBegin(other);
                break;
            case CollisionKind::OverlapEnd:
                c.OnOverlapEnd(other);
                break;
        }
    }
}

void CollisionSystem::SceneLoaded(World&) {
    contacts_ = 0;
}

void CollisionSystem::SceneUnloading(World&) {
    tracker_.Clear();
}

}  // namespace platform
