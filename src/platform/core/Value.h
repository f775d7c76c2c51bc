#pragma once
// A dynamically typed value: what tools (script mode, on-screen controls, animation events)
// read from and write to declared fields and pass to and get from operations.
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/time/Routine.h"

namespace platform {

struct Value;
using ValueList = std::vector<Value>;

struct ComponentValue {
    Component* component = nullptr;
    std::shared_ptr<const Life> life;
    Component* get() const { return life && life->alive ? component : nullptr; }
};

// An asset (sound, template, ...) by its content name.
struct AssetName {
    std::string name;
};

struct Value {
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, ObjectHandle,
                 ComponentValue, RoutineHandle, AssetName, ValueList>
        v;

    Value() = default;
    template <class T>
    Value(T x) : v(std::move(x)) {}  // NOLINT: implicit by design
    Value(double d) : v(ToFloat(d)) {}
    Value(const char* s) : v(std::string(s)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(v); }
    template <class T>
    const T* As() const {
        return std::get_if<T>(&v);
    }
    // Numbers read as numbers whether stored as int, float or bool.
    bool ToNumber(double& out) const;
};

// How a float is printed: Short (%.6g) as the tools show values to a reader; Exact (%.9g) to
// its last bit, reading back as the very same float, for what is compared or replayed byte for
// byte (state dumps, recorded input).
enum class FloatDigits { Short, Exact };
std::string FormatFloat(float f, FloatDigits digits = FloatDigits::Short);

// Printing as the tools show values: integers plain, floats as FormatFloat, booleans
// true/false, texts double-quoted with JSON string escapes, vectors (x, y), colours
// (r, g, b, a), lists [a, b], a missing reference "none".
std::string FormatValue(const Value& v, FloatDigits digits = FloatDigits::Short);
std::string QuoteText(const std::string& s);

}  // namespace platform
