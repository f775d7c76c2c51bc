#pragma once
// The scene runtime. Each frame, in this order:
//   1 input routed to on-screen controls      5 routines whose wait has passed resume
//   2 collision notices                        6 animation controllers, particles, audio
//   3 start calls of newly enabled components  7 deferred work: destroyed objects are removed,
//   4 per-frame calls, in scene order            a requested scene load happens
// Drawing (8) is the backend's, after Frame returns.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/Content.h"
#include "platform/core/Display.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/System.h"
#include "platform/prefs/PrefStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Routine.h"

namespace platform {

class Prototype;

class World {
public:
    World(Registry& registry, Content& content, PrefStore& prefs);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    Registry& registry() { return registry_; }
    Content& content() { return content_; }
    PrefStore& prefs() { return *prefs_; }
    void SetPrefs(PrefStore& p) { prefs_ = &p; }
    Log& log() { return log_; }
    Display& display() { return display_; }
    InputQueue& input() { return input_; }

    // Objects.
    Object& CreateObject(std::string name, Object* parent = nullptr);
    // A clone of a template, named after it with "(Clone)"; it starts before its first frame.
    Object& Instantiate(const TemplateAsset& t, Object* parent = nullptr);
    // Removed at the end of the frame, with its children; handles then read as empty.
    void Destroy(Object& o);
    // The first active object of that name.
    Object* Find(std::string_view name) const;
    // "Root/Child/Grandchild", whatever their active state.
    Object* FindPath(std::string_view path) const;
    Object* MainCamera() const;  // the active object tagged "MainCamera"
    void DontDestroyOnLoad(Object& o);
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
    const std::vector<Object*>& roots() const { return roots_; }
    int CountTag(std::string_view tag) const;
    int CountName(std::string_view name) const;

    // Scenes. LoadScene takes effect at the end of the frame.
    void LoadScene(std::string_view name);
    // Loads at once (start-up, tests). Throws LoadError; on error the current scene stays.
    void LoadSceneNow(std::string_view name);
    // A scene given as content text already read (`file` names it in messages).
    void LoadSceneNow(std::string_view name, const Json& scene, const std::string& file);
    const std::string& ActiveScene() const { return activeScene_; }
    const std::string& PendingScene() const { return pendingScene_; }
    // Checks a scene file without running it: every component, field and reference.
    void ValidateScene(std::string_view name);
    // Checks a template once, building the prototype its clones copy; throws LoadError.
    void ValidateTemplate(const TemplateAsset& t);
    const Prototype& PrototypeOf(const TemplateAsset& t);
    // Moves whenever the scene's make-up changes: an object joins, is removed, reparented or
    // retagged, or a component is added. What walks every object each frame (the render pass)
    // keeps what it found and walks again only when this has moved. An object's active state,
    // a component's enabled state and every placement are not make-up: they are read as
    // ever, each frame.
    std::uint64_t Structure() const { return structure_; }
    // How many clones Instantiate has handed out (benchmarks tell spawn frames by it).
    std::uint64_t ClonesMade() const { return clonesMade_; }

    // One frame of realDt seconds (capped, times the time scale).
    void Frame(double realDt);

    // Systems run in the order added.
    void AddSystem(std::unique_ptr<System> s);
    // Every collider and animator asks as it wakes, a row's worth in a spawn frame: the exact
    // type is matched by its type record first, and a cast over every system only for a base.
    template <class S>
    S* GetSystem() const {
        for (std::size_t i = 0; i < systems_.size(); ++i)
            if (systemTypes_[i] == &typeid(S)) return static_cast<S*>(systems_[i].get());
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }

    // The system of type S, made and added on first use: a layer's own (its drawers, the render
    // pass's list), which the layer's install adds and its code may ask for before.
    template <class S>
    S& SystemOf() {
        if (S* found = GetSystem<S>()) return *found;
        auto owned = std::make_unique<S>();
        S& s = *owned;
        AddSystem(std::move(owned));
        return s;
    }

    // Every component of type T on an active object, in scene order.
    template <class T, class Fn>
    void ForEach(Fn&& fn) const {
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            Object& o = *objects_[i];
            if (!o.activeInHierarchy()) continue;
            for (const auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) fn(*t);
        }
    }

