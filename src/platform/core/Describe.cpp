/*
 * Does the type-specific work behind the field slots: the Load functions turn content JSON into
 * field values, and the Set functions do the same for run-time Values. Both report through the
 * returned text, where empty means success, and callers add the position or field to it. Content
 * is checked strictly, down to the component and operation a binding names, so that Invoke can
 * later run bindings with few checks of its own.
 */
#include "platform/core/Describe.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/World.h"

namespace platform::slot_detail {

namespace {
std::string Got(const Json& j) {
    return std::string(" (got ") + j.type_name() + ")";
}

// A JSON number as a float; false beyond the float range (1e39, 1e308).
bool FloatOf(const Json& j, float& out) {
    // The test is written as a negated <= so that NaN, for which each comparison is false, is
    // refused along with 1e39.
    const double d = j.get<double>();
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

std::string OutOfRange(const Json& j) {
    return "number out of range (" + j.dump() + ")";
}

// Writes only as many floats as the array holds, so a caller that allows a shorter array must
// preset the rest. On a bad element the earlier ones are already written, which is why callers
// pass a local array and not the field.
std::string LoadFloats(const Json& j, float* out, std::size_t min, std::size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max)
        return "expected an array of " + std::to_string(min) +
               (min == max ? "" : " to " + std::to_string(max)) + " numbers" + Got(j);
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return "[" + std::to_string(i) + "]: expected a number";
        if (!FloatOf(j[i], out[i])) return "[" + std::to_string(i) + "]: " + OutOfRange(j[i]);
    }
    return "";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes six or eight hex digits after the first character; without the last pair alpha stays 1.
// "#ff8000" gives the pairs 255, 128 and 0, so r = 1, g = 0.502 and b = 0.
bool ParseHexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}
}  // namespace

std::string LoadBool(bool& out, const Json& j) {
    if (!j.is_boolean()) return "expected true or false" + Got(j);
    out = j.get<bool>();
    return "";
}

// A JSON 3.0 counts as a floating-point number and is refused here, while SetInt accepts any
// number without a fraction.
std::string LoadInt(int& out, const Json& j) {
    if (!j.is_number_integer()) return "expected a whole number" + Got(j);
    const auto v = j.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return "number out of range";
    out = static_cast<int>(v);
    return "";
}

std::string LoadFloat(float& out, const Json& j) {
    if (!j.is_number()) return "expected a number" + Got(j);
    if (!FloatOf(j, out)) return OutOfRange(j);
    return "";
}

std::string LoadString(std::string& out, const Json& j) {
    if (!j.is_string()) return "expected a text" + Got(j);
    out = j.get<std::string>();
    return "";
}

std::string LoadVec2(Vec2& out, const Json& j) {
    float f[2];
    if (auto e = LoadFloats(j, f, 2, 2); !e.empty()) return e;
    out = {f[0], f[1]};
    return "";
}

// Two numbers are enough: [1, 2] leaves the preset z and becomes (1, 2, 0).
std::string LoadVec3(Vec3& out, const Json& j) {
    float f[3] = {0, 0, 0};
    if (auto e = LoadFloats(j, f, 2, 3); !e.empty()) return e;
    out = {f[0], f[1], f[2]};
    return "";
}

// Names are tried before hex digits. Both helpers write out only on success, so an unknown text
// leaves the colour as it was. An array of three numbers gets alpha 1.
std::string LoadColor(Color& out, const Json& j) {
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        if (NamedColor(s.c_str(), out) || ParseHexColor(s, out)) return "";
        return "\"" + s + "\" is not a colour";
    }
    float f[4] = {1, 1, 1, 1};
    if (auto e = LoadFloats(j, f, 3, 4); !e.empty()) return "expected a colour: " + e;
    out = {f[0], f[1], f[2], f[3]};
    return "";
}

std::string LoadObject(ObjectHandle& out, const Json& j, LoadContext& ctx) {
    // The comma expression assigns first and then returns the empty text that means success; the
    // Set functions below use the same form.
    if (j.is_null()) return out = ObjectHandle(), "";
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0)
        return "expected a reference \"@Path/To/Object\"" + Got(j);
    std::string error;
    Object* o = ctx.Resolve(j.get<std::string>(), error);
    if (!o) return error;
    out = o->handle();
    return "";
}

