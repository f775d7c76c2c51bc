#pragma once
// A template built once. Its objects are made from the template file by the scene builder, with
// every check content gets, and kept out of the world; each clone copies them: the same objects,
// components and declared field values, references inside the template pointing at the clone's
// own objects. A clone is then what building the file again would give, without reading JSON.
//
// Clones are also made ahead: a prototype keeps as many ready as the most it was asked for in
// one frame (one before it is first asked), made one at a time in frames that spawn nothing, so a
// frame spawning a batch of rows only moves ready objects into the world. Making a clone touches
// nothing but the clone (no ids, no random draws, no log lines), and a ready one is in no list of
// the world, so it cannot be found, drawn or collided with, nor wakes, until it is handed out.
#include <cstdint>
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
    // A clone as Clone gives it, one made ahead when one is ready. `frame` tells the frames
    // apart, to learn how many one frame asks for.
    void Take(World& world, std::vector<std::unique_ptr<Object>>& out, std::uint64_t frame);
    // Whether fewer clones are ready than one frame has asked for.
    bool Short() const { return ready_ < wanted_; }
    std::size_t Ready() const { return ready_; }
    // Makes one clone ahead (when Short).
    void Refill(World& world);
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
    // Clones made ahead: the first ready_ slots hold one each; the others are empty lists kept
    // for their room.
    std::vector<std::vector<std::unique_ptr<Object>>> made_;
    std::size_t ready_ = 0;
    std::size_t wanted_ = 1;  // the most clones asked for in one frame (one before any is)
    std::size_t asked_ = 0;   // clones asked for in frame askedIn_
    std::uint64_t askedIn_ = ~std::uint64_t{0};
};

}  // namespace platform
