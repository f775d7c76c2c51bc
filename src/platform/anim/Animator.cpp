/*
 * Runs a controller as a state machine whose states play clips, and writes the sampled tracks to
 * transforms, active flags and part fields. Advance drives it: the first call binds the tracks and
 * enters the entry state, and a later one either takes a single transition or steps the current
 * state. While a clip plays, Enter and Step queue the events reached and then write the pose;
 * FireEvents comes last, so called operations see that frame's pose. Parameters fill in from the
 * controller's defaults on first use, and setting one clears settledOn_, without which a held
 * animator would sleep through the change.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace platform {

namespace {

// A frame that jumps over several loops of a very short clip still fires each loop's events,
// up to this many loops; beyond that the time wraps without them.
constexpr int kMaxWrapsPerStep = 8;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Value ToValue(TrackType type, const std::array<float, 4>& v) {
    switch (type) {
        case TrackType::Bool:
            return Value(v[0] >= 0.5f);
        case TrackType::Int:
            return Value(static_cast<int>(std::lround(v[0])));
        case TrackType::Float:
            return Value(v[0]);
        case TrackType::Vec2:
            return Value(Vec2{v[0], v[1]});
        case TrackType::Vec3:
            return Value(Vec3{v[0], v[1], v[2]});
        // Back easing overshoots; a channel past 1 or below 0 means nothing to a colour.
        case TrackType::Color:
            return Value(Color{Clamp01(v[0]), Clamp01(v[1]), Clamp01(v[2]), Clamp01(v[3])});
    }
    return {};
}

// The way back from ToValue, for reading the pose a blend starts from. Missing channels are 0, and
// a value that is no colour, vector or number reads as four zeros.
std::array<float, 4> FromValue(const Value& val) {
    std::array<float, 4> v{};
    double d;
    if (auto* c = val.As<Color>())
        v = {c->r, c->g, c->b, c->a};
    else if (auto* p = val.As<Vec3>())
        v = {p->x, p->y, p->z, 0};
    else if (auto* q = val.As<Vec2>())
        v = {q->x, q->y, 0, 0};
    else if (val.ToNumber(d))
        v[0] = static_cast<float>(d);
    return v;
}

}  // namespace

void Animator::Describe(Fields& f) {
    f.ref("controller", controller_).value("realTime", realTime_);
    f.op("SetBool", &Animator::SetBoolParam).op("ToggleBool", &Animator::ToggleBool);
}

// Only joins the system. Binding and the entry state wait for the first Advance, which finds
// state_ still at -1.
void Animator::Awake() {
    if (auto* sys = world().GetSystem<AnimationSystem>())
        sys->Add(*this);
    else
        Fault("system", "no animation system in this world; the animator will not run");
}

void Animator::SetController(Asset<AnimController> c) {
    controller_ = std::move(c);
    // Tells a FireEvents loop further up the call stack that its queued events belong to the old
    // controller.
    ++generation_;
    Reset();
}

void Animator::Reset() {
    settledOn_ = nullptr;
    // Left empty on purpose: ParamAt sees the size differ from the controller's and refills the
    // defaults.
    params_.clear();
    bindings_.clear();
    // A negative state makes the next Advance bind the tracks again and enter the entry state.
    state_ = -1;
    stateTime_ = clipTime_ = blend_ = 0;
    finished_ = holding_ = false;
    nextEvent_ = 0;
    due_.clear();
}

// Needs a controller and an index that FindParam returned. It is const so that getters can trigger
// the first fill too, which is why params_ is mutable.
ParamValue& Animator::ParamAt(int i) const {
    // Parameters start at their defaults on first use: the scene fills the controller field
    // before anything wakes, and a component that wakes before this one may already set one.
    if (params_.size() != controller_->params.size()) {
        params_.clear();
        for (const auto& p : controller_->params) params_.push_back(p.initial);
    }
    return params_[static_cast<std::size_t>(i)];
}

const std::string& Animator::stateName() const {
    // Static, so the reference handed out stays valid when there is no state to name.
    static const std::string kNone;
    if (!controller_ || state_ < 0) return kNone;
    return controller_->states[static_cast<std::size_t>(state_)].name;
}

// Each call counts, but a key is logged only the first time. The reported keys outlive Reset, so a
// new controller does not log the same key again.
void Animator::Fault(const std::string& key, const std::string& message) const {
    ++faults_;
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(key);
    std::string where = "Animator on \"" + object().Path() + "\"";
    if (controller_) where += " (" + controller_->file + ")";
    world().log().Write(where + ": " + message);
}

// Parameters.

ParamValue* Animator::Param(std::string_view name, ParamType type) const {
    // A missing parameter and one of the wrong type share a key, so a name is logged once
    // whichever happens first. Callers get null and must cope with it.
    const int i = controller_ ? controller_->FindParam(name) : -1;
    if (i < 0) {
        Fault("param:" + std::string(name), "no parameter \"" + std::string(name) + "\"");
        return nullptr;
    }
    ParamValue& p = ParamAt(i);
    if (p.type != type) {
        Fault("param:" + std::string(name), "parameter \"" + std::string(name) + "\" is a " +
                                                ParamTypeName(p.type) + ", used as a " +
                                                ParamTypeName(type));
        return nullptr;
    }
    return &p;
}

void Animator::SetBool(std::string_view name, bool v) {
    // Cleared before the lookup: the new value may open a transition, and Advance skips
    // PickTransition while settledOn_ matches the controller.
    settledOn_ = nullptr;
    if (auto* p = Param(name, ParamType::Bool)) p->b = v;
}
void Animator::SetFloat(std::string_view name, float v) {
    settledOn_ = nullptr;
    if (auto* p = Param(name, ParamType::Float)) p->f = v;
}
void Animator::SetInt(std::string_view name, int v) {
    settledOn_ = nullptr;
    if (auto* p = Param(name, ParamType::Int)) p->i = v;
}
bool Animator::GetBool(std::string_view name) const {
    // A failed lookup reads as false here, and as 0 in the two getters below, after the fault is
    // counted.
    auto* p = Param(name, ParamType::Bool);
    return p && p->b;
}
float Animator::GetFloat(std::string_view name) const {
    auto* p = Param(name, ParamType::Float);
    return p ? p->f : 0.0f;
}
int Animator::GetInt(std::string_view name) const {
    auto* p = Param(name, ParamType::Int);
    return p ? p->i : 0;
}

namespace {
constexpr std::string_view kParamPrefix = "param.";
}

bool Animator::GetDynamic(std::string_view name, Value& out) {
    if (name == "state") return out = Value(stateName()), true;
    // The rest of the name is the parameter: "param.Speed" looks up "Speed". Without a controller
    // only "state" is known, and it reads as an empty string.
    if (!name.starts_with(kParamPrefix) || !controller_) return false;
    const int i = controller_->FindParam(name.substr(kParamPrefix.size()));
    if (i < 0) return false;
    const ParamValue& p = ParamAt(i);
    switch (p.type) {
        case ParamType::Bool:
            out = Value(p.b);
            break;
        case ParamType::Float:
            out = Value(p.f);
            break;
        case ParamType::Int:
            out = Value(p.i);
            break;
    }
    return true;
}

std::string Animator::SetDynamic(std::string_view name, const Value& v) {
    if (name == "state") return "the state follows the parameters: set a param.NAME";
    if (!name.starts_with(kParamPrefix) || !controller_) return "unknown";
    const int i = controller_->FindParam(name.substr(kParamPrefix.size()));
    if (i < 0) return "unknown";
    // Tools type numbers loosely (1 for 1.0, 0/1 for a bool), so convert as a field would.
    ParamValue& p = ParamAt(i);
    // Tools write straight into the parameter below, past the Set methods, so a settled animator
    // has to be woken here as well.
    settledOn_ = nullptr;
    switch (p.type) {
        case ParamType::Bool:
            return slot_detail::SetBool(p.b, v);
        case ParamType::Float:
            return slot_detail::SetFloat(p.f, v);
        case ParamType::Int:
            return slot_detail::SetInt(p.i, v);
    }
    return "unknown";
}

// Binding.

void Animator::Rebind() {
    // The state, times and parameters stay as they are, so a playing clip carries on with the new
    // targets.
    if (controller_) Bind();
}

// Binds the tracks of every clip at once, so a later transition needs no lookups. A track that
// fails still gets its entry with ok false, which keeps bindings_[clip][track] in step with the
// controller's indices.
void Animator::Bind() {
    bindings_.assign(controller_->clips.size(), {});
    for (std::size_t c = 0; c < controller_->clips.size(); ++c) {
        bindings_[c].reserve(controller_->clips[c].tracks.size());
        for (const auto& t : controller_->clips[c].tracks) bindings_[c].push_back(BindTrack(t));
    }
}

// An empty path means the animator's own object. Transform and active tracks need only the target;
// field and alpha tracks also need a part and a field of the right type. Each early return leaves
// ok false, and Write then skips the track.
Animator::Binding Animator::BindTrack(const AnimTrack& t) {
    Binding b;
    Object* target = t.path.empty() ? &object() : object().FindPath(t.path);
    if (!target) {
        Fault("path:" + t.path, t.where + ": no object \"" + t.path + "\" below this one");
        return b;
    }
    b.target = target->handle();
    if (t.kind == Property::Field || t.kind == Property::Alpha) {
        // Spelt out only for a fault: an animator first playing in the middle of a level binds
        // without touching the heap.
        auto what = [&] { return t.where + ": \"" + target->Path() + "\" "; };
        b.part = target->GetPart(t.part);
        if (!b.part) {
            Fault("part:" + t.path + ":" + t.part, what() + "has no " + t.part);
            return b;
        }
        // An alpha track animates one number but lives in a colour, so the field must be a color
        // whatever the track's own type is.
        const char* want = t.kind == Property::Alpha ? "color" : TrackTypeName(t.type);
        if (!FindField(*b.part, t.field, b.slot) ||
            std::string_view(b.slot.ops->typeName) != want) {
            Fault("field:" + t.path + ":" + t.property,
                  what() + t.part + " has no " + want + " field \"" + t.field + "\"");
            return b;
        }
    }
    b.ok = true;
    return b;
}

// Writing.

void Animator::Write(const Binding& b, const AnimTrack& t, const Sample& v) {
    Object* o = b.target.get();
    // The handle is resolved on each write, because the target may have gone since binding.
    if (!b.ok || !o) return;
    switch (t.kind) {
        case Property::Position: {
            // Starts from the current position so that a track with only x and y leaves z alone;
            // scale below does the same.
            Vec3 p = o->localPosition();
            p.x = v[0], p.y = v[1];
            if (t.type == TrackType::Vec3) p.z = v[2];
            o->SetLocalPosition(p);
            break;
        }
        case Property::Scale: {
            Vec3 s = o->localScale();
            s.x = v[0], s.y = v[1];
            if (t.type == TrackType::Vec3) s.z = v[2];
            o->SetLocalScale(s);
            break;
        }
        case Property::Rotation:
            o->SetLocalRotation(v[0]);
            break;
        case Property::Active:
            o->SetActive(v[0] >= 0.5f);
            break;
        case Property::Field: {
            if (auto e = b.slot.Set(ToValue(t.type, v)); !e.empty())
                Fault("set:" + t.where, t.where + ": " + t.property + ": " + e);
            break;
        }
        case Property::Alpha: {
            // Fields are set whole, so the colour is read, given the new alpha and written back,
            // keeping the red, green and blue that others set.
            Value c = b.slot.ops->get(b.slot.ptr);
            if (auto* col = c.As<Color>()) {
                Color out = *col;
                out.a = Clamp01(v[0]);
                b.slot.Set(Value(out));
            }
            break;
        }
    }
}

Animator::Sample Animator::Read(const Binding& b, const AnimTrack& t) const {
    Object* o = b.target.get();
    // With nothing to read, the blend starts from the track's first key. This relies on a track
    // having at least one key.
    if (!b.ok || !o) return t.keys.front().value;
    switch (t.kind) {
        case Property::Position: {
            const Vec3 p = o->localPosition();
            return {p.x, p.y, p.z, 0};
        }
        case Property::Scale: {
            const Vec3 s = o->localScale();
            return {s.x, s.y, s.z, 0};
        }
        case Property::Rotation:
            return {o->localRotation(), 0, 0, 0};
        case Property::Active:
            return {o->activeSelf() ? 1.0f : 0.0f, 0, 0, 0};
        case Property::Field:
            return FromValue(b.slot.ops->get(b.slot.ptr));
        case Property::Alpha:
            return {FromValue(b.slot.ops->get(b.slot.ptr))[3], 0, 0, 0};
    }
    return {};
}

// The state machine.

const AnimTransition* Animator::PickTransition() const {
    // The first match in the controller's order wins, so earlier transitions take priority.
    for (const auto& tr : controller_->transitions) {
        // A transition from any state is skipped when it leads to the current one; otherwise it
        // would restart that state on each frame its conditions hold.
        if (tr.from == AnimTransition::kAny ? tr.to == state_ : tr.from != state_) continue;
        if (tr.atEnd && !finished_) continue;
        bool holds = true;
        // With no conditions, holds stays true, so such a transition is taken as soon as its state
        // and atEnd allow.
        for (const auto& c : tr.when) holds = holds && c.Holds(ParamAt(c.param));
        if (holds) return &tr;
    }
    return nullptr;
}

void Animator::Advance(float dt) {
    if (!controller_) return;
    // A held pose stays held until a parameter changes: no transition can be taken before,
    // so most of a menu's or a level's animators cost a frame next to nothing.
    if (settledOn_ == controller_.get()) {
        // The time in the state keeps counting, as stateTime() reports it even for a held pose.
        stateTime_ += dt;
        return;
    }
    bool settles = false;
    if (state_ < 0) {
        Bind();
        Enter(controller_->entry, 0);
    } else if (const AnimTransition* tr = PickTransition()) {
        // dt is not spent here: the new state shows its time 0 this frame, and its first Step
        // comes with the next Advance.
        Enter(tr->to, tr->duration);
    } else {
        // Held before this step and nothing taken: transitions read only the parameters, the
        // state and whether its clip finished, and the last two cannot change while holding.
        settles = holding_ && due_.empty();
        Step(dt);
    }
    FireEvents();
    // While holding, Step queues nothing, so no event can have set a parameter between the check
    // above and this line and have its wake-up overwritten.
    if (settles) settledOn_ = controller_.get();
}

void Animator::Enter(int state, float blend) {
    state_ = state;
    stateTime_ = clipTime_ = 0;
    finished_ = holding_ = false;
    nextEvent_ = 0;
    blend_ = blend;
    const int clipIndex = controller_->states[static_cast<std::size_t>(state)].clip;
    if (clipIndex < 0) {
        finished_ = holding_ = true;  // nothing plays: the pose holds and "atEnd" is met
        return;
    }
    const auto ci = static_cast<std::size_t>(clipIndex);
    const AnimClip& clip = controller_->clips[ci];
    // Read before Pose overwrites anything, and from the objects rather than the old clip, so a
    // blend cut short by another transition goes on from where it had got to. Entries follow the
    // new clip's tracks.
    if (blend_ > 0) {
        blendFrom_.resize(clip.tracks.size());
        for (std::size_t i = 0; i < clip.tracks.size(); ++i)
            blendFrom_[i] = Read(bindings_[ci][i], clip.tracks[i]);
    }
    // Queues events at time 0, which would otherwise wait for the first Step.
    QueueEvents(clip, 0);
    // A clip without length is over on entry, so its atEnd transitions are open at the next
    // Advance.
    finished_ = clip.length <= 0;
    Pose(clip);
}

void Animator::Step(float dt) {
    stateTime_ += dt;
    // Also covers states without a clip, which Enter marks as holding; the index lookup below
    // would fail on their negative clip.
    if (holding_) return;
    const auto& state = controller_->states[static_cast<std::size_t>(state_)];
    const AnimClip& clip = controller_->clips[static_cast<std::size_t>(state.clip)];
    if (clip.loop) {
        float t = clipTime_ + dt;
        int wraps = 0;
        // Each pass queues the rest of the loop before going back to the first event. With length
        // 0.5, clipTime_ 0.4 and dt 0.7, t goes 1.1, 0.6, 0.1, passing the end twice.
        while (t >= clip.length) {
            QueueEvents(clip, clip.length);
            t -= clip.length;
            nextEvent_ = 0;
            finished_ = true;
            // Brings t below the length and so ends the loop. With length 0.1 and t at 2.05, eight
            // passes leave 1.25, and fmod drops twelve more loops to reach about 0.05.
            if (++wraps == kMaxWrapsPerStep) t = std::fmod(t, clip.length);
        }
        clipTime_ = t;
    } else {
        // Stopping exactly at the length makes the final pose and any event placed at the end come
        // out however long the frame was.
        clipTime_ = std::min(clipTime_ + dt, clip.length);
        if (clipTime_ >= clip.length) finished_ = true;
    }
    QueueEvents(clip, clipTime_);
    Pose(clip);
}

void Animator::Pose(const AnimClip& clip) {
    const int ci = controller_->states[static_cast<std::size_t>(state_)].clip;
    const auto& binds = bindings_[static_cast<std::size_t>(ci)];
    // Measured by stateTime_, since clipTime_ falls back when a clip loops. At 0.1 s into a 0.4 s
    // blend w is 0.25, so a value going from 10 to 20 is written as 12.5.
    const float w = blend_ > 0 ? std::min(1.0f, stateTime_ / blend_) : 1.0f;
    const bool reduce = world().display().reduceMotion;
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& t = clip.tracks[i];
        Sample v = t.Sample(clipTime_, reduce);
        // Switches (active, bools) take the new value at once; numbers glide from the pose
        // they had when the state changed.
        if (w < 1 && t.type != TrackType::Bool)
            for (std::size_t k = 0; k < v.size(); ++k)
                v[k] = blendFrom_[i][k] + (v[k] - blendFrom_[i][k]) * w;
        Write(binds[i], t, v);
    }
    // A finished one-shot clip has written its last pose: it holds without further writes, so
    // game code may take the properties over.
    if (finished_ && !clip.loop && w >= 1) holding_ = true;
}

// nextEvent_ only moves forward within a pass, so an event is queued once per pass. This counts on
// the events being sorted by time.
void Animator::QueueEvents(const AnimClip& clip, float upTo) {
    while (nextEvent_ < clip.events.size() && clip.events[nextEvent_].time <= upTo)
        due_.push_back(&clip.events[nextEvent_++]);
}

void Animator::FireEvents() {
    if (due_.empty()) return;
    // Keep the controller alive and notice a swap: a called operation may replace it.
    const auto keep = controller_.ptr;
    // due_ points into the controller's clips. After a swap Reset has emptied it, and the changed
    // generation ends the loop.
    const unsigned generation = generation_;
    for (std::size_t i = 0; i < due_.size() && generation == generation_; ++i) {
        const AnimEvent& ev = *due_[i];
        Component* c = object().GetByType(ev.component);
        const std::string call = ev.component + "." + ev.op;
        if (!c) {
            Fault("event:" + call, "event " + call + ": this object has no " + ev.component);
            continue;
        }
        // An event skipped here is dropped, not retried: the list is cleared after the loop.
        if (!world().ReadyForCalls(*c)) continue;
        if (auto e = CallOperation(*c, ev.op, {}); !e.empty())
            Fault("event:" + call, "event: " + e);
    }
    if (generation == generation_) due_.clear();
}

}  // namespace platform
