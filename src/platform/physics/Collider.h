#pragma once
// An axis-aligned box that reports contacts and overlaps; it never pushes anything.
//
// Content fields: "size" [w, h] (world units before scale, default 1 x 1), "offset" [x, y]
// (from the object's position, before scale), "trigger" (a trigger overlaps, a solid one makes
// contacts). The box follows its object's world placement: position plus offset, both offset
// and size times the object's world scale (a negative scale flips, the box stays the same
// size). Rotation only turns what an object draws: the box stays axis-aligned.
//
// The component's enabled flag is the collider's: a disabled collider, one on an inactive
// object or on a destroyed one takes part in nothing. A collider joins collision steps once it
// has started, so no notice ever reaches an object before its components' Start; its first
// step (and its first after being away) tests it where it stands, without a sweep.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/CollisionTracker.h"

namespace platform {

class CollisionSystem;

class Collider : public Component {
public:
    LD_COMPONENT(Collider)
    std::string_view PartName() const override { return "collider"; }

    Vec2 size{1, 1};
    Vec2 offset{};
    bool trigger = false;

    ~Collider() override;
    void Describe(Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    // The box at the object's world placement now.
    Box WorldBox() const;
    // Stable for the collider's life; 0 until it joined a world's collision system.
    std::uint64_t id() const { return id_; }

private:
    friend class CollisionSystem;
    CollisionSystem* system_ = nullptr;
    std::uint64_t id_ = 0;
    Box last_{};  // the box at the last collision step it took part in
};

}  // namespace platform
