#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/memory/BlockPool.h"

namespace platform {

class World;
class Prototype;

// A scene object: name, tag, active state, components and a node. The node's world placement
// is the parent's placement times the local position and local scale; rotation is the
// object's own and only turns what it draws.
class Object {
public:
    // Lists kept in the block pool, so an object spawned in play (a row) takes nothing from the
    // heap once the pool is warm.
    template <class T>
    using List = block_pool::Vector<T>;

    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    static void* operator new(std::size_t bytes) { return block_pool::Allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { block_pool::Free(p, bytes); }

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool a) { active_ = a; }

    // Node.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    float localRotation() const { return rotation_; }
    void SetLocalRotation(float degrees) { rotation_ = degrees; }
    Vec3 position() const;
    Vec3 lossyScale() const;
    // Both at once, with the same arithmetic: one walk up the parents where asking for each
    // walks them again (drawing asks for both of every part each frame).
    struct Placement {
        Vec3 position;
        Vec3 scale;
    };
    Placement placement() const;
    // A move: collision sweeps the path from the old placement.
    void SetPosition(Vec3 world);
    // A jump (a rebuilt row, a retry): collision tests only the new placement.
    void Teleport(Vec3 world);
    // Moves along the object's own axes by `delta` world units, whatever its parent's scale
    // (a pickup under a scaled map scrolls exactly with the unscaled rows).
    void Translate(Vec3 delta);
    // Whether the object (or a parent) jumped since the last collision step.
    bool TeleportedSinceCollision() const;

    Object* parent() const { return parent_; }
    // Keeps the world placement unless keepWorld is false.
    void SetParent(Object* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Object* child(int i) const;
    const List<Object*>& children() const { return children_; }
    Object* FindChild(std::string_view name) const;
    // "A/B/C" below this object.
    Object* FindPath(std::string_view path) const;
    std::string Path() const;

    // Components.
    template <class T>
    T* Get() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    Ref<T> GetRef() const {
        T* t = Get<T>();
        return t ? Ref<T>(t, life_) : Ref<T>();
    }
    Component* GetByType(std::string_view typeName) const;
    Component* GetPart(std::string_view partName) const;
    const List<std::unique_ptr<Component>>& components() const { return components_; }
    Component& AddComponent(std::unique_ptr<Component> c);
    template <class T>
    T& Add() {
        return static_cast<T&>(AddComponent(std::make_unique<T>()));
    }

    ObjectHandle handle() const { return ObjectHandle(const_cast<Object*>(this), life_); }
    const std::shared_ptr<Life>& life() const { return life_; }
    bool pendingDestroy() const { return pendingDestroy_; }

private:
    friend class World;
    friend class Prototype;
    // What every frame reads, placement and state, first and together: collision and drawing
    // read them for each object from cold memory, so they share a cache line or two.
    World* world_;
    Object* parent_ = nullptr;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float rotation_ = 0;
    std::uint64_t teleportStep_ = ~std::uint64_t{0};
    bool active_ = true;
    bool pendingDestroy_ = false;
    bool removing_ = false;  // in the removal under way
    bool persistent_ = false;
    bool inWorld_ = false;
    const Prototype* prototype_ = nullptr;  // set on a clone's root
    std::uint64_t sceneOrder_ = 0;          // rank in the world's object list, set on joining it
    std::string name_;
    std::string tag_;
    List<Object*> children_;
    List<std::unique_ptr<Component>> components_;
    std::shared_ptr<Life> life_ = std::allocate_shared<Life>(block_pool::Allocator<Life>{});
};

template <class T>
Ref<T> MakeRef(T* c) {
    return c ? Ref<T>(c, c->object().life()) : Ref<T>();
}

}  // namespace platform
