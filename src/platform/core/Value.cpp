/*
 * Turns values into numbers and text. FormatValue lets std::visit pick the overload for the type
 * held, and a list calls FormatValue again for each element, so nested lists keep their brackets
 * and the same float digits. Strings and names go through QuoteText, which sets them apart from
 * bare words such as none or true.
 */
#include "platform/core/Value.h"

#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/prefs/Escape.h"

namespace platform {

// Accepts an int, a float or a bool, with true as 1; for other types it returns false and leaves
// `out` untouched.
bool Value::ToNumber(double& out) const {
    if (auto* i = As<int>()) return out = *i, true;
    if (auto* f = As<float>()) return out = *f, true;
    if (auto* b = As<bool>()) return out = *b ? 1 : 0, true;
    return false;
}

std::string FormatFloat(float f, FloatDigits digits) {
    char buf[32];
    // Nine significant digits are enough to read the same float back; six are easier on the eye.
    // 0.1f prints as 0.100000001 or as 0.1.
    std::snprintf(buf, sizeof buf, digits == FloatDigits::Exact ? "%.9g" : "%.6g",
                  static_cast<double>(f));
    return buf;
}

std::string QuoteText(const std::string& s) {
    std::string out = "\"";
    AppendEscaped(out, s);
    return out + "\"";
}

std::string FormatValue(const Value& v, FloatDigits digits) {
    struct Visitor {
        FloatDigits digits;
        std::string Num(float f) const { return FormatFloat(f, digits); }
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return Num(f); }
        std::string operator()(const std::string& s) const { return QuoteText(s); }
        std::string operator()(Vec2 p) const { return "(" + Num(p.x) + ", " + Num(p.y) + ")"; }
        std::string operator()(Vec3 p) const {
            return "(" + Num(p.x) + ", " + Num(p.y) + ", " + Num(p.z) + ")";
        }
        std::string operator()(const Color& c) const {
            return "(" + Num(c.r) + ", " + Num(c.g) + ", " + Num(c.b) + ", " + Num(c.a) + ")";
        }
        std::string operator()(const ObjectHandle& h) const {
            // The bool test must come first: `->` on an empty handle aborts in checked builds.
            return h ? QuoteText(h->name()) : "none";
        }
        // A Sprite on an object named Personaje prints as Sprite@"Personaje"; once get() gives
        // null it prints none.
        std::string operator()(const ComponentValue& c) const {
            Component* comp = c.get();
            if (!comp) return "none";
            return std::string(comp->TypeName()) + "@" + QuoteText(comp->object().name());
        }
        std::string operator()(const RoutineHandle& r) const {
            if (r.IsNone()) return "none";
            // A handle that was set but is not running prints as routine, which keeps it distinct
            // from none.
            return r.Running() ? "running" : "routine";
        }
        std::string operator()(const AssetName& a) const {
            return a.name.empty() ? "none" : QuoteText(a.name);
        }
        std::string operator()(const ValueList& l) const {
            std::string out = "[";
            for (std::size_t i = 0; i < l.size(); ++i) {
                // The comma goes before each element but the first, so an empty list prints as [].
                if (i) out += ", ";
                out += FormatValue(l[i], digits);
            }
            return out + "]";
        }
    };
    return std::visit(Visitor{digits}, v.v);
}

}  // namespace platform
