#pragma once
#include <functional>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Fields.h"
#include "platform/memory/BlockPool.h"
#include "platform/time/Routine.h"

namespace platform {

class Object;
class World;
class Clock;

// Put LD_COMPONENT(ClassName) in the public part of every component class: it names the class
// for the registry, content files and script mode, and keeps the class's one declaration
// (read from Describe on the first instance that asks; the registry asks at registration).
#define LD_COMPONENT(Name)                                                                       \
    static constexpr std::string_view kTypeName = #Name;                                         \
    std::string_view TypeName() const override {                                                 \
        return kTypeName;                                                                        \
    }                                                                                            \
    const ::platform::Declaration& Declared() override {                                         \
        using Declaring = std::remove_reference_t<decltype(*this)>;                              \
        static const ::platform::Declaration table =                                             \
            ::platform::Declaration::Read(*this, sizeof(Declaring), typeid(Declaring));          \
        return table;                                                                            \
    }                                                                                            \
    bool UpdatesEachFrame() const override {                                                     \
        using Declaring = std::remove_cvref_t<decltype(*this)>;                                  \
        return !std::is_same_v<decltype(&Declaring::Update), void (::platform::Component::*)()>; \
    }

// A component on a scene object. The engine calls Start once before the first per-frame call
// (when the component is first enabled on an active object), then Update every frame while it
// is enabled and its object is active. Collision notices arrive with the other object. No
// control, animation event or collision notice reaches a component before its Start.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;
    // Components live in the block pool, like their objects; the virtual destructor hands the
    // whole class's size to operator delete.
    static void* operator new(std::size_t bytes) { return block_pool::Allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { block_pool::Free(p, bytes); }

    virtual std::string_view TypeName() const = 0;
    // The script-mode member name of an engine part ("label", "sprite", ...); empty for game
    // components, which are addressed by class name.
    virtual std::string_view PartName() const { return {}; }
    // Whether a part name is `name`. The render pass asks it of every part of every object each
    // frame, and many part names share a length ("image", "label", "audio"; "sprite", "canvas",
    // "button"), so the first letter is looked at before the whole names are compared.
    static bool IsPart(std::string_view part, std::string_view name) {
        return part.size() == name.size() && !part.empty() && part[0] == name[0] && part == name;
    }
    // Lists the fields and operations, always the same ones (see platform/core/Fields.h).
    virtual void Describe(Fields&) {}
    // The class's declaration, read once from Describe (LD_COMPONENT defines it).
    virtual const Declaration& Declared() = 0;

    // After the scene or template being built has filled every field, before it joins the
    // world: a fault in what the content set that the declarations alone cannot show (a
    // referenced component lacking what this one will call), as a message; empty when all is
    // well. The scene or template is then refused with that message, naming file and object.
    virtual std::string CheckContent() { return {}; }
    // After the scene or template filled the fields, before any Start.
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    // Whether the class has an Update of its own: the world calls only those each frame, so
    // the many parts that have none (images, labels, colliders) cost a frame nothing.
    // LD_COMPONENT answers from the class itself.
    virtual bool UpdatesEachFrame() const { return true; }
    virtual void OnContactBegin(Object& /*other*/) {}
    virtual void OnOverlapBegin(Object& /*other*/) {}
    virtual void OnOverlapEnd(Object& /*other*/) {}
    virtual void OnEnabledChanged(bool /*enabled*/) {}
    // When the object is removed at the end of the frame (or its scene unloads).
    virtual void OnDestroy() {}

    // Members beyond the declared fields (an animation controller's parameters, "param.NAME").
    virtual bool GetDynamic(std::string_view /*name*/, Value& /*out*/) { return false; }
    // Empty string on success; "unknown" when there is no such member.
    virtual std::string SetDynamic(std::string_view /*name*/, const Value& /*v*/) {
        return "unknown";
    }

    Object& object() const { return *object_; }
    World& world() const;
    Clock& clock() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool started() const { return started_; }

    // Routines and timers belong to this component and end with it.
    RoutineHandle StartRoutine(Routine r);
    RoutineHandle CreateRoutine(Routine r);
    // Calls fn at once and then every period seconds of scaled time.
    RoutineHandle InvokeRepeating(std::function<void()> fn, float period);

private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
};

}  // namespace platform
