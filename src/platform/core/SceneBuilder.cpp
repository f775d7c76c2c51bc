/*
 * Builds objects from JSON in three passes: create every object and component, fill the
 * components' fields, then let each component check its content. Filling waits because a field may
 * name an object that appears later in the document. The builder passes itself to the field
 * loaders as their context, and Resolve searches the roots created in the first pass. A fault in
 * any pass throws, and the objects made so far are released with the builder.
 */
#include "platform/core/SceneBuilder.h"

#include <nlohmann/json.hpp>

#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace platform {

namespace {

const char* const kObjectKeys[] = {"name",  "tag",      "active",     "position",
                                   "scale", "rotation", "components", "children"};

// Good for one Build, which moves the result out. Until then built_ owns the objects, while
// pending_ points at their components and into the caller's JSON.
class Builder final : public LoadContext {
public:
    Builder(World& w, std::string file, bool isTemplate)
        : world_(w), file_(std::move(file)), template_(isTemplate) {}

    World& world() override { return world_; }
    Content& content() override { return world_.content(); }

    Object* Resolve(const std::string& ref, std::string& error) override {
        std::string_view path(ref);
        // The reference must hold at least this one character, as removing a prefix from an empty
        // view is undefined.
        path.remove_prefix(1);  // '@'
        Object* found = nullptr;
        if (template_) {
            // A template has a single root, and its name is not part of the path: "@" gives the
            // root, "@A/B" starts at the root's child A.
            found = built_.roots.empty() ? nullptr
                    : path.empty()       ? built_.roots.front()
                                         : built_.roots.front()->FindPath(path);
        } else {
            const auto slash = path.find('/');
            const auto first = path.substr(0, slash);
            // Roots may share a name, so a failed search goes on to the next one: with two roots
            // named A, "@A/B" finds B even if only the second has it.
            for (Object* r : built_.roots) {
                if (r->name() != first) continue;
                found = slash == std::string_view::npos ? r : r->FindPath(path.substr(slash + 1));
                if (found) break;
            }
        }
        if (!found) error = "no object at \"" + ref + "\"";
        return found;
    }

    BuiltObjects Build(const Json& defs) {
        if (template_) {
            Create(defs, nullptr, "");
        } else {
            if (!defs.is_array()) Fail("", "\"objects\" must be an array");
            for (const auto& d : defs) Create(d, nullptr, "");
        }
        // Every component is filled before the first check, so a check may look at other
        // components' fields.
        for (auto& p : pending_) Fill(p);
        for (auto& p : pending_)
            if (auto e = p.component->CheckContent(); !e.empty())
                Fail(p.path + ": " + std::string(p.component->TypeName()), e);
        // The move is needed: built_ is a member, so a plain return would try to copy its
        // unique_ptr list.
        return std::move(built_);
    }

private:
    // The component stays at its address because its object holds it by pointer. The JSON must
    // stay alive and unchanged until Fill has run.
    struct PendingFill {
        Component* component;
        const Json* json;
        std::string path;
    };

    // Gives "file: A/B: reason", or "file: reason" when the path is empty.
    [[noreturn]] void Fail(const std::string& path, const std::string& why) const {
        throw LoadError(file_ + ": " + (path.empty() ? "" : path + ": ") + why);
    }

    // Appends an object before recursing into its children, which yields depth-first order with
    // each parent ahead of its children. Prototype::Clone relies on that when it looks up a parent
    // among the clones already made.
    void Create(const Json& d, Object* parent, const std::string& parentPath) {
        if (!d.is_object()) Fail(parentPath, "an object must be a JSON object");
        if (!d.contains("name") || !d["name"].is_string())
            Fail(parentPath, "an object needs a \"name\"");
        const std::string name = d["name"].get<std::string>();
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // Refusing unknown keys turns a misspelt one into an error instead of a silently ignored
        // setting.
        for (const auto& [key, _] : d.items()) {
            bool known = false;
            for (const char* k : kObjectKeys) known = known || key == k;
            if (!known) Fail(path, "unknown key \"" + key + "\"");
        }
        auto obj = std::make_unique<Object>(world_, name);
        Object& o = *obj;
        built_.objects.push_back(std::move(obj));
        if (parent)
            o.SetParent(parent, false);
        else
            built_.roots.push_back(&o);
        Placement(o, d, path);
        if (d.contains("components")) Components(o, d["components"], path);
        if (d.contains("children")) {
            if (!d["children"].is_array()) Fail(path, "\"children\" must be an array");
            for (const auto& c : d["children"]) Create(c, &o, path);
        }
    }

