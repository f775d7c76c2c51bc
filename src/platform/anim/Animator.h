#pragma once
// The animator part ("animator"): plays an animation controller (platform/anim/AnimController.h)
// on its object and the object's descendants. Game code sets the controller's parameters; the
// animation system advances every enabled animator on an active object once a frame, in scaled
// time, or in real time when `realTime` is set here or in the controller file (menus that must
// move while the game is paused at time scale 0). A disabled animator holds its pose, and so
// does one on an inactive object: an "active" track hides children, never the animator's own
// object.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimController.h"
#include "platform/core/Component.h"
#include "platform/core/Content.h"
#include "platform/memory/BlockPool.h"

namespace platform {

class Animator : public Component {
public:
    LD_COMPONENT(Animator)
    std::string_view PartName() const override { return "animator"; }
    void Describe(Fields& f) override;
    void Awake() override;
    // "param.NAME" and "state" (the current state's name, read only).
    bool GetDynamic(std::string_view name, Value& out) override;
    std::string SetDynamic(std::string_view name, const Value& v) override;

    // A parameter the controller does not declare (or of another type) is ignored; the fault
    // is counted and logged once per name, so a content typo shows in the log.
    void SetBool(std::string_view name, bool v);
    void SetFloat(std::string_view name, float v);
    void SetInt(std::string_view name, int v);
    bool GetBool(std::string_view name) const;
    // For controls bound in content ({"call": "Animator.ToggleBool", "args": ["Aparecer"]}).
    void ToggleBool(std::string name) { SetBool(name, !GetBool(name)); }
    void SetBoolParam(std::string name, bool v) { SetBool(name, v); }
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;

    // Starts the controller afresh: parameters at their defaults, the entry state next frame.
    void SetController(Asset<AnimController> c);
    const Asset<AnimController>& controller() const { return controller_; }
    bool realTime() const { return realTime_ || (controller_ && controller_->realTime); }
    void SetRealTime(bool r) { realTime_ = r; }

    // The current state ("" before the first frame) and the seconds spent in it.
    const std::string& stateName() const;
    // Before its first frame, or still in the controller's entry state: it has taken no
    // transition yet (a parameter set now is read at its next frame at the earliest).
    bool AtEntry() const { return state_ < 0 || (controller_ && state_ == controller_->entry); }
    float stateTime() const { return stateTime_; }
    // Faults seen: unknown parameters, missing track targets, failed events.
    int faults() const { return faults_; }

    // One step of dt seconds; the animation system calls it every frame.
    void Advance(float dt);
    // Looks up the tracks' objects and fields again, after the object tree changed.
    void Rebind();

private:
    using Sample = std::array<float, 4>;
    // Where a track writes, found once so that a frame costs no name lookups.
    struct Binding {
        ObjectHandle target;
        Component* part = nullptr;
        FieldSlot slot{};
        bool ok = false;
    };

    void Reset();
    void Bind();
    Binding BindTrack(const AnimTrack& t);
    const AnimTransition* PickTransition() const;
    void Enter(int state, float blend);
    void Step(float dt);
    void Pose(const AnimClip& clip);
    void QueueEvents(const AnimClip& clip, float upTo);
    void FireEvents();
    void Write(const Binding& b, const AnimTrack& t, const Sample& v);
    Sample Read(const Binding& b, const AnimTrack& t) const;
    ParamValue* Param(std::string_view name, ParamType type) const;
    ParamValue& ParamAt(int index) const;
    void Fault(const std::string& key, const std::string& message) const;

    Asset<AnimController> controller_;
    bool realTime_ = false;

    // From the block pool: an animator may first play in the middle of a level.
    mutable block_pool::Vector<ParamValue> params_;
    block_pool::Vector<block_pool::Vector<Binding>> bindings_;  // per clip, per track
    int state_ = -1;
    float stateTime_ = 0;
    float clipTime_ = 0;
    bool finished_ = false;  // the clip has played through at least once
    bool holding_ = false;   // a finished clip's last pose is written; nothing more to do
    // Holding, with no transition to take under the parameters as they are: the controller
    // this was found with, or null. Any parameter set clears it.
    const AnimController* settledOn_ = nullptr;
    float blend_ = 0;
    std::vector<Sample> blendFrom_;
    std::size_t nextEvent_ = 0;
    std::vector<const AnimEvent*> due_;
    unsigned generation_ = 0;
    mutable std::vector<std::string> reported_;
    mutable int faults_ = 0;
};

}  // namespace platform
