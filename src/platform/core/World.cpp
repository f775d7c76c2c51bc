#include "platform/core/World.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Prototype.h"
#include "platform/core/SceneBuilder.h"

namespace platform {

namespace {
// Room for a busy scene's objects, so a spawn in play does not grow the world's lists.
constexpr std::size_t kExpectedObjects = 2048;
constexpr std::size_t kExpectedTemplates = 64;
// Removed objects freed in a frame that spawns and removes nothing: a batch of rows is some
// twenty, and the next batch comes a second or more later.
constexpr std::size_t kFreedPerFrame = 4;
// A scene that removes something every frame has no quiet frame: past this many waiting, the
// newest (still warm) are freed at once rather than kept without end.
constexpr std::size_t kMostWaiting = 256;
}  // namespace

World::World(Registry& registry, Content& content, PrefStore& prefs)
    : registry_(registry), content_(content), prefs_(&prefs) {
    objects_.reserve(kExpectedObjects);
    roots_.reserve(kExpectedObjects / 4);
    pendingStart_.reserve(kExpectedObjects / 2);
    adopted_.reserve(kExpectedObjects / 8);
    short_.reserve(kExpectedTemplates);
    doomed_.reserve(kExpectedObjects / 8);
    ending_.reserve(kExpectedObjects / 4);
    removed_.reserve(kMostWaiting);
    updaters_.reserve(kExpectedObjects / 8);
}

World::~World() {
    // Components' routines reference their components: end them first, then the objects.
    scheduler_.EndAll();
    for (auto& o : objects_)
        for (auto& c : o->components_) c->OnDestroy();
    removed_.clear();
    objects_.clear();
}

Object& World::CreateObject(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(*this, std::move(name));
    Object& o = *obj;
    o.inWorld_ = true;
    Join(std::move(obj));
    roots_.push_back(&o);
    if (parent) o.SetParent(parent, false);
    return o;
}

void World::Adopt(std::vector<std::unique_ptr<Object>>& built, Object* parent) {
    std::vector<Component*>& added = adopted_;
    added.clear();
    for (auto& o : built) {
        o->inWorld_ = true;
        if (!o->parent_) {
            if (parent) {
                o->parent_ = parent;
                parent->children_.push_back(o.get());
            } else {
                roots_.push_back(o.get());
            }
        }
        Object& joined = *o;
        Join(std::move(o));
        for (auto& c : joined.components_) {
            added.push_back(c.get());
            ListUpdater(*c);
        }
    }
    built.clear();
    for (Component* c : added) c->Awake();
    for (Component* c : added) pendingStart_.push_back(c);
}

Object& World::Instantiate(const TemplateAsset& t, Object* parent) {
    Prototype& p = Made(t);
    p.Take(*this, cloned_, frames_);
    if (p.Short() && std::find(short_.begin(), short_.end(), &p) == short_.end())
        short_.push_back(&p);
    ++clonesMade_;
    Object* root = cloned_.front().get();
    Adopt(cloned_, parent);
    return *root;
}

const Prototype& World::PrototypeOf(const TemplateAsset& t) {
    return Made(t);
}

void World::MakeOneAhead() {
    while (!short_.empty() && !short_.front()->Short()) short_.erase(short_.begin());
    if (short_.empty()) return;
    short_.front()->Refill(*this);
}

World::PrototypeList::iterator World::FindPrototype(const TemplateAsset& t) {
    return std::lower_bound(
        prototypes_.begin(), prototypes_.end(), &t,
        [](const auto& entry, const TemplateAsset* key) { return entry.first < key; });
}

World::PrototypeList::value_type* World::PrototypeEntry(const TemplateAsset& t) {
    const auto it = FindPrototype(t);
    return it != prototypes_.end() && it->first == &t ? &*it : nullptr;
}

Prototype& World::Made(const TemplateAsset& t) {
    if (auto* entry = PrototypeEntry(t)) {
        if (!entry->second) throw LoadError(t.file + ": the template clones itself");
        return *entry->second;
    }
    // An empty entry while it is built: a template that clones itself finds it. Building may
    // add other templates' entries, so the entry is looked up again after.
    prototypes_.emplace(FindPrototype(t), &t, nullptr);
    std::unique_ptr<Prototype> made;
    try {
        made = std::make_unique<Prototype>(*this, t);
    } catch (...) {
        prototypes_.erase(FindPrototype(t));
        throw;
    }
    Prototype& p = *made;
    FindPrototype(t)->second = std::move(made);
    short_.push_back(&p);  // a template's first clone is made ahead too
    return p;
}

void World::ValidateTemplate(const TemplateAsset& t) {
    // A template being built may refer to itself: it is checked already.
    if (PrototypeEntry(t)) return;
    PrototypeOf(t);
}

void World::Destroy(Object& o) {
    if (o.pendingDestroy_) return;
    o.pendingDestroy_ = true;
    anyDestroyed_ = true;
    for (Object* c : o.children_) Destroy(*c);
}

Object* World::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name_ == name && !o->pendingDestroy_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

Object* World::FindPath(std::string_view path) const {
    const auto slash = path.find('/');
    const auto first = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->name_ != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Object* o = r->FindPath(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

Object* World::MainCamera() const {
    for (const auto& o : objects_)
        if (o->tag_ == "MainCamera" && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void World::DontDestroyOnLoad(Object& o) {
    Object* root = &o;
    while (root->parent_) root = root->parent_;
    root->persistent_ = true;
}

int World::CountTag(std::string_view tag) const {
    return static_cast<int>(std::count_if(objects_.begin(), objects_.end(), [&](const auto& o) {
        return o->tag_ == tag && !o->pendingDestroy_ && o->activeInHierarchy();
    }));
}

int World::CountName(std::string_view name) const {
    return static_cast<int>(std::count_if(objects_.begin(), objects_.end(), [&](const auto& o) {
        return o->name_ == name && !o->pendingDestroy_ && o->activeInHierarchy();
    }));
}

void World::LoadScene(std::string_view name) {
    pendingScene_ = std::string(name);
    sceneRequested_ = true;
}

namespace {
const Json& SceneObjects(const Json& scene, const std::string& file) {
    if (!scene.is_object() || !scene.contains("objects"))
        throw LoadError(file + ": a scene needs an \"objects\" array");
    return scene["objects"];
}
}  // namespace

void World::ValidateScene(std::string_view name) {
    const auto path = content_.PathOf("scenes", std::string(name));
    const std::string file = content_.Display(path);
    if (!FileExists(path)) throw LoadError(file + ": no such scene");
    const Json scene = content_.ReadJson(path);
    BuildObjects(*this, SceneObjects(scene, file), file, false);
}

void World::LoadSceneNow(std::string_view name) {
    const auto path = content_.PathOf("scenes", std::string(name));
    const std::string file = content_.Display(path);
    if (!FileExists(path)) throw LoadError(file + ": no such scene");
    LoadSceneNow(name, content_.ReadJson(path), file);
}

void World::LoadSceneNow(std::string_view name, const Json& scene, const std::string& file) {
    auto built = BuildObjects(*this, SceneObjects(scene, file), file, false);
    for (auto& s : systems_) s->SceneUnloading(*this);
    UnloadScene();
    removed_.clear();  // a load is no frame of play: the old scene is freed at once
    activeScene_ = std::string(name);
    Adopt(built.objects, nullptr);
    for (auto& s : systems_) s->SceneLoaded(*this);
    MergeFreedMemory();
}

// A load frees thousands of small blocks (the old scene, the JSON), which glibc keeps on fast
// lists and merges only when a larger block is next asked for: left alone, that is the first
// frame of play, which would pay tens of microseconds for it. Ask for one here instead.
void World::MergeFreedMemory() {
    constexpr std::size_t kLargeRequest = 4096;         // above glibc's small-block sizes
    void* volatile block = std::malloc(kLargeRequest);  // volatile: kept, not optimised away
    std::free(block);
}

void World::UnloadScene() {
    std::vector<Object*> doomed;
    for (const auto& o : objects_) {
        const Object* root = o.get();
        while (root->parent_) root = root->parent_;
        if (!root->persistent_) doomed.push_back(o.get());
    }
    DestroyNow(doomed);
}

void World::DestroyNow(std::vector<Object*>& doomed) {
    if (doomed.empty()) return;
    ++removals_;
    ++structure_;
    for (Object* o : doomed) o->pendingDestroy_ = true;
    ending_.clear();
    for (Object* o : doomed)
        for (auto& c : o->components_) {
            c->OnDestroy();
            ending_.push_back(c.get());
        }
    // Their routines end in one pass over the scheduler, not one pass per component.
    std::sort(ending_.begin(), ending_.end());
    scheduler_.EndOwnedBy(ending_);
    std::erase_if(pendingStart_, [](Component* c) { return c->object().pendingDestroy_; });
    std::erase_if(updaters_, [](const Updater& u) { return u.c->object().pendingDestroy_; });
    // What goes is exactly this list. One destroyed meanwhile (by an OnDestroy above) stays
    // for the next removal, which tells its components too.
    for (Object* o : doomed) o->removing_ = true;
    const auto isGone = [](const Object* o) { return o->removing_; };
    for (Object* o : doomed) {
        o->life_->alive = false;
        o->life_->Went(o->name_);
        if (o->parent_ && !isGone(o->parent_)) std::erase(o->parent_->children_, o);
    }
    std::erase_if(roots_, isGone);
    for (Object* o : doomed)
        if (o->prototype_) o->prototype_->Recycle(std::move(o->name_));
    // Out of the list in one pass, kept for a quiet frame to free.
    auto kept = objects_.begin();
    for (auto& o : objects_) {
        if (o->removing_) {
            removed_.push_back(std::move(o));
            continue;
        }
        if (&*kept != &o) *kept = std::move(o);
        ++kept;
    }
    objects_.erase(kept, objects_.end());
    if (removed_.size() > kMostWaiting) FreeRemoved(removed_.size() - kMostWaiting);
}

void World::FreeRemoved(std::size_t most) {
    for (; most > 0 && !removed_.empty(); --most) removed_.pop_back();
}

void World::FlushDestroyed() {
    if (!anyDestroyed_) return;
    // Objects parented to a doomed one after Destroy was called (a clone spawned under it, a
    // reparenting) go with it too; left behind they would point at a freed parent.
    for (const auto& o : objects_)
        if (o->pendingDestroy_)
            for (Object* c : o->children_) Destroy(*c);
    anyDestroyed_ = false;
    std::vector<Object*>& doomed = doomed_;
    doomed.clear();
    for (const auto& o : objects_)
        if (o->pendingDestroy_) doomed.push_back(o.get());
    DestroyNow(doomed);
}

void World::ComponentEnabled(Component& c) {
    if (!c.object().inWorld_ || c.started_) return;
    if (std::find(pendingStart_.begin(), pendingStart_.end(), &c) == pendingStart_.end())
        pendingStart_.push_back(&c);
}

void World::ComponentAdded(Component& c) {
    ++structure_;
    ListUpdater(c);
    c.Awake();
    pendingStart_.push_back(&c);
}

void World::ReParented(Object& o, Object* from, Object* to) {
    ++structure_;
    if (!from && to) std::erase(roots_, &o);
    if (from && !to) roots_.push_back(&o);
}

bool World::ReadyForCalls(Component& c) {
    if (c.started_) return true;
    const Object& o = c.object();
    if (!c.enabled_ || !o.inWorld_ || o.pendingDestroy_ || !o.activeInHierarchy()) return false;
    if (starting_) {
        // Called from another component's Start: this one's Start comes first.
        c.started_ = true;
        c.Start();
    } else {
        RunStarts();
    }
    return c.started_;
}

void World::RunStarts() {
    // A start may enable or add other components; they start in this same step. Added ones are
    // appended and reached by this pass, but one enabled that was passed over earlier (it was
    // still disabled) is only reached by another pass, so passes repeat while any start ran.
    starting_ = true;
    bool any = false;
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
            Component* c = pendingStart_[i];
            if (c->started_ || !c->enabled_ || !c->object().activeInHierarchy()) continue;
            c->started_ = true;
            any = progress = true;
            c->Start();
        }
    }
    starting_ = false;
    if (any) std::erase_if(pendingStart_, [](Component* c) { return c->started_; });
}

void World::Join(std::unique_ptr<Object> o) {
    o->sceneOrder_ = nextSceneOrder_++;
    ++structure_;
    objects_.push_back(std::move(o));
}

void World::ListUpdater(Component& c) {
    if (!c.UpdatesEachFrame()) return;
    const Object& o = c.object();
    std::size_t index = 0;
    while (index < o.components_.size() && o.components_[index].get() != &c) ++index;
    const Updater u{o.sceneOrder_, index, &c};
    const auto at = std::upper_bound(
        updaters_.begin(), updaters_.end(), u, [](const Updater& a, const Updater& b) {
            return a.sceneOrder != b.sceneOrder ? a.sceneOrder < b.sceneOrder : a.index < b.index;
        });
    const auto place = static_cast<std::size_t>(at - updaters_.begin());
    updaters_.insert(at, u);
    // Added during the pass ahead of the one being called: it waits for the next frame, and
    // the pass must not call the current one twice.
    if (updating_ != kNotUpdating && place <= updating_) ++updating_;
}

// Scene order, as a walk over every object's components would go, but over only those with an
// Update. As that walk did: an object's active state is read as the pass reaches it, and
// objects that join during the pass wait for the next frame.
void World::RunUpdates() {
    const std::uint64_t joinedBefore = nextSceneOrder_;
    const std::uint64_t removals = removals_;
    const Object* reached = nullptr;
    bool active = false;
    for (updating_ = 0; updating_ < updaters_.size(); ++updating_) {
        const Updater u = updaters_[updating_];
        if (u.sceneOrder >= joinedBefore) break;
        const Object& o = u.c->object();
        if (&o != reached) reached = &o, active = o.activeInHierarchy();
        if (active && u.c->enabled_ && u.c->started_) u.c->Update();
        // A scene loaded at once from an Update: what is left of the list is another scene's.
        if (removals_ != removals) break;
    }
    updating_ = kNotUpdating;
}

void World::Frame(double realDt) {
    clock_.Advance(realDt);
    for (auto& s : systems_) s->Input(*this);
    // Events belong to the frame they were routed in; left queued they would be routed again.
    input_.clear();
    colliding_ = true;
    for (auto& s : systems_) s->Collision(*this);
    colliding_ = false;
    ++collisionSteps_;
    RunStarts();
    RunUpdates();
    scheduler_.Step();
    for (auto& s : systems_) s->Animate(*this);
    const std::uint64_t removalsBefore = removals_;
    FlushDestroyed();
    // A spawn frame took its clones ready-made; a quiet one makes one more ahead, in blocks
    // that objects removed earlier may free first.
    if (clonesMade_ == clonesBefore_ && !sceneRequested_) {
        if (removals_ == removalsBefore) FreeRemoved(kFreedPerFrame);
        MakeOneAhead();
    }
    clonesBefore_ = clonesMade_;
    ++frames_;
    if (sceneRequested_) {
        sceneRequested_ = false;
        try {
            LoadSceneNow(pendingScene_);
        } catch (const LoadError& e) {
            log_.Write(std::string("scene not loaded: ") + e.what());
        }
    }
}

void World::AddSystem(std::unique_ptr<System> s) {
    const System& added = *s;
    systemTypes_.push_back(&typeid(added));
    systems_.push_back(std::move(s));
}

}  // namespace platform
