/*
 * Gives each supported field type a SlotTraits specialisation whose functions load a field from
 * content JSON, read and write it as a Value, and copy it into a clone. They take the field as an
 * untyped pointer and are gathered in one kOps table, so code that holds only the table can work
 * on any field. Loading and setting return an empty string on success and otherwise the reason.
 * Lists hand each item to the traits of its own type, and whatever points at scene objects is
 * redirected through the CloneMap when copied.
 */
#pragma once
// Field slot types for Describe(Fields&): include this in the .cpp that implements Describe.
// Supported: bool, int, float, std::string, Vec2, Vec3, Color, vectors of float/int/string/
// Color, ObjectHandle (a scene object), Ref<T> (a component), Asset<T> (a named content asset,
// templates included), vectors of these, RoutineHandle (state only) and OpCalls.
#include <string>
#include <vector>

#include "platform/core/Bindings.h"
#include "platform/core/Content.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace platform {

class World;

// What a field being loaded may refer to.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Needed when a field names a template, which is validated against this world as the field
    // loads.
    virtual World& world() = 0;
    virtual Content& content() = 0;
    // "@A/B" to an object of the scene or template being built; nullptr with a reason.
    virtual Object* Resolve(const std::string& ref, std::string& error) = 0;
};

template <class T>
bool Carries(const Object& o) {
    return o.template Get<T>() != nullptr;
}

// A field copied as it is (values, assets: nothing in them points into the template).
template <class T>
void CopySlot(void* p, const void* from, const CloneMap&) {
    *static_cast<T*>(p) = *static_cast<const T*>(from);
}

namespace slot_detail {
std::string LoadBool(bool& out, const Json& j);
std::string LoadInt(int& out, const Json& j);
std::string LoadFloat(float& out, const Json& j);
std::string LoadString(std::string& out, const Json& j);
std::string LoadVec2(Vec2& out, const Json& j);
std::string LoadVec3(Vec3& out, const Json& j);
std::string LoadColor(Color& out, const Json& j);
// Unlike the plain values above, objects and calls can name objects of the scene or template being
// built, so these two need the context to resolve them.
std::string LoadObject(ObjectHandle& out, const Json& j, LoadContext& ctx);
std::string LoadCalls(OpCalls& out, const Json& j, LoadContext& ctx);
std::string SetBool(bool& out, const Value& v);
std::string SetInt(int& out, const Value& v);
std::string SetFloat(float& out, const Value& v);
std::string SetString(std::string& out, const Value& v);
std::string SetVec2(Vec2& out, const Value& v);
std::string SetVec3(Vec3& out, const Value& v);
std::string SetColor(Color& out, const Value& v);
std::string SetObject(ObjectHandle& out, const Value& v);
// Content.h brings in only the forward declaration of Json, so the templates below inspect a Json
// through these functions instead of calling its members.
bool IsArray(const Json& j);
std::size_t ArraySize(const Json& j);
const Json& ArrayAt(const Json& j, std::size_t i);
bool IsString(const Json& j);
bool IsNull(const Json& j);
std::string StringOf(const Json& j);
void ValidateTemplate(World& w, const TemplateAsset& t);
}  // namespace slot_detail

// Writes the traits of a type that needs no context to load and holds no reference to remap. The
// pointers passed in must really point to a T, since the casts check nothing. The entries of kOps
// go by position: name, load, get, set, copy.
#define LD_SIMPLE_SLOT(T, Load, Set, Name)                                           \
    template <>                                                                      \
    struct SlotTraits<T> {                                                           \
        static std::string load(void* p, const Json& j, LoadContext&) {              \
            return slot_detail::Load(*static_cast<T*>(p), j);                        \
        }                                                                            \
        static Value get(const void* p) { return Value(*static_cast<const T*>(p)); } \
        static std::string set(void* p, const Value& v) {                            \
            return slot_detail::Set(*static_cast<T*>(p), v);                         \
        }                                                                            \
        static constexpr SlotOps kOps{Name, &load, &get, &set, &CopySlot<T>};        \
    };

