#pragma once
// One declaration per component: every component lists its scene-set fields, its state fields
// and its public operations once, by name, in Describe(Fields&). The scene loader, on-screen
// controls, animation events and script mode all work from that one list.
//
//   void Dash::Describe(Fields& f) {
//       f.value("DashSpeed", DashSpeed).ref("LvlScript", LvlScript);
//       f.state("CarrilActual", CarrilActual);
//       f.op("RightButton", &Dash::RightButton);
//   }
//
// Field slots are typed through SlotTraits<T> (platform/core/Describe.h), which a .cpp that
// implements Describe includes; this header stays light so component headers can include it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Value.h"

namespace platform {

using Json = nlohmann::ordered_json;

class Component;
class LoadContext;
class Object;

enum class FieldRole {
    Value,  // set by the scene (tuning values, colours, texts)
    Ref,    // set by the scene: references to objects, components, templates, sounds
    State,  // written by the game; readable (and writable) by tools, never by content
};

// Where the objects of a template's prototype went in one of its clones (a reference inside the
// template points at the clone's own object).
class CloneMap {
public:
    virtual ~CloneMap() = default;
    virtual Object* Map(Object* prototypeObject) const = 0;
};

struct SlotOps {
    const char* typeName;
    // Each returns an empty string on success, otherwise the reason.
    std::string (*load)(void* slot, const Json& json, LoadContext& ctx);
    Value (*get)(const void* slot);
    std::string (*set)(void* slot, const Value& value);
    // A clone's field from its prototype's, references moved to the clone's objects.
    void (*copy)(void* slot, const void* from, const CloneMap& map);
};

// What a field needs of its value, kept with the field in its class's declaration. The rules
// are written right after the field in Describe and apply to the field just declared:
//   f.ref("LvlScript", LvlScript).required();
//   f.value("Carriles", Carriles).count(3).value("CarrilDefault", CarrilDefault).range(0, 2);
// The scene loader checks every field's rules once the object is filled (a field the content
// leaves out too), and whatever writes a field by name (script mode's set, animation tracks)
// is refused a value that breaks them. Every float must be finite, without a rule.
// What a reference's target object must hold beyond being there, for code that reaches into it
// (a label on it, a sprite on each of its first eight children): the component on the target
// itself, or on each of its children from `first` to `first + count - 1`, which must exist.
// Without a component class only the children's existence is asked.
struct TargetNeed {
    int first = -1;  // -1: the target itself
    int count = 1;
    std::string_view component;                // the class's name, for the message
    bool (*carries)(const Object&) = nullptr;  // whether an object carries one
};

struct FieldMeta {
    bool required = false;     // a reference (or each one in a list) names something
    std::size_t minCount = 0;  // a list holds at least this many entries
    std::size_t maxCount = SIZE_MAX;
    double min = -HUGE_VAL;  // each number in it (the entries of a vector or list too)
    double max = HUGE_VAL;
    std::vector<TargetNeed> target;  // what each object referred to holds (TargetNeed)
};

// Whether `o` carries a component of class T (defined in platform/core/Describe.h).
template <class T>
bool Carries(const Object& o);

// Why `v` breaks the rules, or an empty string.
std::string CheckRules(const FieldMeta& rules, const Value& v);

struct FieldSlot {
    void* ptr;
    const SlotOps* ops;
    const FieldMeta* rules = nullptr;  // the declared field's, where the slot was looked up

    // Writes through the slot type; a value that breaks the field's rules is refused and the
    // field left as it was. Empty string on success.
    std::string Set(const Value& v) const;
};

// Calls an operation on a component of the class that declared it. Arguments arrive as Values
// and are converted to the parameter types; a bad count or type is reported, never guessed.
using OpInvoker =
    std::function<Value(Component& target, std::span<const Value> args, std::string& error)>;

template <class T>
struct SlotTraits;  // defined in platform/core/Describe.h

class Fields {
public:
    virtual ~Fields() = default;

    template <class T>
    Fields& value(std::string_view name, T& slot) {
        Field(name, FieldRole::Value, Make(slot));
        return *this;
    }
    template <class T>
    Fields& ref(std::string_view name, T& slot) {
        Field(name, FieldRole::Ref, Make(slot));
        return *this;
    }
    template <class T>
    Fields& state(std::string_view name, T& slot) {
        Field(name, FieldRole::State, Make(slot));
        return *this;
    }
    // Rules for the field declared just before (see FieldMeta).
    Fields& required() {
        return Rule([](FieldMeta& m) { m.required = true; });
    }
    Fields& count(std::size_t n) {
        return Rule([n](FieldMeta& m) { m.minCount = m.maxCount = n; });
    }
    Fields& minCount(std::size_t n) {
        return Rule([n](FieldMeta& m) { m.minCount = n; });
    }
    Fields& range(double min, double max) {
        return Rule([=](FieldMeta& m) { m.min = min, m.max = max; });
    }
    // What a reference's target holds (see TargetNeed), for each object it names: a component
    // of class T on it, on its child i, on each of its first n children; or n children at least.
    template <class T>
    Fields& carries() {
        return Need({-1, 1, T::kTypeName, &Carries<T>});
    }
    template <class T>
    Fields& childCarries(int i) {
        return Need({i, 1, T::kTypeName, &Carries<T>});
    }
    template <class T>
    Fields& childrenCarry(int n) {
        return Need({0, n, T::kTypeName, &Carries<T>});
    }
    Fields& children(int n) { return Need({0, n, {}, nullptr}); }