    // Keys left out keep the defaults the Object was constructed with.
    void Placement(Object& o, const Json& d, const std::string& path) {
        std::string e;
        if (d.contains("tag")) {
            std::string tag;
            if (!(e = slot_detail::LoadString(tag, d["tag"])).empty()) Fail(path, "tag: " + e);
            o.SetTag(tag);
        }
        if (d.contains("active")) {
            bool a = true;
            if (!(e = slot_detail::LoadBool(a, d["active"])).empty()) Fail(path, "active: " + e);
            o.SetActive(a);
        }
        Vec3 v;
        if (d.contains("position")) {
            if (!(e = slot_detail::LoadVec3(v, d["position"])).empty())
                Fail(path, "position: " + e);
            o.SetLocalPosition(v);
        }
        if (d.contains("scale")) {
            v = {1, 1, 1};
            if (!(e = slot_detail::LoadVec3(v, d["scale"])).empty()) Fail(path, "scale: " + e);
            // Two numbers give only x and y; z is set to 1 so that depth is not scaled.
            if (d["scale"].size() == 2) v.z = 1;
            o.SetLocalScale(v);
        }
        if (d.contains("rotation")) {
            float r = 0;
            if (!(e = slot_detail::LoadFloat(r, d["rotation"])).empty())
                Fail(path, "rotation: " + e);
            o.SetLocalRotation(r);
        }
    }

    void Components(Object& o, const Json& list, const std::string& path) {
        if (!list.is_array()) Fail(path, "\"components\" must be an array");
        for (const auto& c : list) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                Fail(path, "a component needs a \"type\"");
            const auto type = c["type"].get<std::string>();
            const auto* entry = world_.registry().Find(type);
            if (!entry) Fail(path, "unknown component \"" + type + "\"");
            // The object has not joined the world, so the world hears nothing of this component
            // yet.
            Component& comp = o.AddComponent(entry->make());
            if (c.contains("enabled")) {
                bool en = true;
                if (auto e = slot_detail::LoadBool(en, c["enabled"]); !e.empty())
                    Fail(path + ": " + type, "enabled: " + e);
                if (!en) comp.SetEnabled(false);
            }
            // Just "type" and "enabled" are used here; the rest of the entry waits until all
            // objects exist.
            pending_.push_back({&comp, &c, path});
        }
    }

    void Fill(const PendingFill& p) {
        Component& c = *p.component;
        const std::string where = p.path + ": " + std::string(c.TypeName());
        const Declaration& declared = DeclarationOf(c);
        // Goes by the declaration, so fields load in declared order whatever their order in the
        // JSON. A field the content omits keeps the value its constructor gave it.
        for (const FieldDecl& f : declared.fields()) {
            auto it = p.json->find(f.name);
            if (it == p.json->end()) continue;
            if (f.role == FieldRole::State)
                Fail(where, "field \"" + f.name + "\" is game state, not set by content");
            if (auto e = f.ops->load(f.SlotIn(c), *it, *this); !e.empty())
                Fail(where, "field \"" + f.name + "\": " + e);
        }
        // The loop above sees declared fields only, so names that match none are caught here. The
        // two skipped keys were handled in Components.
        for (const auto& [key, _] : p.json->items()) {
            if (key == "type" || key == "enabled") continue;
            if (!declared.FindField(key)) Fail(where, "unknown field \"" + key + "\"");
        }
        // What each field needs, whether the content set it or left it out.
        for (const FieldDecl& f : declared.fields()) {
            if (f.role == FieldRole::State) continue;
            if (auto e = f.Check(c); !e.empty()) Fail(where, "field \"" + f.name + "\": " + e);
        }
    }

    World& world_;
    std::string file_;
    bool template_;
    BuiltObjects built_;
    std::vector<PendingFill> pending_;
};

}  // namespace

// Reads defs only during the call. The returned roots point into the returned objects, so they are
// valid only as long as those live, and each object keeps a pointer to the world.
BuiltObjects BuildObjects(World& world, const Json& defs, const std::string& file,
                          bool isTemplate) {
    Builder b(world, file, isTemplate);
    return b.Build(defs);
}

}  // namespace platform
