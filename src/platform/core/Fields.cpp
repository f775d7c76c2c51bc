/*
 * Reads a component's Describe into a Declaration and serves field and operation access by name
 * from it. Describe runs against one of two visitors: Reader keeps names, roles, places and calls,
 * while Places keeps bare addresses so that Check can compare a second instance. Every access by
 * name then goes through DeclarationOf, which ties the shared declaration to the exact class of
 * the live component. SetField ends in FieldSlot::Set, where the field's rules are checked before
 * the slot type stores anything. A wrong name or value is reported to the caller, whereas a
 * wrongly declared class throws std::logic_error.
 */
#include "platform/core/Fields.h"

#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

// The && matters: d is unset when ToNumber fails, and ToInt must not read it then.
bool ArgTo(const Value& v, int& out) {
    double d;
    return v.ToNumber(d) && ToInt(d, out);
}
bool ArgTo(const Value& v, float& out) {
    double d;
    if (!v.ToNumber(d)) return false;
    out = ToFloat(d);
    return true;
}
bool ArgTo(const Value& v, bool& out) {
    if (auto* b = v.As<bool>()) return out = *b, true;
    return false;
}
bool ArgTo(const Value& v, std::string& out) {
    if (auto* s = v.As<std::string>()) return out = *s, true;
    return false;
}
// A component stands for the object that carries it, and none gives an empty handle and still
// succeeds. A component value that no longer leads to a component falls through to the none test.
bool ArgTo(const Value& v, ObjectHandle& out) {
    if (auto* h = v.As<ObjectHandle>()) return out = *h, true;
    if (auto* c = v.As<ComponentValue>())
        if (Component* comp = c->get()) return out = comp->object().handle(), true;
    return v.IsNone() ? (out = ObjectHandle(), true) : false;
}

namespace {

// Reads a Describe into a declaration's lists.
class Reader final : public Fields {
public:
    Reader(Component& self, std::size_t size) : self_(self), size_(size) {}
    std::vector<FieldDecl> fields;
    std::vector<OpDecl> ops;

protected:
    void Field(std::string_view name, FieldRole role, FieldSlot slot) override {
        Unique(name);
        FieldDecl d{std::string(name), role, slot.ops, 0, nullptr, {}};
        const char* p = static_cast<const char*>(slot.ptr);
        // The cast to void finds the start of the complete object, which can lie before its
        // Component part under multiple inheritance. Membership is tested against that whole
        // range, but the offset is taken from the Component address, as SlotIn adds it there. With
        // the Component part 16 bytes in, a member at byte 8 gets offset -8.
        const char* whole = static_cast<const char*>(dynamic_cast<const void*>(&self_));
        if (p >= whole && p < whole + size_)
            d.offset = p - reinterpret_cast<const char*>(&self_);
        else
            d.classWide = slot.ptr;
        fields.push_back(std::move(d));
    }
    void Op(std::string_view name, int arity, OpInvoker call) override {
        Unique(name);
        ops.push_back({std::string(name), arity, std::move(call)});
    }
    // The pointer is good only until the next field is pushed, which may move the list. Rule uses
    // it at once and doesn't keep it.
    FieldMeta* LastField() override { return fields.empty() ? nullptr : &fields.back().meta; }

private:
    // Fields and operations share one set of names, so an operation can't reuse the name of a
    // field.
    void Unique(std::string_view name) const {
        bool taken = false;
        for (const auto& f : fields) taken = taken || f.name == name;
        for (const auto& o : ops) taken = taken || o.name == name;
        if (taken)
            throw std::logic_error(std::string(self_.TypeName()) + " declares \"" +
                                   std::string(name) + "\" twice");
    }
    Component& self_;
    std::size_t size_;
};

std::string LacksName(const Component& c) {
    return "a component class derived from " + std::string(c.TypeName()) + " lacks LD_COMPONENT";
}

// The field addresses a Describe gives, in order.
class Places final : public Fields {
public:
    std::vector<void*> slots;

protected:
    // LastField keeps its default here and returns nullptr, so the rules written in Describe are
    // skipped during this pass.
    void Field(std::string_view, FieldRole, FieldSlot slot) override { slots.push_back(slot.ptr); }
    void Op(std::string_view, int, OpInvoker) override {}
};

}  // namespace

