#pragma once
// A template built once. Its objects are made from the template file by the scene builder, with
// every check content gets, and kept out of the world; each clone copies them: the same objects,
// components and declared field values, references inside the template pointing at the clone's
// own objects. A clone is then what building the file again would give, without reading JSON,
// so a row spawned mid-level costs what any other frame costs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Content.h"
#include "platform/core/Object.h"

namespace platform {

class World;

class Prototype {
public:
    // Throws LoadError as building the template would.
    Prototype(World& world, const TemplateAsset& t);
    ~Prototype();
    Prototype(const Prototype&) = delete;
    Prototype& operator=(const Prototype&) = delete;

    // Fills `out` (cleared first) with a fresh copy, in the prototype's depth-first order, the
    // root first and named after the template with "(Clone)"; none of it is in the world yet.
    void Clone(World& world, std::vector<std::unique_ptr<Object>>& out) const;
    // A clone's root going away hands its name back: the next clone reuses the text's storage
    // (a name longer than a short string would otherwise take a heap block per clone).
    void Recycle(std::string&& name) const;

private:
    using Make = std::function<std::unique_ptr<Component>()>;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<int> parents_;               // each object's parent, as an index; -1 for the root
    std::vector<std::vector<Make>> makers_;  // per object, per component
    std::string rootName_;
    mutable std::vector<std::string> names_;  // recycled root names
};

}  // namespace platform
