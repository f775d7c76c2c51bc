/*
 * Works out a node's world placement on request, from local values up the parent chain, so moving
 * a parent carries its children without any update pass. Setters that take world values go the
 * other way and divide by the parent's scale. Once an object is in the world, a new tag, parent or
 * component is also reported to the world; before that the change stays local.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/World.h"

namespace platform {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Object::~Object() {
    // Handles share this Life and may outlive the object; from here on their get() gives null.
    life_->alive = false;
    life_->Went(name_);
}

void Object::SetTag(std::string t) {
    tag_ = std::move(t);
    if (inWorld_) world_->Retagged();
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

Vec3 Object::position() const {
    return placement().position;
}

Object::Placement Object::placement() const {
    if (!parent_) return {localPosition_, localScale_};
    const Placement p = parent_->placement();
    // A parent at x 10 with scale 2 and a local x of 3 give 10 + 2 * 3 = 16.
    return {p.position + Scale(p.scale, localPosition_), Scale(p.scale, localScale_)};
}

Vec3 Object::lossyScale() const {
    if (!parent_) return localScale_;
    return Scale(parent_->lossyScale(), localScale_);
}

void Object::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    const Placement origin = parent_->placement();
    localPosition_ = InverseScale(world - origin.position, origin.scale);
}

void Object::Translate(Vec3 delta) {
    // A delta is a difference, so only the parent's scale matters, not its position: 4 world units
    // under scale 2 add 2 locally.
    if (parent_) delta = InverseScale(delta, parent_->lossyScale());
    localPosition_ = localPosition_ + delta;
}

void Object::Teleport(Vec3 world) {
    SetPosition(world);
    teleportStep_ = world_->TeleportStep();
}

// A parent's jump counts too, since it carries this object along. The mark needs no clearing: it
// stops matching once the step count moves on.
bool Object::TeleportedSinceCollision() const {
    const auto step = world_->CollisionSteps();
    for (const Object* o = this; o; o = o->parent_)
        if (o->teleportStep_ == step) return true;
    return false;
}

void Object::SetParent(Object* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // Read before relinking, because placement() follows parent_.
    const Placement was = placement();
    if (parent_) std::erase(parent_->children_, this);
    if (inWorld_) world_->ReParented(*this, parent_, parent);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        localScale_ = parent_ ? InverseScale(was.scale, parent_->lossyScale()) : was.scale;
        SetPosition(was.position);
    }
}

Object* Object::child(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(i)];
}

Object* Object::FindChild(std::string_view name) const {
    for (Object* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// An empty path gives this object itself, and a name not found ends the walk with null. For "A/B"
// the first pass finds A and leaves "B"; the second sees no slash, so the path empties and the
// loop ends.
Object* Object::FindPath(std::string_view path) const {
    const Object* o = this;
    while (!path.empty() && o) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        o = o->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(o);
}

std::string Object::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component* Object::GetByType(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->TypeName() == typeName) return c.get();
    return nullptr;
}

Component* Object::GetPart(std::string_view partName) const {
    for (const auto& c : components_)
        if (Component::IsPart(c->PartName(), partName)) return c.get();
    return nullptr;
}

Component& Object::AddComponent(std::unique_ptr<Component> c) {
    // The owner is set first, so the component already knows its object when the world hears of
    // it.
    c->object_ = this;
    components_.push_back(std::move(c));
    Component& added = *components_.back();
    if (inWorld_) world_->ComponentAdded(added);
    return added;
}

}  // namespace platform
