#include "platform/core/Registry.h"

#include <stdexcept>

namespace platform {

void Registry::Add(std::string name, std::function<std::unique_ptr<Component>()> make) {
    if (Find(name)) throw std::logic_error("component registered twice: " + name);
    const auto prototype = make();
    const Declaration& declaration = DeclarationOf(*prototype);
    // A second instance, alive beside the first, shows that every field is found where the
    // declaration says.
    declaration.Check(*make());
    std::string part(prototype->PartName());
    entries_.push_back({std::move(name), std::move(make), &declaration, std::move(part)});
}

const Registry::Entry* Registry::Find(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace platform
