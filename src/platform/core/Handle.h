#pragma once
// Non-owning handles that know whether their object still exists. Objects are owned by the
// world; destruction is deferred to the end of the frame, after which handles read as empty.
//
// Dereferencing an empty handle (`->`, `*`) is a fault: in debug and sanitizer builds
// (LD_CHECKED_HANDLES) it stops the program at once, naming the handle's type and the object
// that went; in a release build it reads as null. `get()` and the bool test stay the way to ask.
#include <memory>
#include <string_view>

namespace platform {

class Object;
class Component;

struct Life {
    bool alive = true;
#ifdef LD_CHECKED_HANDLES
    // The object's name as it went, for the report of a dead handle (a fixed array: going
    // never allocates).
    char name[48] = {};
    void Went(std::string_view n);
#else
    void Went(std::string_view) {}
#endif
};

#ifdef LD_CHECKED_HANDLES
// Reports the dereference of an empty handle on stderr and aborts: "Ref<Label>" for
// ("Ref", "Label"), "ObjectHandle" for ("ObjectHandle", "").
[[noreturn]] void EmptyHandleDereferenced(std::string_view kind, std::string_view type,
                                          const Life* life);
#endif

class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(Object* o, std::shared_ptr<const Life> life) : obj_(o), life_(std::move(life)) {}

    Object* get() const { return life_ && life_->alive ? obj_ : nullptr; }
    Object* operator->() const { return Checked(); }
    Object& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool Exists() const { return get() != nullptr; }
    friend bool operator==(const ObjectHandle& a, const ObjectHandle& b) {
        return a.get() == b.get();
    }

private:
    Object* Checked() const {
#ifdef LD_CHECKED_HANDLES
        if (!get()) EmptyHandleDereferenced("ObjectHandle", "", life_.get());
#endif
        return get();
    }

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
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    const std::shared_ptr<const Life>& life() const { return life_; }

private:
    T* Checked() const {
#ifdef LD_CHECKED_HANDLES
        if (!get()) {
            if constexpr (requires { T::kTypeName; })
                EmptyHandleDereferenced("Ref", T::kTypeName, life_.get());
            else
                EmptyHandleDereferenced("Ref", "?", life_.get());
        }
#endif
        return get();
    }

    T* c_ = nullptr;
    std::shared_ptr<const Life> life_;
};

}  // namespace platform