// Accepts one binding, an array of them, or null for none. The list is built aside and moved into
// the field at the end, so a bad entry leaves the field's old bindings whole.
std::string LoadCalls(OpCalls& out, const Json& j, LoadContext& ctx) {
    OpCalls calls;
    auto one = [&](const Json& c) -> std::string {
        if (!c.is_object() || !c.contains("target") || !c.contains("call") ||
            !c["call"].is_string())
            return "expected {\"target\": \"@Object\", \"call\": \"Class.Operation\"}";
        OpCall call;
        if (auto e = LoadObject(call.target, c["target"], ctx); !e.empty()) return e;
        const auto text = c["call"].get<std::string>();
        // The text is split at the first dot: "Door.Open" gives component "Door" and operation
        // "Open".
        const auto dot = text.find('.');
        if (dot == std::string::npos) return "\"" + text + "\" is not Class.Operation";
        call.component = text.substr(0, dot);
        call.op = text.substr(dot + 1);
        if (c.contains("args")) {
            if (!c["args"].is_array()) return "\"args\" must be an array";
            // The order of the tests picks the argument's type: 3 stays an int and 2.5 becomes a
            // float, while 3000000000 does not fit an int and falls through to float. 1e39 fits
            // neither and is refused.
            for (const auto& a : c["args"]) {
                int i = 0;
                float f = 0;
                if (a.is_boolean())
                    call.args.emplace_back(a.get<bool>());
                else if (a.is_number_integer() && LoadInt(i, a).empty())
                    call.args.emplace_back(i);
                else if (a.is_number() && FloatOf(a, f))
                    call.args.emplace_back(f);
                else if (a.is_string())
                    call.args.emplace_back(a.get<std::string>());
                else
                    return "\"args\" takes numbers (in range), booleans and texts";
            }
        }
        Component* comp = call.target->GetByType(call.component);
        // A wrong class name has to be caught while loading, because Invoke silently passes over a
        // component it cannot find.
        if (!comp) return call.target->name() + " has no " + call.component;
        if (!HasOperation(*comp, call.op)) return call.component + " has no operation " + call.op;
        calls.calls.push_back(std::move(call));
        return "";
    };
    if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i)
            if (auto e = one(j[i]); !e.empty()) return "[" + std::to_string(i) + "]: " + e;
    } else if (!j.is_null()) {
        if (auto e = one(j); !e.empty()) return e;
    }
    out = std::move(calls);
    return "";
}

std::string SetBool(bool& out, const Value& v) {
    double d;
    if (auto* b = v.As<bool>()) return out = *b, "";
    if (v.ToNumber(d)) return out = d != 0, "";
    return "expected true or false";
}

// NaN never equals its own floor, so it is refused here together with fractions such as 2.5.
std::string SetInt(int& out, const Value& v) {
    double d;
    if (!v.ToNumber(d) || d != std::floor(d)) return "expected a whole number";
    if (!ToInt(d, out)) return "number out of range";
    return "";
}

std::string SetFloat(float& out, const Value& v) {
    double d;
    if (!v.ToNumber(d)) return "expected a number";
    out = ToFloat(d);
    return "";
}

std::string SetString(std::string& out, const Value& v) {
    if (auto* s = v.As<std::string>()) return out = *s, "";
    return "expected a text";
}

std::string SetVec2(Vec2& out, const Value& v) {
    if (auto* p = v.As<Vec2>()) return out = *p, "";
    if (auto* p = v.As<Vec3>()) return out = p->xy(), "";
    return "expected a vector (x, y)";
}

std::string SetVec3(Vec3& out, const Value& v) {
    if (auto* p = v.As<Vec3>()) return out = *p, "";
    if (auto* p = v.As<Vec2>()) return out = Vec3(*p), "";
    return "expected a vector (x, y, z)";
}

// Texts are looked up as colour names only; the hex form that LoadColor reads is not accepted
// here.
std::string SetColor(Color& out, const Value& v) {
    if (auto* c = v.As<Color>()) return out = *c, "";
    if (auto* s = v.As<std::string>())
        if (NamedColor(s->c_str(), out)) return "";
    return "expected a colour (r, g, b, a)";
}

// A component stands for the object it sits on. One that is already gone gives a null pointer and
// falls through to the error, leaving the field unchanged.
std::string SetObject(ObjectHandle& out, const Value& v) {
    if (v.IsNone()) return out = ObjectHandle(), "";
    if (auto* h = v.As<ObjectHandle>()) return out = *h, "";
    if (auto* c = v.As<ComponentValue>())
        if (c->get()) return out = c->get()->object().handle(), "";
    return "expected an object";
}

// Content.h only forward-declares Json, so the slot templates in Describe.h inspect it through
// these small functions, and the full JSON header is needed only where they are defined.
bool IsArray(const Json& j) {
    return j.is_array();
}
std::size_t ArraySize(const Json& j) {
    return j.size();
}
const Json& ArrayAt(const Json& j, std::size_t i) {
    return j[i];
}
bool IsString(const Json& j) {
    return j.is_string();
}
bool IsNull(const Json& j) {
    return j.is_null();
}
// Anything but a string comes back as its JSON text, so it can still be quoted in a message.
std::string StringOf(const Json& j) {
    return j.is_string() ? j.get<std::string>() : j.dump();
}
void ValidateTemplate(World& w, const TemplateAsset& t) {
    w.ValidateTemplate(t);
}

}  // namespace platform::slot_detail

namespace platform {

// Runs the bindings in list order and returns the first error, but a failing call does not stop
// the later ones. Target and component are looked up afresh before each call, since an earlier
// operation may have changed the scene; a missing or unready one is skipped without an error. The
// list is walked by reference, so it must stay alive and unchanged until the last call returns.
std::string Invoke(const OpCalls& calls) {
    std::string first;
    for (const auto& c : calls.calls) {
        Object* o = c.target.get();
        if (!o) continue;
        Component* comp = o->GetByType(c.component);
        if (!comp || !o->world().ReadyForCalls(*comp)) continue;
        auto e = CallOperation(*comp, c.op, c.args);
        if (first.empty()) first = e;
    }
    return first;
}

}  // namespace platform
