// Literals: values as a script writes them.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/ScriptExpr.h"
#include "app/ScriptPath.h"

namespace app::script {

using namespace expr;

bool ParseNumber(std::string_view t, double& out) {
    // Written out rather than strtod: "inf", "nan", hex and leading spaces must stay texts.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    const std::size_t digits = i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    // One digit on either side of the point is enough: "5." and ".5" are numbers, "." and "-" are
    // not.
    bool any = i > digits;
    if (i < t.size() && t[i] == '.') {
        const std::size_t frac = ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        any = any || i > frac;
    }
    if (!any) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        const std::size_t exp = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        // An exponent mark needs digits after it, so "1e" and "1e+" stay texts.
        if (i == exp) return false;
    }
    if (i != t.size()) return false;
    // The view need not end in a null character, which strtod requires, hence the copy.
    out = std::strtod(std::string(t).c_str(), nullptr);
    // "1e999" has valid form but overflows to infinity and is refused. `out` has been written by
    // then, so callers must use it only on true.
    return std::isfinite(out);
}

std::string_view expr::Trim(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}

namespace {

// Tells ints from floats by spelling, not by value: "10" is whole, "10.0" and "1e3" are not.
bool IsWhole(std::string_view t) {
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    if (i == t.size()) return false;
    for (; i < t.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    return true;
}

// Needs two to four numbers, which ParseTuple guarantees; anything but two or three is read as
// four.
Value TupleValue(const std::vector<double>& n) {
    if (n.size() == 2) return platform::Vec2{F(n[0]), F(n[1])};
    if (n.size() == 3) return platform::Vec3{F(n[0]), F(n[1]), F(n[2])};
    return platform::Color{F(n[0]), F(n[1]), F(n[2]), F(n[3])};
}

}  // namespace

bool ParseTuple(std::string_view text, std::vector<double>& out) {
    text = Trim(text);
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
    text = text.substr(1, text.size() - 2);
    // Gathered aside, so `out` is left untouched when the text turns out not to be a tuple.
    std::vector<double> numbers;
    for (;;) {
        const auto comma = text.find(',');
        double d;
        // With no comma left, substr takes the whole rest. "(1, 2.5)" gives 1 and then 2.5; in
        // "(1, 2,)" the last piece is empty and the tuple is refused.
        if (!ParseNumber(Trim(text.substr(0, comma)), d)) return false;
        numbers.push_back(d);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (numbers.size() < 2 || numbers.size() > 4) return false;
    out = std::move(numbers);
    return true;
}

Value ParseLiteral(std::string_view text, bool quoted) {
    if (quoted) return std::string(text);
    if (text == "true") return true;
    if (text == "false") return false;
    if (text == "none") return Value();
    double d;
    if (ParseNumber(text, d)) {
        // The range test keeps the cast to int defined: 3000000000 is whole but too large for a
        // 32-bit int, so it becomes a float.
        if (IsWhole(text) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
        return F(d);
    }
    std::vector<double> tuple;
    // Tried after the numbers; a malformed tuple such as "(1, x)" is no error but ends as a text.
    if (ParseTuple(text, tuple)) return TupleValue(tuple);
    return std::string(text);
}

}  // namespace app::script
