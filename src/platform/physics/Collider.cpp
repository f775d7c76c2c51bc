#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Describe.h"
#include "platform/core/World.h"
#include "platform/physics/CollisionSystem.h"

namespace platform {

Collider::~Collider() {
    if (system_) system_->Leave(*this);
}

// A removed object is freed a few frames later: its collider leaves the steps as it goes.
void Collider::OnDestroy() {
    if (system_) system_->Leave(*this);
}

void Collider::Describe(Fields& f) {
    f.value("size", size).range(0, 1000).value("offset", offset).value("trigger", trigger);
}

void Collider::Awake() {
    // A world without a collision system has no collisions: the collider stays inert.
    if (auto* s = world().GetSystem<CollisionSystem>(); s && !system_) s->Join(*this);
}

Box Collider::WorldBox() const {
    const Object& o = object();
    const Vec3 scale = o.lossyScale();
    const Vec3 at = o.position() + Scale(scale, Vec3(offset));
    return {{at.x, at.y}, {std::abs(size.x * scale.x) * 0.5f, std::abs(size.y * scale.y) * 0.5f}};
}

}  // namespace platform
