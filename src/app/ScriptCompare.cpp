// The comparisons of `expect`.
#include <cmath>
#include <vector>

#include "app/ScriptExpr.h"
#include "app/ScriptPath.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace app::script {

using namespace expr;

bool IsComparison(std::string_view w) {
    return w == "==" || w == "!=" || w == "<" || w == "<=" || w == ">" || w == ">=" || w == "~=";
}

namespace {

// Absolute and inclusive tolerance of ~=, not scaled by magnitude: 5 ~= 5.00005 holds, while 5000
// ~= 5000.001 does not.
constexpr double kNear = 1e-4;

// What a value reads as when compared as a text.
std::string CompareText(const Value& v) {
    if (const auto* s = v.As<std::string>()) return *s;
    if (const auto* h = v.As<ObjectHandle>()) return *h ? (*h)->name() : "none";
    if (const auto* a = v.As<platform::AssetName>()) return a->name.empty() ? "none" : a->name;
    return platform::FormatValue(v);
}

// A number: int and float values, and texts that read as numbers (a label showing "10").
// Floats compare at float precision, so `== 0.1` holds for a float field set to 0.1.
bool ActualNumber(const Value& v, double& out, bool& isFloat) {
    // Set before any return, so the flag is defined whatever the value holds. Texts that read as
    // numbers leave it false and so compare as doubles.
    isFloat = v.As<float>() != nullptr;
    if (const auto* i = v.As<int>()) return out = *i, true;
    if (const auto* f = v.As<float>()) return out = *f, true;
    if (const auto* s = v.As<std::string>()) return ParseNumber(*s, out);
    return false;
}

bool ActualTuple(const Value& v, std::vector<double>& out) {
    if (const auto* p = v.As<platform::Vec2>()) return out = {p->x, p->y}, true;
    if (const auto* p = v.As<platform::Vec3>()) return out = {p->x, p->y, p->z}, true;
    if (const auto* c = v.As<platform::Color>()) return out = {c->r, c->g, c->b, c->a}, true;
    return false;
}

template <class T>
bool Ordered(const T& a, std::string_view op, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    // Any operator not matched above lands here, so ~= has to be dealt with before calling.
    return a >= b;
}

bool Numbers(double a, bool isFloat, std::string_view op, double b) {
    if (op == "~=") return std::fabs(a - b) <= kNear;
    // A float field set to 0.1 widens to about 0.1000000015, which differs from the double 0.1;
    // taking both sides to float makes them equal again.
    if (isFloat) return Ordered(platform::ToFloat(a), op, platform::ToFloat(b));
    return Ordered(a, op, b);
}

}  // namespace

bool Compare(const Value& actual, std::string_view op, std::span<const Word> expected) {
    const std::string want = Text(expected);
    const bool quoted = expected.size() == 1 && expected[0].quoted;
    double a, b;
    bool isFloat;
    if (ActualNumber(actual, a, isFloat) && ParseNumber(want, b)) return Numbers(a, isFloat, op, b);
    std::vector<double> at, bt;
    // A quoted `"(1, 2)"` skips this branch and is compared as a text.
    if (!quoted && ActualTuple(actual, at) && ParseTuple(want, bt)) {
        if (op != "==" && op != "!=" && op != "~=") Fail("vectors compare with == != ~= only");
        // Tuples of different length are unequal, not an error: a Vec3 against (1, 2) fails == and
        // passes !=. The loop also relies on this, since it indexes both lists by the length of
        // the first.
        bool same = at.size() == bt.size();
        for (std::size_t i = 0; same && i < at.size(); ++i)
            same = Numbers(at[i], true, op == "~=" ? "~=" : "==", bt[i]);
        return op == "!=" ? !same : same;
    }
    if (op == "~=") Fail("~= compares numbers, got " + platform::FormatValue(actual));
    // Texts order character by character, so "10" < "9a" holds.
    return Ordered(CompareText(actual), op, want);
}

}  // namespace app::script