    // How many collision steps have run; a teleport is noticed by the next one.
    std::uint64_t CollisionSteps() const { return collisionSteps_; }
    // The count a teleport made now is noticed at: a jump made by a collision handler belongs
    // to the step after the one delivering.
    std::uint64_t TeleportStep() const { return collisionSteps_ + (colliding_ ? 1 : 0); }

    // Whether c may take a call from a control, a key, an animation event or a collision
    // notice: only once its Start has run. One still waiting to start (enabled on an active
    // object since the last start step) starts now, with the others waiting, in their order;
    // one that cannot start yet (disabled, inactive) takes nothing.
    bool ReadyForCalls(Component& c);

    // Internal, for Component and Object.
    void ComponentEnabled(Component& c);
    void ComponentAdded(Component& c);
    void ReParented(Object& o, Object* from, Object* to);
    void Retagged() { ++structure_; }

private:
    void RunStarts();
    void RunUpdates();
    void FlushDestroyed();
    void UnloadScene();
    static void MergeFreedMemory();
    // Moves the built objects into the world (and empties `built`).
    void Adopt(std::vector<std::unique_ptr<Object>>& built, Object* parent);
    void DestroyNow(std::vector<Object*>& doomed);
    // Frees up to `most` of the objects removed in earlier frames.
    void FreeRemoved(std::size_t most);
    // An object's place in scene order, as it joins the world's list.
    void Join(std::unique_ptr<Object> o);
    void ListUpdater(Component& c);
    Prototype& Made(const TemplateAsset& t);
    // In a frame that spawned nothing: one clone made ahead for a prototype short of them.
    void MakeOneAhead();

    Registry& registry_;
    Content& content_;
    PrefStore* prefs_;
    Clock clock_;
    Random random_;
    Scheduler scheduler_{clock_};
    Log log_;
    Display display_;
    InputQueue input_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<const std::type_info*> systemTypes_;  // each system's own type, in step
    std::vector<std::unique_ptr<Object>> objects_;    // scene order (creation order)
    std::vector<Object*> roots_;
    std::vector<Component*> pendingStart_;
    // The components with an Update of their own, in scene order: object, then component.
    struct Updater {
        std::uint64_t sceneOrder;
        std::size_t index;  // in its object's components
        Component* c;
    };
    std::vector<Updater> updaters_;
    std::uint64_t nextSceneOrder_ = 0;
    std::uint64_t structure_ = 0;
    std::size_t updating_ = kNotUpdating;  // the updater being called, during RunUpdates
    static constexpr std::size_t kNotUpdating = ~std::size_t{0};
    std::uint64_t removals_ = 0;  // passes that removed objects
    // Templates built once, for their clones to copy, by address: a spawn looks several up,
    // and a short sorted list is a read or two where a tree is a walk over scattered nodes.
    using PrototypeList = std::vector<std::pair<const TemplateAsset*, std::unique_ptr<Prototype>>>;
    PrototypeList prototypes_;
    PrototypeList::iterator FindPrototype(const TemplateAsset& t);  // where t's entry is or goes
    PrototypeList::value_type* PrototypeEntry(const TemplateAsset& t);  // t's entry, or null
    // Reused from frame to frame, so spawning and destroying allocate no lists.
    std::vector<std::unique_ptr<Object>> cloned_;
    std::vector<Component*> adopted_;
    std::vector<Object*> doomed_;
    std::vector<const void*> ending_;  // components going, whose routines end
    // Removed objects not yet freed: out of every list, their components told, their handles
    // dead. Freeing a batch of rows is a read of each cold object and component; a spawn frame
    // removes the batch it replaces, so the freeing waits for frames that spawn and remove
    // nothing, a few objects each.
    std::vector<std::unique_ptr<Object>> removed_;
    std::uint64_t clonesMade_ = 0;
    std::uint64_t clonesBefore_ = 0;  // clonesMade_ when the last frame ended
    std::uint64_t frames_ = 0;        // frames ended
    std::vector<Prototype*> short_;   // prototypes with fewer clones ready than asked for
    bool anyDestroyed_ = false;
    bool starting_ = false;  // inside RunStarts
    std::uint64_t collisionSteps_ = 0;
    bool colliding_ = false;
    std::string activeScene_;
    std::string pendingScene_;
    bool sceneRequested_ = false;
};

}  // namespace platform
