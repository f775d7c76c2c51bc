#include "platform/core/Registry.h"

#include <stdexcept>

namespace platform {

void Registry::Add(std::string name, std::function<std::unique_ptr<Component>()> make) {
    if (Find(name)) throw std::logic_error("component registered twice: " + name);
    entries_.push_back({std::move(name), std::move(make)});
}

const Registry::Entry* Registry::Find(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace platform