    template <class C, class R, class... A>
    Fields& op(std::string_view name, R (C::*method)(A...)) {
        return MakeOp<C, R, A...>(name, method);
    }
    template <class C, class R, class... A>
    Fields& op(std::string_view name, R (C::*method)(A...) const) {
        return MakeOp<C, R, A...>(name, method);
    }

protected:
    virtual void Field(std::string_view name, FieldRole role, FieldSlot slot) = 0;
    virtual void Op(std::string_view name, int arity, OpInvoker call) = 0;
    // The metadata of the field declared last, for modifiers; nullptr where none is kept.
    virtual FieldMeta* LastField() { return nullptr; }

private:
    template <class Fn>
    Fields& Rule(Fn&& apply) {
        if (FieldMeta* m = LastField()) apply(*m);
        return *this;
    }
    Fields& Need(TargetNeed need) {
        return Rule([&](FieldMeta& m) { m.target.push_back(need); });
    }
    template <class C, class R, class... A, class M>
    Fields& MakeOp(std::string_view name, M method);
    template <class T>
    static FieldSlot Make(T& slot) {
        return FieldSlot{&slot, &SlotTraits<T>::kOps};
    }
};

// Argument conversion for operations.
bool ArgTo(const Value& v, int& out);
bool ArgTo(const Value& v, float& out);
bool ArgTo(const Value& v, bool& out);
bool ArgTo(const Value& v, std::string& out);
// An object argument: an object, or the object that carries a component.
bool ArgTo(const Value& v, ObjectHandle& out);

template <class T>
Value ResultOf(T&& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, double>)
        return Value(static_cast<float>(v));
    else
        return Value(D(std::forward<T>(v)));
}

template <class C, class R, class... A, class M>
Fields& Fields::MakeOp(std::string_view name, M method) {
    OpInvoker call = [method](Component& c, std::span<const Value> args,
                              std::string& error) -> Value {
        if (args.size() != sizeof...(A)) {
            error = "takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                    std::to_string(args.size());
            return {};
        }
        std::tuple<std::decay_t<A>...> conv;
        bool ok = true;
        std::size_t i = 0;
        std::apply([&](auto&... a) { ((ok = ok && ArgTo(args[i++], a)), ...); }, conv);
        if (!ok) {
            error = "bad argument";
            return {};
        }
        C& target = static_cast<C&>(c);
        if constexpr (std::is_void_v<R>) {
            std::apply([&](auto&... a) { (target.*method)(a...); }, conv);
            return {};
        } else {
            return std::apply([&](auto&... a) { return ResultOf((target.*method)(a...)); }, conv);
        }
    };
    Op(name, static_cast<int>(sizeof...(A)), std::move(call));
    return *this;
}

// A component class's fields and operations, read once from Describe when the class is
// registered (or first used) and shared by every instance: the scene loader, control bindings,
// animation events and script mode all look names up here.
struct FieldDecl {
    std::string name;
    FieldRole role{};
    const SlotOps* ops = nullptr;
    // Where the field lies: at `offset` from the component's address, or, for a class-wide
    // (static) field, at `classWide`.
    std::ptrdiff_t offset = 0;
    void* classWide = nullptr;
    FieldMeta meta;

    void* SlotIn(Component& c) const {
        return classWide ? classWide : reinterpret_cast<char*>(&c) + offset;
    }
    FieldSlot SlotOn(Component& c) const { return {SlotIn(c), ops, &meta}; }
    // Why the field's value on `c` breaks its rules, or an empty string.
    std::string Check(Component& c) const { return CheckRules(meta, ops->get(SlotIn(c))); }
};

struct OpDecl {
    std::string name;
    int arity = 0;
    OpInvoker call;
};

class Declaration {
public:
    // Runs Describe on `prototype`, an instance of `type`, `size` bytes long; throws
    // std::logic_error when the prototype is of a class derived from `type` (one that lacks
    // LD_COMPONENT), a name is declared twice or an operation is not the class's own.
    static Declaration Read(Component& prototype, std::size_t size, const std::type_info& type);

    const std::vector<FieldDecl>& fields() const { return fields_; }
    const std::vector<OpDecl>& ops() const { return ops_; }
    const FieldDecl* FindField(std::string_view name) const;
    const OpDecl* FindOp(std::string_view name) const;
    // Throws std::logic_error unless `other`, a second instance of the class, declares the same
    // fields at the places this declaration finds them (a field that is neither a member nor
    // class-wide would not).
    void Check(Component& other) const;

    // The class read; a component whose declaration is of another class lacks LD_COMPONENT.
    const std::type_info& type() const { return *type_; }

private:
    const std::type_info* type_ = nullptr;
    std::vector<FieldDecl> fields_;
    std::vector<OpDecl> ops_;
};

// The declaration of `c`'s class; throws std::logic_error when the class lacks LD_COMPONENT
// and would borrow its base class's declaration.
const Declaration& DeclarationOf(Component& c);

// Looks up declared fields and operations of a live component by name, in its declaration.
bool FindField(Component& c, std::string_view name, FieldSlot& out, FieldRole* role = nullptr);
bool GetField(Component& c, std::string_view name, Value& out);
// Empty string on success.
std::string SetField(Component& c, std::string_view name, const Value& v);
bool HasOperation(Component& c, std::string_view name);
// Empty string on success.
std::string CallOperation(Component& c, std::string_view name, std::span<const Value> args,
                          Value* result = nullptr);

struct FieldInfo {
    std::string name;
    FieldRole role;
    const char* typeName;
};
std::vector<FieldInfo> ListFields(Component& c);
std::vector<std::string> ListOperations(Component& c);

}  // namespace platform