// The class is checked before Describe runs because size must be that of the prototype's own
// class: Reader takes an address outside those bytes to be class-wide.
Declaration Declaration::Read(Component& prototype, std::size_t size, const std::type_info& type) {
    if (typeid(prototype) != type) throw std::logic_error(LacksName(prototype));
    Reader r(prototype, size);
    prototype.Describe(r);
    Declaration d;
    d.type_ = &type;
    d.fields_ = std::move(r.fields);
    d.ops_ = std::move(r.ops);
    return d;
}

// The result points into the declaration's own list, so it lasts no longer than the declaration.
const FieldDecl* Declaration::FindField(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const OpDecl* Declaration::FindOp(std::string_view name) const {
    for (const auto& o : ops_)
        if (o.name == name) return &o;
    return nullptr;
}

void Declaration::Check(Component& other) const {
    Places p;
    other.Describe(p);
    bool same = p.slots.size() == fields_.size();
    // Testing same first keeps the index inside p.slots when the counts differ; that case skips
    // the loop and throws below.
    for (std::size_t i = 0; same && i < fields_.size(); ++i) {
        if (p.slots[i] == fields_[i].SlotIn(other)) continue;
        throw std::logic_error(std::string(other.TypeName()) + " field \"" + fields_[i].name +
                               "\" is neither a member of the component nor class-wide");
    }
    if (!same)
        throw std::logic_error(std::string(other.TypeName()) +
                               " declares different fields on different instances");
}

// The dynamic type of c is compared, so a derived class that merely inherits Declared is caught
// here, before its base's offsets are used on it.
const Declaration& DeclarationOf(Component& c) {
    const Declaration& d = c.Declared();
    if (d.type() != typeid(c)) throw std::logic_error(LacksName(c));
    return d;
}

// On failure out and role are left as they were. On success the slot carries the field's rules, so
// a later Set through it is checked.
bool FindField(Component& c, std::string_view name, FieldSlot& out, FieldRole* role) {
    const FieldDecl* f = DeclarationOf(c).FindField(name);
    if (!f) return false;
    out = f->SlotOn(c);
    if (role) *role = f->role;
    return true;
}

bool GetField(Component& c, std::string_view name, Value& out) {
    FieldSlot s;
    if (!FindField(c, name, s)) return false;
    out = s.ops->get(s.ptr);
    return true;
}

std::string SetField(Component& c, std::string_view name, const Value& v) {
    FieldSlot s;
    if (!FindField(c, name, s))
        return std::string(c.TypeName()) + " has no field " + std::string(name);
    return s.Set(v);
}

namespace {

// A typed reference that is empty counts as none too, so required refuses it just as it refuses a
// plain none.
bool IsNone(const Value& v) {
    if (v.IsNone()) return true;
    if (const auto* h = v.As<ObjectHandle>()) return !*h;
    if (const auto* c = v.As<ComponentValue>()) return !c->get();
    if (const auto* a = v.As<AssetName>()) return a->name.empty();
    return false;
}

std::string Number(double d) {
    return FormatValue(Value(d));
}

// Why one number breaks the rules, or "".
std::string CheckNumber(const FieldMeta& rules, double d, bool isFloat) {
    // This has to come before the range test: NaN compares false with both bounds and would pass
    // it.
    if (isFloat && !std::isfinite(d)) return "must be a finite number, got " + Number(d);
    // Both bounds are allowed values: range(0, 2) takes 0 and 2 and refuses 3. Without a range the
    // bounds are infinite and refuse nothing.
    if (d < rules.min || d > rules.max)
        return "must be from " + Number(rules.min) + " to " + Number(rules.max) + ", got " +
               Number(d);
    return "";
}

// The numbers a value holds, each checked.
std::string CheckNumbers(const FieldMeta& rules, const Value& v) {
    if (const auto* i = v.As<int>()) return CheckNumber(rules, *i, false);
    if (const auto* f = v.As<float>()) return CheckNumber(rules, *f, true);
    float parts[4];
    // n stays 0 for a value that holds no numbers, such as a text, so the loop below passes it.
    std::size_t n = 0;
    if (const auto* p = v.As<Vec2>()) parts[0] = p->x, parts[1] = p->y, n = 2;
    if (const auto* p = v.As<Vec3>()) parts[0] = p->x, parts[1] = p->y, parts[2] = p->z, n = 3;
    if (const auto* c = v.As<Color>())
        parts[0] = c->r, parts[1] = c->g, parts[2] = c->b, parts[3] = c->a, n = 4;
    for (std::size_t k = 0; k < n; ++k)
        if (auto e = CheckNumber(rules, parts[k], true); !e.empty()) return e;
    return "";
}

// The object a reference value names: an object, or the one that carries a component.
const Object* TargetOf(const Value& v) {
    if (const auto* h = v.As<ObjectHandle>()) return h->get();
    if (const auto* c = v.As<ComponentValue>())
        if (const Component* comp = c->get()) return &comp->object();
    return nullptr;
}

// Why the object a reference names lacks what the field needs of it, or "".
std::string CheckTarget(const std::vector<TargetNeed>& needs, const Object& o) {
    const std::string name = "\"" + o.Path() + "\"";
    for (const TargetNeed& n : needs) {
        // A negative first asks about the target itself; the child tests below don't apply to it.
        if (n.first < 0) {
            if (n.carries && !n.carries(o)) return name + " has no " + std::string(n.component);
            continue;
        }
        // One past the last child needed. childCarries(2) gives 2 + 1 = 3, so three children must
        // exist though only child 2 is inspected; childrenCarry(8) gives 0 + 8 and inspects all
        // eight.
        const int want = n.first + n.count;
        if (o.childCount() < want)
            return name + " has " + std::to_string(o.childCount()) + " children, needs at least " +
                   std::to_string(want);
        // The count test above guarantees that child(i) exists. A need made by children(n) has no
        // carries function, so the loop doesn't run.
        for (int i = n.first; n.carries && i < want; ++i)
            if (!n.carries(*o.child(i)))
                return "child " + std::to_string(i) + " of " + name + " (\"" + o.child(i)->name() +
                       "\") has no " + std::string(n.component);
    }
    return "";
}

}  // namespace

std::string CheckRules(const FieldMeta& rules, const Value& v) {
    if (const auto* list = v.As<ValueList>()) {
        // Only the counts are tested on the list itself. An empty list therefore passes required
        // unless a count rule forbids it.
        if (list->size() < rules.minCount || list->size() > rules.maxCount) {
            const std::string want = rules.minCount == rules.maxCount
                                         ? std::to_string(rules.minCount)
                                         : "at least " + std::to_string(rules.minCount);
            return "needs " + want + " entries, got " + std::to_string(list->size());
        }
        // Each entry goes through the same rules, and the first failure is returned with its index
        // from 0, such as "[2] " before the reason.
        for (std::size_t i = 0; i < list->size(); ++i)
            if (auto e = CheckRules(rules, (*list)[i]); !e.empty())
                return "[" + std::to_string(i) + "] " + e;
        return "";
    }
    if (rules.required && IsNone(v)) return "required, but names nothing";
    // An optional reference that names nothing has no target and skips these needs; required has
    // already refused the other case.
    if (!rules.target.empty())
        if (const Object* o = TargetOf(v))
            if (auto e = CheckTarget(rules.target, *o); !e.empty()) return e;
    return CheckNumbers(rules, v);
}

std::string FieldSlot::Set(const Value& v) const {
    // The value as given: a number, a list, a reference or none, each what the rules speak of.
    if (rules)
        if (auto e = CheckRules(*rules, v); !e.empty()) return e;
    // The slot type can still refuse a value that the rules accept, so its reason is passed on.
    return ops->set(ptr, v);
}

bool HasOperation(Component& c, std::string_view name) {
    return DeclarationOf(c).FindOp(name) != nullptr;
}

std::string CallOperation(Component& c, std::string_view name, std::span<const Value> args,
                          Value* result) {
    const OpDecl* op = DeclarationOf(c).FindOp(name);
    if (!op) return std::string(c.TypeName()) + " has no operation " + std::string(name);
    std::string error;
    // A non-empty error is the sign of failure, whatever Value came back. The invoker checks the
    // argument count and types itself, and casts c to the declaring class, which relies on the
    // class check in DeclarationOf.
    Value r = op->call(c, args, error);
    if (!error.empty()) return std::string(c.TypeName()) + "." + std::string(name) + ": " + error;
    // Written only on success, so a failed call leaves the caller's result untouched.
    if (result) *result = std::move(r);
    return "";
}

// Entries follow the order of declaration in Describe.
std::vector<FieldInfo> ListFields(Component& c) {
    std::vector<FieldInfo> out;
    for (const auto& f : DeclarationOf(c).fields())
        out.push_back({f.name, f.role, f.ops->typeName});
    return out;
}

std::vector<std::string> ListOperations(Component& c) {
    std::vector<std::string> out;
    for (const auto& o : DeclarationOf(c).ops()) out.push_back(o.name);
    return out;
}

}  // namespace platform
