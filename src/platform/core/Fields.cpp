#include "platform/core/Fields.h"

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

bool ArgTo(const Value& v, int& out) {
    double d;
    if (!v.ToNumber(d)) return false;
    out = static_cast<int>(d);
    return static_cast<double>(out) == d;
}
bool ArgTo(const Value& v, float& out) {
    double d;
    if (!v.ToNumber(d)) return false;
    out = static_cast<float>(d);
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
bool ArgTo(const Value& v, ObjectHandle& out) {
    if (auto* h = v.As<ObjectHandle>()) return out = *h, true;
    if (auto* c = v.As<ComponentValue>())
        if (Component* comp = c->get()) return out = comp->object().handle(), true;
    return v.IsNone() ? (out = ObjectHandle(), true) : false;
}

namespace {

class FindVisitor final : public Fields {
public:
    explicit FindVisitor(std::string_view name, bool ops) : name_(name), ops_(ops) {}
    bool found = false;
    FieldSlot slot{};
    FieldRole role{};
    OpSlot op;

protected:
    void Field(std::string_view n, FieldRole r, FieldSlot s) override {
        if (!found && n == name_) found = true, slot = s, role = r;
    }
    bool WantsOps(std::string_view n) const override { return ops_ && !found && n == name_; }
    void Op(std::string_view, OpSlot o) override {
        found = true;
        op = std::move(o);
    }

private:
    std::string_view name_;
    bool ops_;
};

class ListVisitor final : public Fields {
public:
    std::vector<FieldInfo> fields;
    std::vector<std::string> ops;

protected:
    void Field(std::string_view n, FieldRole r, FieldSlot s) override {
        fields.push_back({std::string(n), r, s.ops->typeName});
    }
    bool WantsOps(std::string_view n) const override {
        const_cast<ListVisitor*>(this)->ops.emplace_back(n);
        return false;
    }
    void Op(std::string_view, OpSlot) override {}
};

}  // namespace

bool FindField(Component& c, std::string_view name, FieldSlot& out, FieldRole* role) {
    FindVisitor v(name, false);
    v.self = &c;
    c.Describe(v);
    if (!v.found) return false;
    out = v.slot;
    if (role) *role = v.role;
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
    if (!FindField(c, name, s)) return "no field " + std::string(name);
    return s.ops->set(s.ptr, v);
}

bool HasOperation(Component& c, std::string_view name) {
    FindVisitor v(name, true);
    v.self = &c;
    c.Describe(v);
    return v.found && v.op.call != nullptr;
}

std::string CallOperation(Component& c, std::string_view name, std::span<const Value> args,
                          Value* result) {
    FindVisitor v(name, true);
    v.self = &c;
    c.Describe(v);
    if (!v.found || !v.op.call)
        return std::string(c.TypeName()) + " has no operation " + std::string(name);
    std::string error;
    Value r = v.op.call(args, error);
    if (!error.empty()) return std::string(c.TypeName()) + "." + std::string(name) + ": " + error;
    if (result) *result = std::move(r);
    return "";
}

std::vector<FieldInfo> ListFields(Component& c) {
    ListVisitor v;
    v.self = &c;
    c.Describe(v);
    return v.fields;
}

std::vector<std::string> ListOperations(Component& c) {
    ListVisitor v;
    v.self = &c;
    c.Describe(v);
    return v.ops;
}

}  // namespace platform
