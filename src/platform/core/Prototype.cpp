#include "platform/core/Prototype.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "platform/core/SceneBuilder.h"
#include "platform/core/World.h"

namespace platform {

namespace {

// Names kept ready for clones: more than a generator keeps alive of one template at once.
constexpr std::size_t kSpareNames = 16;
// The most clones kept ready: a batch of rows asks for a few of one template; a scene asking
// for dozens at once is not kept that many.
constexpr std::size_t kMostReady = 8;

int IndexOf(const std::vector<std::unique_ptr<Object>>& objects, const Object* o) {
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].get() == o) return int(i);
    return -1;
}

class IndexMap final : public CloneMap {
public:
    IndexMap(const std::vector<std::unique_ptr<Object>>& from,
             const std::vector<std::unique_ptr<Object>>& to)
        : from_(from), to_(to) {}
    Object* Map(Object* o) const override {
        const int i = IndexOf(from_, o);
        return i < 0 ? o : to_[std::size_t(i)].get();  // o: not part of the template
    }

private:
    const std::vector<std::unique_ptr<Object>>& from_;
    const std::vector<std::unique_ptr<Object>>& to_;
};

}  // namespace

Prototype::Prototype(World& world, const TemplateAsset& t) : rootName_(t.name + "(Clone)") {
    names_.reserve(4 * kSpareNames);
    names_.assign(kSpareNames, rootName_);
    objects_ = BuildObjects(world, *t.def, t.file, true).objects;
    for (const auto& o : objects_) {
        parents_.push_back(IndexOf(objects_, o->parent()));
        auto& makers = makers_.emplace_back();
        for (const auto& c : o->components()) {
            const Registry::Entry* e = world.registry().Find(c->TypeName());
            if (!e) throw std::logic_error(std::string(c->TypeName()) + " is not registered");
            makers.push_back(e->make);
        }
    }
    // The lists ready clones are kept in, with their room, made now: making clones ahead in
    // play then takes nothing from the heap.
    made_.resize(kMostReady);
    for (auto& list : made_) list.reserve(objects_.size());
}

Prototype::~Prototype() = default;

void Prototype::Recycle(std::string&& name) const {
    if (names_.size() < names_.capacity()) names_.push_back(std::move(name));
}

void Prototype::Take(World& world, std::vector<std::unique_ptr<Object>>& out, std::uint64_t frame) {
    if (askedIn_ != frame) askedIn_ = frame, asked_ = 0;
    wanted_ = std::min(kMostReady, std::max(wanted_, ++asked_));
    if (ready_ == 0) return Clone(world, out);
    // Moved over, not swapped: each list keeps its own room.
    auto& made = made_[--ready_];
    out.assign(std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    made.clear();
}

void Prototype::Refill(World& world) {
    if (!Short()) return;
    Clone(world, made_[ready_]);
    ++ready_;
}

void Prototype::Clone(World& world, std::vector<std::unique_ptr<Object>>& out) const {
    out.clear();
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        const Object& from = *objects_[i];
        std::string name;
        if (i > 0) {
            name = from.name();
        } else if (!names_.empty()) {
            name = std::move(names_.back());
            names_.pop_back();
            name.assign(rootName_);
        } else {
            name = rootName_;
        }
        auto& o = *out.emplace_back(std::make_unique<Object>(world, std::move(name)));
        o.SetTag(from.tag());
        o.SetActive(from.activeSelf());
        o.SetLocalPosition(from.localPosition());
        o.SetLocalScale(from.localScale());
        o.SetLocalRotation(from.localRotation());
        if (i == 0) o.prototype_ = this;
        if (parents_[i] >= 0) o.SetParent(out[std::size_t(parents_[i])].get(), false);
        for (std::size_t k = 0; k < makers_[i].size(); ++k) {
            Component& c = o.AddComponent(makers_[i][k]());
            if (!from.components()[k]->enabled()) c.SetEnabled(false);
        }
    }
    // Fields after every object exists, so references inside the template find their clones.
    const IndexMap map(objects_, out);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        for (std::size_t k = 0; k < makers_[i].size(); ++k) {
            Component& from = *objects_[i]->components()[k];
            Component& to = *out[i]->components()[k];
            for (const FieldDecl& f : DeclarationOf(from).fields())
                if (f.role != FieldRole::State && !f.classWide)
                    f.ops->copy(f.SlotIn(to), f.SlotIn(from), map);
        }
    }
}

}  // namespace platform