LD_SIMPLE_SLOT(bool, LoadBool, SetBool, "bool")
LD_SIMPLE_SLOT(int, LoadInt, SetInt, "int")
LD_SIMPLE_SLOT(float, LoadFloat, SetFloat, "float")
LD_SIMPLE_SLOT(std::string, LoadString, SetString, "string")
LD_SIMPLE_SLOT(Vec2, LoadVec2, SetVec2, "vec2")
LD_SIMPLE_SLOT(Vec3, LoadVec3, SetVec3, "vec3")
LD_SIMPLE_SLOT(Color, LoadColor, SetColor, "color")
#undef LD_SIMPLE_SLOT

template <>
struct SlotTraits<ObjectHandle> {
    static std::string load(void* p, const Json& j, LoadContext& ctx) {
        return slot_detail::LoadObject(*static_cast<ObjectHandle*>(p), j, ctx);
    }
    static Value get(const void* p) { return Value(*static_cast<const ObjectHandle*>(p)); }
    static std::string set(void* p, const Value& v) {
        return slot_detail::SetObject(*static_cast<ObjectHandle*>(p), v);
    }
    // A plain copy would leave the clone pointing into its template, so the target is passed
    // through the map. A handle whose object is gone becomes an empty one. The map's answer is
    // dereferenced at once, so it must give an object for every live target.
    static void copy(void* p, const void* from, const CloneMap& map) {
        auto& out = *static_cast<ObjectHandle*>(p);
        Object* o = static_cast<const ObjectHandle*>(from)->get();
        out = o ? map.Map(o)->handle() : ObjectHandle();
    }
    static constexpr SlotOps kOps{"object", &load, &get, &set, &copy};
};

// A reference to a component is written in content as a reference to the object that carries it;
// the component is then found by its type T.
template <class T>
struct SlotTraits<Ref<T>> {
    static std::string load(void* p, const Json& j, LoadContext& ctx) {
        auto& out = *static_cast<Ref<T>*>(p);
        // The comma expression empties the reference first and then returns the empty string,
        // which means success: null in content is a valid way to say "no component".
        if (slot_detail::IsNull(j)) return out = Ref<T>(), "";
        ObjectHandle h;
        if (auto e = slot_detail::LoadObject(h, j, ctx); !e.empty()) return e;
        T* c = h->template Get<T>();
        if (!c) return "\"" + slot_detail::StringOf(j) + "\" has no " + std::string(T::kTypeName);
        out = Ref<T>(c, h->life());
        return "";
    }
    static Value get(const void* p) {
        const auto& r = *static_cast<const Ref<T>*>(p);
        // An empty reference reads as none, which set accepts back as "clear the field".
        if (!r) return Value();
        return Value(ComponentValue{r.get(), r.life()});
    }
    static std::string set(void* p, const Value& v) {
        auto& out = *static_cast<Ref<T>*>(p);
        if (v.IsNone()) return out = Ref<T>(), "";
        // Script may pass the component itself or the object carrying it. A component of another
        // class, or one already gone, makes the cast give null and ends in the error below, with
        // the field left unchanged.
        if (auto* c = v.As<ComponentValue>()) {
            if (auto* t = dynamic_cast<T*>(c->get())) return out = MakeRef(t), "";
        }
        if (auto* h = v.As<ObjectHandle>()) {
            // The handle is tested before use because its object may be gone by now.
            if (*h)
                if (T* t = (*h)->template Get<T>()) return out = MakeRef(t), "";
        }
        return "not a " + std::string(T::kTypeName);
    }
    static void copy(void* p, const void* from, const CloneMap& map) {
        auto& out = *static_cast<Ref<T>*>(p);
        // The clone's reference is found in two steps: map the component's object to its
        // counterpart, then take the T on that one.
        T* c = static_cast<const Ref<T>*>(from)->get();
        out = c ? MakeRef(map.Map(&c->object())->template Get<T>()) : Ref<T>();
    }
    static constexpr SlotOps kOps{"component", &load, &get, &set, &copy};
};

