#pragma once
// Content fields that take one of a few names ("rect", "circle", ...): the loader refuses an
// unknown name with the list of good ones, so a typo in a scene fails at load rather than
// drawing nothing. Each enum lists its names once in an EnumNames<E> specialisation:
//
//   template <> struct EnumNames<Shape> {
//       static constexpr const char* kType = "shape";
//       static constexpr std::pair<std::string_view, Shape> kNames[] = {{"rect", Shape::Rect}};
//   };
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Describe.h"

namespace platform {

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::kNames;
    EnumNames<E>::kType;
};

template <NamedEnum E>
bool EnumFromName(std::string_view name, E& out) {
    for (const auto& [n, v] : EnumNames<E>::kNames)
        if (n == name) return out = v, true;
    return false;
}

template <NamedEnum E>
std::string_view EnumName(E e) {
    for (const auto& [n, v] : EnumNames<E>::kNames)
        if (v == e) return n;
    return {};
}

template <NamedEnum E>
std::string EnumChoices() {
    std::string s;
    for (const auto& [n, v] : EnumNames<E>::kNames) {
        if (!s.empty()) s += ", ";
        s += '"';
        s += n;
        s += '"';
    }
    return s;
}

template <NamedEnum E>
struct SlotTraits<E> {
    static std::string FromName(E& out, const std::string& name) {
        if (EnumFromName(name, out)) return "";
        return "\"" + name + "\" is not one of " + EnumChoices<E>();
    }
    static std::string load(void* p, const Json& j, LoadContext&) {
        if (!slot_detail::IsString(j)) return "expected one of " + EnumChoices<E>();
        return FromName(*static_cast<E*>(p), slot_detail::StringOf(j));
    }
    static Value get(const void* p) {
        return Value(std::string(EnumName(*static_cast<const E*>(p))));
    }
    static std::string set(void* p, const Value& v) {
        auto* s = v.As<std::string>();
        if (!s) return "expected one of " + EnumChoices<E>();
        return FromName(*static_cast<E*>(p), *s);
    }
    static constexpr SlotOps kOps{EnumNames<E>::kType, &load, &get, &set, &CopySlot<E>};
};

}  // namespace platform
