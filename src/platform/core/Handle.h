#pragma once
// Non-owning handles that know whether their object still exists. Objects are owned by the
// world; destruction is deferred to the end of the frame, after which handles read as empty.
#include <memory>

namespace platform {

class Object;
class Component;

struct Life {
    bool alive = true;
};

class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(Object* o, std::shared_ptr<const Life> life) : obj_(o), life_(std::move(life)) {}

    Object* get() const { return life_ && life_->alive ? obj_ : nullptr; }
    Object* operator->() const { return get(); }
    Object& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool Exists() const { return get() != nullptr; }
    friend bool operator==(const ObjectHandle& a, const ObjectHandle& b) {
        return a.get() == b.get();
    }

private:
    Object* obj_ = nullptr;
    std::shared_ptr<const Life> life_;
};

// A reference to a component of type T, empty when unset or when its object is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* c, std::shared_ptr<const Life> life) : c_(c), life_(std::move(life)) {}

    T* get() const { return life_ && life_->alive ? c_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    const std::shared_ptr<const Life>& life() const { return life_; }

private:
    T* c_ = nullptr;
    std::shared_ptr<const Life> life_;
};

}  // namespace platform
