#pragma once
// An animation controller (content/anims/NAME.json): a small state machine whose states play
// clips of keyframed tracks, switched by named parameters that game code sets.
//
//   {"realTime": false,                       optional: advance in real time (menus in pause)
//    "parameters": {"Aparecer": {"type": "bool"}, "Pause": {"type": "float", "default": 1}},
//    "entry": "Hidden",
//    "clips": {"PopIn": {"length": 0.3, "loop": false,
//        "tracks": [{"path": "", "property": "localScale",
//                    "keys": [{"time": 0, "value": [0, 0], "ease": "back"},
//                             {"time": 0.3, "value": [1, 1]}]}],
//        "events": [{"time": 0.3, "call": "Banner.Shown"}]}},
//    "states": {"Hidden": {"clip": "Gone"}, "In": {"clip": "PopIn"}},
//    "transitions": [
//        {"from": "Hidden", "to": "In", "when": [{"param": "Aparecer", "is": true}]},
//        {"from": "In", "to": "Shown", "atEnd": true},
//        {"from": "any", "to": "Hidden", "when": [{"param": "Pause", "<": 0.5}], "duration": 0.1}]}
//
// Tracks address the animator's object ("") or a descendant by path ("Panel/Title") and one of:
// "position" (local, [x, y] keeps z), "localScale"/"scale" ([x, y] keeps z; a number is
// uniform), "rotation" (degrees), "active", or a part field "part.field" ("sprite.color",
// "label.fontSize", ...) through the part's field declaration; "part.alpha" writes only the
// alpha of the part's colour. A key's "ease" shapes the way from that key to the next.
// "stillAt": "start" or "end" marks a track as motion a player may turn off: with the
// display's reduceMotion on it holds its first or last key (a shake rests, a pop-in is simply
// there) while the clip, its events and its transitions keep their times.
//
// Conditions: bool params take {"is": true}; float params ">", "<", ">=", "<="; int params
// those and "is"/"==", "!=". All conditions of a transition must hold. "atEnd": true waits for
// the clip to have played through once. Transitions are tried in file order, at most one a frame;
// "any" never re-enters the state it is in. "duration" (seconds, default 0) blends from the
// pose at the switch into the new clip. Events call Class.Operation on a component of the
// animator's own object.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/Easing.h"

namespace platform {

using Json = nlohmann::ordered_json;
class Registry;

enum class ParamType { Bool, Float, Int };
// "bool", "float" or "int", as content and messages name them.
const char* ParamTypeName(ParamType t);

struct ParamValue {
    ParamType type = ParamType::Bool;
    bool b = false;
    int i = 0;
    float f = 0;
};

struct AnimParam {
    std::string name;
    ParamValue initial;
};

enum class Compare { Is, Equal, NotEqual, Greater, Less, GreaterEqual, LessEqual };

struct AnimCondition {
    int param = 0;
    Compare op = Compare::Is;
    ParamValue operand;  // of the parameter's type
    bool Holds(const ParamValue& v) const;
};

struct AnimTransition {
    static constexpr int kAny = -1;
    int from = kAny;
    int to = 0;
    std::vector<AnimCondition> when;
    bool atEnd = false;
    float duration = 0;
};

enum class Property { Position, Scale, Rotation, Active, Field, Alpha };
// How a track's values are stored and written: up to four floats.
enum class TrackType { Bool, Int, Float, Vec2, Vec3, Color };
// The slot type of a field a track of that type writes ("bool", "int", ... "color").
const char* TrackTypeName(TrackType t);
// The track type writing fields of that slot type; false for a type no track can write.
bool TrackTypeOf(std::string_view slotType, TrackType& out);

struct AnimKey {
    float time = 0;
    std::array<float, 4> value{};
    Easing ease = Easing::Linear;
};

struct AnimTrack {
    std::string path;      // "" = the animator's object
    std::string property;  // as written, for messages
    Property kind = Property::Position;
    std::string part;   // Field, Alpha: "sprite", "label", ...
    std::string field;  // Field: the declared field; Alpha: "color"
    TrackType type = TrackType::Float;
    std::vector<AnimKey> keys;  // sorted by time, at least one
    std::string where;          // "clips.PopIn.tracks[0]", for run-time messages
    enum class Still : std::uint8_t { Moves, AtStart, AtEnd };
    Still still = Still::Moves;  // what it shows with reduced motion

    // The value at clip time t (before the first key: the first; after the last: the last).
    std::array<float, 4> Sample(float t) const;
    // The same, unless motion is reduced and the track is marked to hold still.
    std::array<float, 4> Sample(float t, bool reduceMotion) const;
};

struct AnimEvent {
    float time = 0;
    std::string component;
    std::string op;
};

struct AnimClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // sorted by time
};

struct AnimState {
    std::string name;
    int clip = -1;  // -1: no clip, the pose holds
};

struct AnimController {
    static constexpr const char* kKind = "anims";
    std::string name;
    std::string file;
    bool realTime = false;
    std::vector<AnimParam> params;
    std::vector<AnimClip> clips;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int entry = 0;

    int FindParam(std::string_view n) const;
    int FindState(std::string_view n) const;
};

// Reads a controller; throws LoadError naming `file` and the JSON path of the fault. Part fields
// and event operations are checked against the component classes in `registry`.
std::shared_ptr<const AnimController> ParseAnimController(const Json& json, const std::string& file,
                                                          const std::string& name,
                                                          const Registry& registry);

}  // namespace platform