template <class T>
struct SlotTraits<Asset<T>> {
    static std::string load(void* p, const Json& j, LoadContext& ctx) {
        auto& out = *static_cast<Asset<T>*>(p);
        if (slot_detail::IsNull(j)) return out = Asset<T>(), "";
        if (!slot_detail::IsString(j))
            return std::string("expected the name of a ") + T::kKind + " file";
        out.name = slot_detail::StringOf(j);
        try {
            // The first use of an asset reads its file here, so a bad asset file turns up as an
            // error of the field that names it.
            out.ptr = ctx.content().template Get<T>(out.name);
            // The check is compiled for templates only, as ValidateTemplate takes no other asset
            // type. It returns nothing, so a LoadError it throws becomes the field's message just
            // like one from Get.
            if constexpr (std::is_same_v<T, TemplateAsset>)
                slot_detail::ValidateTemplate(ctx.world(), *out.ptr);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }
    static Value get(const void* p) {
        // Script sees the asset's name, not its contents.
        return Value(AssetName{static_cast<const Asset<T>*>(p)->name});
    }
    static std::string set(void*, const Value&) { return "an asset is set by content only"; }
    static constexpr SlotOps kOps{T::kKind, &load, &get, &set, &CopySlot<Asset<T>>};
};

template <class T>
struct SlotTraits<std::vector<T>> {
    static std::string load(void* p, const Json& j, LoadContext& ctx) {
        auto& out = *static_cast<std::vector<T>*>(p);
        if (!slot_detail::IsArray(j)) return "expected an array";
        // Items are built in a separate list and moved into the field only when all have loaded,
        // so a bad item leaves the old list whole.
        std::vector<T> items(slot_detail::ArraySize(j));
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto e = SlotTraits<T>::load(&items[i], slot_detail::ArrayAt(j, i), ctx);
            // The index is put before the item's own message: in a list of templates whose third
            // entry is a number, the result is "[2]: expected the name of a templates file".
            if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
        }
        out = std::move(items);
        return "";
    }
    static Value get(const void* p) {
        ValueList l;
        for (const auto& x : *static_cast<const std::vector<T>*>(p))
            l.push_back(SlotTraits<T>::get(&x));
        return Value(std::move(l));
    }
    static std::string set(void* p, const Value& v) {
        auto* l = v.As<ValueList>();
        if (!l) return "expected a list";
        // As in load, the field changes only once every item has been accepted.
        std::vector<T> items(l->size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto e = SlotTraits<T>::set(&items[i], (*l)[i]);
            if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
        }
        *static_cast<std::vector<T>*>(p) = std::move(items);
        return "";
    }
    static void copy(void* p, const void* from, const CloneMap& map) {
        auto& out = *static_cast<std::vector<T>*>(p);
        const auto& in = *static_cast<const std::vector<T>*>(from);
        out.resize(in.size());
        // Items are copied through their own traits rather than by assigning the whole vector, so
        // object and component references inside a list are remapped too.
        for (std::size_t i = 0; i < in.size(); ++i) SlotTraits<T>::kOps.copy(&out[i], &in[i], map);
    }
    static constexpr SlotOps kOps{"list", &load, &get, &set, &copy};
};

template <>
struct SlotTraits<RoutineHandle> {
    static std::string load(void*, const Json&, LoadContext&) {
        return "a routine is not set by content";
    }
    static Value get(const void* p) { return Value(*static_cast<const RoutineHandle*>(p)); }
    static std::string set(void*, const Value&) { return "a routine cannot be set"; }
    static void copy(void*, const void*, const CloneMap&) {}  // a clone starts with none
    static constexpr SlotOps kOps{"routine", &load, &get, &set, &copy};
};

template <>
struct SlotTraits<OpCalls> {
    static std::string load(void* p, const Json& j, LoadContext& ctx) {
        return slot_detail::LoadCalls(*static_cast<OpCalls*>(p), j, ctx);
    }
    static Value get(const void* p) {
        ValueList l;
        // Each call reads as text such as "PersonajeController.RightButton"; its target and
        // arguments are not shown.
        for (const auto& c : static_cast<const OpCalls*>(p)->calls)
            l.push_back(Value(c.component + "." + c.op));
        return Value(std::move(l));
    }
    static std::string set(void*, const Value&) { return "bindings are set by content only"; }
    static void copy(void* p, const void* from, const CloneMap& map) {
        auto& out = *static_cast<OpCalls*>(p);
        // Component names, operations and arguments are taken over as they are; then each live
        // target is swapped for its counterpart in the clone. A target already gone stays as
        // copied, and Invoke skips such calls.
        out = *static_cast<const OpCalls*>(from);
        for (OpCall& c : out.calls)
            if (Object* o = c.target.get()) c.target = map.Map(o)->handle();
    }
    static constexpr SlotOps kOps{"calls", &load, &get, &set, &copy};
};

}  // namespace platform
