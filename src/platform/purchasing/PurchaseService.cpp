/*
 * Translates failure reasons to names and back by scanning the EnumNames tables, which alone hold
 * the spellings.
 */
#include "platform/purchasing/PurchaseService.h"

namespace platform {

namespace {

template <class E>
std::string_view Name(E e) {
    for (const auto& [n, v] : EnumNames<E>::kNames)
        if (v == e) return n;
    return "Unknown";
}

// The match is exact, case included; with no match, out keeps its old value.
template <class E>
bool FromName(std::string_view name, E& out) {
    for (const auto& [n, v] : EnumNames<E>::kNames)
        if (n == name) return out = v, true;
    return false;
}

template <class E>
std::string Names() {
    std::string s;
    // The separator is added only once s holds a name, so the list neither starts nor ends with a
    // comma.
    for (const auto& [n, v] : EnumNames<E>::kNames) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}

}  // namespace

std::string_view NameOf(InitFailure reason) {
    return Name(reason);
}
std::string_view NameOf(PurchaseFailure reason) {
    return Name(reason);
}
bool ReasonFromName(std::string_view name, InitFailure& out) {
    return FromName(name, out);
}
bool ReasonFromName(std::string_view name, PurchaseFailure& out) {
    return FromName(name, out);
}
std::string InitFailureNames() {
    return Names<InitFailure>();
}
std::string PurchaseFailureNames() {
    return Names<PurchaseFailure>();
}

}  // namespace platform
